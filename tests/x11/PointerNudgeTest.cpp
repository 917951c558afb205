/*
 * Checks how a pointer that already rests somewhere is judged against a tap's zone and moved out
 * of it. A Tapped supplies the tap, records the events its filter saw and logs the requests made,
 * and a PointerNudge is then asked about single points. Points go in as root coordinates, the
 * filter sees them as global ones, and a warp comes out in root coordinates again.
 */
#include "platform/x11/PointerNudge.h"

#include "FakeTapRequests.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace quillmere::testing {
namespace {

using x11::GuardedTap;
using x11::PointerState;

constexpr unsigned int alt = 1u << 3;     // Mod1Mask
constexpr unsigned int control = 1u << 2; // ControlMask
constexpr unsigned int numLock = 1u << 4; // Mod2Mask

// A tap whose zone is the global rows 1068 to 1079 of x 0 to 1919, with its
// global origin at root (100, 50), and a filter like the guard's: Alt passes,
// anything else in the zone is moved 12 pixels up.
struct Tapped {
    FakeTapRequests requests;
    std::vector<platform::PointerEvent> seen;
    std::vector<std::shared_ptr<GuardedTap>> taps;

    // The filter captures this, so a Tapped has to stay where it was built: the filter of a copied
    // one would still append to the first object's seen.
    Tapped() {
        auto tap = std::make_shared<GuardedTap>(
            platform::TapHandlers{
                .filter = [this](const platform::PointerEvent& event) -> std::optional<Point> {
                    seen.push_back(event);
                    const bool inZone = event.location.x >= 0 && event.location.x < 1920 &&
                                        event.location.y >= 1068 && event.location.y < 1080;
                    if (!inZone || event.modifiers.contains(platform::ModifierKey::alt)) {
                        return std::nullopt;
                    }
                    // The step equals the zone's height, so each row lands above it: 1068 becomes
                    // 1056 and 1079 becomes 1067. The bounds tested here and tap->zones below
                    // describe one rectangle and have to change together.
                    return Point{event.location.x, event.location.y - 12};
                },
                .unlockKey = {},
                .onDisabledBySystem = {}},
            requests);
        tap->zones = {{{0, 1068, 1920, 12}, {0, -12}}};
        tap->origin = {100, 50};
        taps.push_back(std::move(tap));
    }
};

struct LookCase {
    const char* name;
    PointerState pointer; // root
    bool inZone;
    bool nudged;
    std::vector<std::string> requests;
};

class PointerNudgeLookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(PointerNudgeLookTest, NudgesWhatTheFilterMovesAndTellsWhereThePointerWas) {
    const LookCase& c = GetParam();
    Tapped tapped;
    x11::PointerNudge nudge(tapped.requests);
    const auto look = nudge.look(c.pointer, tapped.taps);
    EXPECT_EQ(look.inZone, c.inZone);
    EXPECT_EQ(look.nudged, c.nudged);
    EXPECT_EQ(tapped.requests.log, c.requests);
    // The filter is asked once per look, even for a pointer outside the zone, and with the origin
    // taken off: root (600, 1129) arrives as (500, 1079).
    ASSERT_EQ(tapped.seen.size(), 1u);
    EXPECT_EQ(tapped.seen[0].location,
              (Point{double(c.pointer.at.x - 100), double(c.pointer.at.y - 50)}));
}

// With the origin at (100, 50) the zone covers root rows 1118 to 1129 and columns 100 to 2019, so
// row 1117 and column 2020 lie just outside. Root row 1129 reaches the filter as 1079, is answered
// with 1067 and warped to 1117. With Alt held inZone stays true though nothing moves: the two
// results are separate.
INSTANTIATE_TEST_SUITE_P(
    Pointers, PointerNudgeLookTest,
    ::testing::Values(
        LookCase{"InTheZone", {{600, 1129}, 0}, true, true, {"warp 600,1117"}},
        LookCase{"OnTheZonesFirstRow", {{600, 1118}, control}, true, true, {"warp 600,1106"}},
        LookCase{"InTheZoneWithTheUnlockKey", {{600, 1129}, alt}, true, false, {}},
        LookCase{"JustAboveTheZone", {{600, 1117}, 0}, false, false, {}},
        LookCase{"BesideTheZone", {{2020, 1129}, 0}, false, false, {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PointerNudge, TapsThatDoNotGuardAreNotAsked) {
    Tapped tapped;
    // An enabled tap reports this same point as in its zone, so the false inZone below comes from
    // the tap being passed over.
    tapped.taps[0]->enabled = false;
    x11::PointerNudge nudge(tapped.requests);
    const auto look = nudge.look({{600, 1129}, 0}, tapped.taps);
    EXPECT_TRUE(tapped.seen.empty());
    EXPECT_FALSE(look.inZone);
    EXPECT_TRUE(tapped.requests.log.empty());
}

TEST(PointerNudge, BlocksAsksAboutThePointGiven) {
    Tapped tapped;
    x11::PointerNudge nudge(tapped.requests);
    EXPECT_TRUE(nudge.blocks(*tapped.taps[0], {600, 1118}, 0));
    EXPECT_FALSE(nudge.blocks(*tapped.taps[0], {600, 1118}, alt));
    EXPECT_FALSE(nudge.blocks(*tapped.taps[0], {600, 1117}, 0));
    EXPECT_TRUE(tapped.requests.log.empty()) << "a question moves nothing";
    ASSERT_EQ(tapped.seen.size(), 3u);
    EXPECT_EQ(tapped.seen[1].modifiers, platform::ModifierKeys{platform::ModifierKey::alt});
}

TEST(PointerNudge, OnlyModifiersTheFilterSeesCountAsAChange) {
    Tapped tapped;
    x11::PointerNudge nudge(tapped.requests);
    nudge.look({{600, 500}, alt}, tapped.taps);
    // The comparison is with the modifiers of the last look, here Alt. Num Lock is no key the
    // filter knows, so its bit on top of Alt makes no difference.
    EXPECT_FALSE(nudge.modifiersChanged(alt));
    EXPECT_FALSE(nudge.modifiersChanged(alt | numLock));
    EXPECT_TRUE(nudge.modifiersChanged(0));
    EXPECT_TRUE(nudge.modifiersChanged(alt | control));
}

TEST(PointerNudge, ModifiersAreTheKeysTheFilterTellsApart) {
    using Key = platform::ModifierKey;
    EXPECT_EQ(x11::modifierKeysOf(alt), platform::ModifierKeys{Key::alt});
    EXPECT_EQ(x11::modifierKeysOf(control), platform::ModifierKeys{Key::control});
    EXPECT_EQ(x11::modifierKeysOf(1u << 0), platform::ModifierKeys{Key::shift});
    EXPECT_EQ(x11::modifierKeysOf(1u << 6), platform::ModifierKeys{Key::super}); // Mod4
    EXPECT_EQ(x11::modifierKeysOf(alt | control), (platform::ModifierKeys{Key::alt, Key::control}));
    EXPECT_TRUE(x11::modifierKeysOf(numLock).empty());
}

} // namespace
} // namespace quillmere::testing
