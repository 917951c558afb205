/*
 * Sends pointer events through the guard's filter and checks the answer: a moved location if the
 * event is blocked, nothing if it passes. The fixture pins the guard to B, so events near A's
 * bottom edge are the ones blocked. The filter answers at once, while messages, unlock changes and
 * the runaway stop wait in the fake queue. A test therefore drains the queue, mostly through
 * takeMessages() or takeUnlockChanges(), before it looks at those. Time moves through the same
 * queue, which makes the one-second and two-second limits exact.
 */
#include "CaseName.h"
#include "DockMouseGuardFixture.h"

namespace quillmere {
namespace {

using testing_support::blocked;
using testing_support::DockMouseGuardTest;
using testing_support::Events;
using testing_support::uuidA;
using testing_support::zoneOnA;

using Key = platform::ModifierKey;
const platform::ModifierKeys optionHeld{Key::alt};
constexpr double tick = 1.0 / 128; // exact in binary, so sums of ticks land on exact times

// Pinned to B, so A's bottom edge (0, 1068, 1920, 12) is the one zone.
class EventFilter : public DockMouseGuardTest {
protected:
    void SetUp() override {
        DockMouseGuardTest::SetUp();
        guard->start(testing_support::uuidB, QuillmereModifier::option, false);
        ASSERT_EQ(guard->cachedTriggerZones(), std::vector<TriggerZone>{zoneOnA});
        // Drains the started message, so that a test sees just the messages it caused itself.
        takeMessages();
    }

    // Returns where the event was moved to, or nullopt if it passed unchanged.
    std::optional<Point> push(Point location, platform::ModifierKeys modifiers = {}) {
        return fakes.taps.move(location, modifiers);
    }
    // The point lies inside the zone, so the nudge of (0, -12) turns it into (100, 1063).
    std::optional<Point> blockOnce() { return push({100, 1075}); }
};

struct LocationCase {
    const char* name;
    friend void PrintTo(const LocationCase& row, std::ostream* os) { *os << row.name; }
    Point location;
    std::optional<Point> expected;
};

class ZoneContainment : public EventFilter, public testing::WithParamInterface<LocationCase> {};

TEST_P(ZoneContainment, MovesOnlyLocationsInsideByTheNudge) {
    EXPECT_EQ(push(GetParam().location), GetParam().expected);
    EXPECT_EQ(guard->blockedCount(), GetParam().expected ? 1 : 0);
}

// The zone is half-open: x runs from 0 up to but not including 1920, y from 1068 up to but not
// including 1080. So (0, 1068) moves to (0, 1056), while y = 1080 passes. NaN fails the
// comparisons and counts as outside.
INSTANTIATE_TEST_SUITE_P(
    Locations, ZoneContainment,
    testing::Values(
        LocationCase{"Inside", {100, 1075}, Point{100, 1063}},
        LocationCase{"JustAbove", {100, 1067}, std::nullopt},
        LocationCase{"TopLeftCornerIsInside", {0, 1068}, Point{0, 1056}},
        LocationCase{"BottomBorderIsOutside", {100, 1080}, std::nullopt},
        LocationCase{"RightBorderIsOutside", {1920, 1070}, std::nullopt},
        LocationCase{"LastPointInside", {1919.999, 1079.999}, Point{1919.999, 1067.999}},
        LocationCase{"LeftOfTheZone", {-0.001, 1070}, std::nullopt},
        LocationCase{"NotANumber", {std::numeric_limits<double>::quiet_NaN(), 1070}, std::nullopt}),
    testing_support::CaseName{});

TEST_F(EventFilter, UnlockKeyNeedsEveryBitOfItsMask) {
    guard->start(testing_support::uuidB, QuillmereModifier::command, false);
    // Super unlocks under the command setting, and the extra Shift does not spoil the match.
    // Option, the key chosen in SetUp, no longer unlocks after the restart.
    EXPECT_EQ(push({100, 1075}, {Key::super, Key::shift}), std::nullopt);
    EXPECT_EQ(push({100, 1075}, optionHeld), (Point{100, 1063}));
    EXPECT_EQ(guard->blockedCount(), 1);
}

TEST_F(EventFilter, UnlockChangesAreReportedOnceEachAndLater) {
    // (5, 5) is far from the zone: the key is tracked on events that could not be blocked, too.
    push({5, 5}, optionHeld);
    EXPECT_TRUE(guard->isTemporarilyUnlocked());
    EXPECT_TRUE(unlockChanges.empty()); // never from inside the filter
    EXPECT_EQ(takeUnlockChanges(), std::vector<bool>{true});
    // Still unlocked, so this event passes inside the zone and is not counted.
    push({100, 1075}, optionHeld);
    push({6, 6}, {Key::alt, Key::shift});
    EXPECT_EQ(takeUnlockChanges(), std::vector<bool>{});
    EXPECT_EQ(guard->blockedCount(), 0);
    push({7, 7});
    push({8, 8});
    EXPECT_EQ(takeUnlockChanges(), std::vector<bool>{false});
}

TEST_F(EventFilter, OnlyTheFirstOfOverlappingZonesApplies) {
    // The same display twice gives two identical zones. Were both nudges applied, y would end at
    // 1051.
    fakes.displays.change({testing_support::screenA(), testing_support::screenA()});
    guard->start("", QuillmereModifier::option, true);
    ASSERT_EQ(guard->cachedTriggerZones().size(), 2u);
    EXPECT_EQ(push({100, 1075}), (Point{100, 1063}));
    EXPECT_EQ(guard->blockedCount(), 1);
}

TEST_F(EventFilter, WithoutZonesEverythingPassesAndTheKeyIsStillTracked) {
    guard->stop();
    // Calls the filter directly, so the check does not depend on a live tap after stop().
    EXPECT_EQ(guard->eventTapCallback({{100, 1075}, optionHeld}), std::nullopt);
    EXPECT_EQ(guard->eventTapCallback({{100, 1075}, {}}), std::nullopt);
    EXPECT_EQ(takeUnlockChanges(), (std::vector<bool>{true, false}));
    EXPECT_EQ(guard->blockedCount(), 0);
}

TEST_F(EventFilter, ASystemDisableNoticeReEnablesTheTapAndNothingElse) {
    for (int notice = 0; notice < 2; ++notice) {
        tap().disableBySystem();
        EXPECT_TRUE(tap().isEnabled());
        EXPECT_FALSE(guard->isTemporarilyUnlocked());
        EXPECT_EQ(guard->blockedCount(), 0);
    }
    EXPECT_TRUE(takeUnlockChanges().empty());
    EXPECT_EQ(blockOnce(), (Point{100, 1063}));
}

TEST_F(EventFilter, BlockedEventsAreReportedAtMostOncePerSecond) {
    blockOnce();
    EXPECT_EQ(takeMessages(), Events{blocked(1)});
    fakes.queue.advance(0.4);
    blockOnce();
    EXPECT_EQ(takeMessages(), Events{});
    // A full second has now passed since the first report, so the third block is reported. Its
    // count of 3 includes the second block, which was held back.
    fakes.queue.advance(0.6);
    blockOnce();
    EXPECT_EQ(takeMessages(), Events{blocked(3)});
}

TEST_F(EventFilter, The180thBlockWithinTheWindowShutsTheTapDownAndSaysOnlyThat) {
    // Block i comes at i/128 s. The first is reported, then the one at i = 128, a full second
    // later, which is number 129. The 180th comes at 179/128, about 1.4 s, so the first is still
    // inside the window.
    for (int i = 0; i < 179; ++i) {
        ASSERT_TRUE(blockOnce());
        fakes.queue.advance(tick);
    }
    EXPECT_TRUE(tap().isEnabled());
    EXPECT_EQ(takeMessages(), (Events{blocked(1), blocked(129)}));

    EXPECT_TRUE(blockOnce());        // still moved
    EXPECT_FALSE(tap().isEnabled()); // at once, inside the filter
    // The filter just disables the tap. The real stop is a queued task, so the guard counts as
    // running until takeMessages() runs the queue.
    EXPECT_TRUE(guard->isRunning());
    EXPECT_EQ(takeMessages(), Events{{GuardEventKind::runawayStop}});
    EXPECT_FALSE(guard->isRunning());
    EXPECT_EQ(fakes.taps.liveCount(), 0u);
    EXPECT_TRUE(guard->cachedTriggerZones().empty());
    EXPECT_EQ(guard->recentBlockCount(), 0u);
    EXPECT_TRUE(guard->isObservingScreens());
}

TEST_F(EventFilter, TheWindowDropsOnlyWhatIsStrictlyOlderThanTwoSeconds) {
    // The 179 blocks share one time. After exactly 2.0 s they still count, so the next block is
    // the 180th and disables the tap; one tick later they are dropped and the tap stays on.
    for (const double last : {2.0, 2.0 + tick}) {
        guard->start(testing_support::uuidB, QuillmereModifier::option, false);
        for (int i = 0; i < 179; ++i) {
            guard->eventTapCallback({{100, 1075}, {}});
        }
        fakes.queue.advance(last);
        blockOnce();
        EXPECT_EQ(tap().isEnabled(), last > 2.0) << last;
        takeMessages();
        fakes.queue.advance(3);
    }
}

TEST_F(EventFilter, BlocksFarApartNeverAccumulate) {
    for (int i = 0; i < 500; ++i) {
        ASSERT_TRUE(blockOnce());
        fakes.queue.advance(2.5);
    }
    EXPECT_TRUE(guard->isRunning());
    // Old entries are dropped when a new block arrives, not as time passes: the last one is 2.5 s
    // old here and still counted.
    EXPECT_EQ(guard->recentBlockCount(), 1u);
}

TEST_F(EventFilter, BookkeepingStaysBoundedAtAnyRate) {
    // Straight into the filter, as a backend still delivering after the shutdown would.
    for (int i = 0; i < 10000; ++i) {
        guard->eventTapCallback({{100, 1075}, {}});
        ASSERT_LE(guard->recentBlockCount(), DockMouseGuard::rapidBlockingLimit);
    }
    EXPECT_EQ(guard->blockedCount(), 10000);
}

TEST_F(EventFilter, TheCountContinuesAcrossStartsAndShutdowns) {
    blockOnce();
    blockOnce();
    guard->stop();
    guard->start(testing_support::uuidB, QuillmereModifier::option, false);
    takeMessages();
    // The clock has not been advanced since the first report, yet this block is reported at once:
    // a new start also lifts the one-second limit.
    blockOnce();
    EXPECT_EQ(takeMessages(), Events{blocked(3)});
}

TEST_F(EventFilter, EachReportGoesToTheCallbackSetWhenItWasSent) {
    std::vector<bool> early;
    guard->onTemporaryUnlockChanged = [&](bool v) { early.push_back(v); };
    push({5, 5}, optionHeld);
    // The true report is already queued with the old callback, so clearing it affects just the
    // false that follows.
    guard->onTemporaryUnlockChanged = nullptr;
    push({5, 5});
    takeUnlockChanges();
    EXPECT_EQ(early, std::vector<bool>{true});
}

TEST_F(EventFilter, TheShutdownTaskDoesNothingOnceTheGuardIsGone) {
    for (int i = 0; i < 180; ++i) {
        blockOnce();
    }
    // The 180th block has queued the stop task, which now runs after its guard is destroyed.
    guard.reset();
    fakes.queue.runPending();
    EXPECT_EQ(fakes.taps.liveCount(), 0u);
}

} // namespace
} // namespace quillmere
