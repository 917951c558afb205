/*
 * Checks how TapEventSelection turns three state flags into the set of events to select, and that
 * it makes a request only when that set changes. The fake requests object records each selection
 * sent, so the tests compare both the current set and the number of requests. The set does not
 * depend on the flags alone: modifiersChanged and hitSeen alter what the next update selects for
 * the same flags.
 */
#include "platform/x11/TapEventSelection.h"

#include "FakeTapRequests.h"

#include <gtest/gtest.h>

namespace quillmere::testing {
namespace {

using x11::TapEvents;

struct SelectionCase {
    const char* name;
    bool guarding;
    // Takes away the hits alone; leaves, modifier changes and restacking stay selected.
    bool pushHeld;
    bool shieldsStanding;
    TapEvents expected; // hits, leaves, modifier changes, restacking
};

class TapEventSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

// A new selection starts out empty, so the NotGuarding case expects no request at all, and the
// others exactly one after two equal updates.
TEST_P(TapEventSelectionTest, SelectsWhatTheStateNeeds) {
    const SelectionCase& c = GetParam();
    FakeTapRequests requests;
    x11::TapEventSelection selection(requests);
    selection.update(c.guarding, c.pushHeld, c.shieldsStanding);
    EXPECT_EQ(selection.selected(), c.expected);
    // The server hears only of changes.
    EXPECT_EQ(requests.selections.size(), c.expected == TapEvents{} ? 0u : 1u);
    selection.update(c.guarding, c.pushHeld, c.shieldsStanding);
    EXPECT_EQ(requests.selections.size(), c.expected == TapEvents{} ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    States, TapEventSelectionTest,
    ::testing::Values(
        SelectionCase{"NotGuarding", false, false, true, {false, false, false, false}},
        SelectionCase{"Guarding", true, false, true, {true, true, true, true}},
        SelectionCase{"AHeldPushIsNotListenedTo", true, true, true, {false, true, true, true}},
        SelectionCase{
            "LiftedShieldsNeedNoRestacking", true, false, false, {true, true, true, false}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// With the push held, the same three flags give hits off, then on after modifiersChanged, then off
// again after hitSeen.
TEST(TapEventSelection, AModifierChangeListensToHitsAgainUntilTheNextOne) {
    FakeTapRequests requests;
    x11::TapEventSelection selection(requests);
    selection.update(true, true, true);
    ASSERT_FALSE(selection.selected().barrierHits);

    selection.modifiersChanged();
    selection.update(true, true, true);
    EXPECT_TRUE(selection.selected().barrierHits);

    selection.hitSeen();
    selection.update(true, true, true);
    EXPECT_FALSE(selection.selected().barrierHits);
}

TEST(TapEventSelection, StoppingToGuardUnselectsEverything) {
    FakeTapRequests requests;
    x11::TapEventSelection selection(requests);
    selection.update(true, false, true);
    selection.update(false, false, true);
    ASSERT_EQ(requests.selections.size(), 2u);
    EXPECT_EQ(requests.selections.back(), TapEvents{});
}

} // namespace
} // namespace quillmere::testing
