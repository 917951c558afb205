/*
 * Checks the bookkeeping of barrier pushes without an X server: the tests start sequences by hand,
 * look them up by barrier and event id, and release them through the pointer that find returns. A
 * released sequence stays findable but no longer counts as held, so it is also left out when
 * modifiers change.
 */
#include "platform/x11/BarrierHitSequences.h"

#include <gtest/gtest.h>

namespace quillmere::testing {
namespace {

using x11::BarrierHitSequences;
using x11::HitSequence;

// Only the barrier, event id and modifiers matter to these tests, and the sequence starts out not
// released.
HitSequence sequence(x11::XResource barrier, std::uint32_t eventId, unsigned int modifiers = 0) {
    return {barrier, eventId, 2, {10, 20}, modifiers, false};
}

TEST(BarrierHitSequences, ASequenceIsItsBarrierAndEventIdTogether) {
    BarrierHitSequences sequences;
    sequences.start(sequence(1, 7));
    sequences.start(sequence(2, 8));
    EXPECT_NE(sequences.find(1, 7), nullptr);
    EXPECT_EQ(sequences.find(1, 8), nullptr) << "another push against the same barrier";
    EXPECT_EQ(sequences.find(2, 7), nullptr) << "the same id on another barrier";

    sequences.end(1, 7);
    EXPECT_EQ(sequences.find(1, 7), nullptr);
    EXPECT_NE(sequences.find(2, 8), nullptr);
    sequences.end(3, 9); // never seen: a brush on the way out
    EXPECT_NE(sequences.find(2, 8), nullptr);
}

TEST(BarrierHitSequences, ForgettingBarriersDropsTheirSequencesOnly) {
    BarrierHitSequences sequences;
    sequences.start(sequence(1, 1));
    sequences.start(sequence(2, 1));
    sequences.start(sequence(3, 1));
    // All three sequences share event id 1, so the barrier alone decides which ones go.
    const x11::XResource gone[] = {1, 3};
    sequences.forget(gone);
    EXPECT_EQ(sequences.find(1, 1), nullptr);
    EXPECT_NE(sequences.find(2, 1), nullptr);
    EXPECT_EQ(sequences.find(3, 1), nullptr);
}

TEST(BarrierHitSequences, OnlyPushesNotLetThroughAreHeld) {
    BarrierHitSequences sequences;
    EXPECT_FALSE(sequences.anyHeld());
    sequences.start(sequence(1, 1));
    EXPECT_TRUE(sequences.anyHeld());
    sequences.find(1, 1)->released = true;
    EXPECT_FALSE(sequences.anyHeld());
}

TEST(BarrierHitSequences, HeldPushesAreAskedAgainOncePerModifierChange) {
    BarrierHitSequences sequences;
    sequences.start(sequence(1, 1, 0));
    sequences.start(sequence(2, 1, 8)); // Alt already held
    sequences.start(sequence(3, 1, 0));
    sequences.find(3, 1)->released = true;

    // Going to mask 8 changes barrier 1 alone: barrier 2 already has 8, and barrier 3 is released.
    const auto changed = sequences.takeChangedModifiers(8);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].barrier, 1u);
    EXPECT_EQ(changed[0].modifiers, 8u);
    EXPECT_TRUE(sequences.takeChangedModifiers(8).empty()) << "asked already";
    // Barriers 1 and 2 now both have 8 stored, so 0 differs for both; the released one is still
    // passed over.
    EXPECT_EQ(sequences.takeChangedModifiers(0).size(), 2u);
}

} // namespace
} // namespace quillmere::testing
