/*
 * Checks when a mouse guard runs, waits or stops as permission, displays, the dock and its own
 * settings change, using fakes for the platform. A test starts the guard, alters a fake and
 * notifies, then compares the zones, the live tap and the reported events. Zones and running state
 * can be read at once, but events, states and unlock changes arrive through the fake queue, so
 * takeMessages or takeUnlockChanges must run it first. Both also empty their record, so each call
 * shows only what came since the last one.
 */
#include "DockMouseGuardFixture.h"
#include "engine/QuillmereGeometry.h"

namespace quillmere {
namespace {

using testing_support::blocked;
using testing_support::DockMouseGuardTest;
using testing_support::screenA;
using testing_support::screenB;
using testing_support::started;
using testing_support::uuidA;
using testing_support::uuidB;
using testing_support::zoneOnA;
using testing_support::zoneOnB;
using Messages = testing_support::Events;
using Zones = std::vector<TriggerZone>;

// The 1 is the number of zones, not of starts: with two displays and one of them pinned, a single
// zone is left.
const GuardEvent started1 = started(1);
const GuardEvent noZones{GuardEventKind::noZones};
const GuardEvent targetUnavailable{GuardEventKind::targetMissing};
const GuardEvent noPermission{GuardEventKind::untrusted};
const GuardEvent tapFailed{GuardEventKind::tapFailed};

using GuardLifecycle = DockMouseGuardTest;

TEST_F(GuardLifecycle, PinModeBlocksEveryOtherDisplay) {
    guard->start(uuidA, QuillmereModifier::shift, false);
    EXPECT_TRUE(guard->isRunning());
    EXPECT_TRUE(guard->isObservingScreens());
    // Pinning A leaves A itself without a zone, so that the dock can still be reached there.
    EXPECT_EQ(guard->cachedTriggerZones(), Zones{zoneOnB});
    EXPECT_EQ(tap().zones(), Zones{zoneOnB});
    EXPECT_EQ(guard->lockedDisplayIdentifier(), uuidA);
    EXPECT_EQ(guard->overrideModifier(), QuillmereModifier::shift);
    EXPECT_TRUE(messages.empty()); // reported through the queue only
    EXPECT_EQ(takeMessages(), Messages{started1});
}

TEST_F(GuardLifecycle, TheTargetIsFoundByAnyOfItsIdentifiers) {
    // B is looked up by its number and by its legacy identifier. Either way B is the one left
    // free, so the zone lies on A.
    for (const std::string& id : {std::string("2"), fake::legacyIdentifier(screenB())}) {
        guard->start(id, QuillmereModifier::option, false);
        EXPECT_EQ(guard->cachedTriggerZones(), Zones{zoneOnA}) << id;
    }
}

TEST_F(GuardLifecycle, WithoutPermissionOnlyTheMessage) {
    fakes.trust.trusted = false;
    guard->start(uuidA, QuillmereModifier::command, true);
    // The refused start leaves no trace: neither the identifier nor the all-displays flag passed
    // to it is stored, and no tap is tried.
    EXPECT_EQ(takeMessages(), Messages{noPermission});
    EXPECT_FALSE(guard->isRunning());
    EXPECT_FALSE(guard->isObservingScreens());
    EXPECT_EQ(guard->lockedDisplayIdentifier(), "");
    EXPECT_FALSE(guard->blocksAllDisplays());
    EXPECT_EQ(fakes.taps.createdCount, 0);
}

TEST_F(GuardLifecycle, WithoutPermissionWhileRunningTheTapAndSettingsStay) {
    guard->start(uuidA, QuillmereModifier::option, false);
    fakes.trust.trusted = false;
    guard->start(uuidB, QuillmereModifier::command, true);
    // The second start is refused before it touches anything, so the guard still pins A with
    // option and not B with command.
    EXPECT_EQ(takeMessages(), (Messages{started1, noPermission}));
    EXPECT_TRUE(guard->isRunning());
    EXPECT_EQ(guard->lockedDisplayIdentifier(), uuidA);
    EXPECT_EQ(guard->overrideModifier(), QuillmereModifier::option);
    EXPECT_EQ(guard->cachedTriggerZones(), Zones{zoneOnB});
}

TEST_F(GuardLifecycle, PinModeWithOneDisplayWaitsForASecond) {
    fakes.displays.set({screenA()});
    guard->start(uuidA, QuillmereModifier::option, false);
    // With the only display pinned there is nothing to guard. The guard keeps observing the
    // screens, which is how the second display starts it below without another call of start.
    EXPECT_EQ(takeMessages(), Messages{noZones});
    EXPECT_FALSE(guard->isRunning());
    EXPECT_TRUE(guard->isObservingScreens());
    fakes.displays.change({screenA(), screenB()});
    EXPECT_TRUE(guard->isRunning());
    EXPECT_EQ(takeMessages(), Messages{started1});
}

TEST_F(GuardLifecycle, AnUnknownTargetReportsNoZonesThenUnavailable) {
    guard->start("no-such-display", QuillmereModifier::option, false);
    // The same missing target is reported in two ways: start finds no zones, while a later screen
    // change says that the target is missing.
    EXPECT_EQ(takeMessages(), Messages{noZones});
    fakes.displays.notify();
    EXPECT_EQ(takeMessages(), Messages{targetUnavailable});
    EXPECT_FALSE(guard->isRunning());
}

TEST_F(GuardLifecycle, PausesWhileTheTargetIsGoneAndResumesWhenItReturns) {
    guard->start(uuidB, QuillmereModifier::option, false);
    takeMessages();
    fakes.displays.change({screenA()});
    EXPECT_FALSE(guard->isRunning());
    EXPECT_TRUE(guard->cachedTriggerZones().empty());
    EXPECT_EQ(fakes.taps.liveCount(), 0u);
    // A different second display, number 3, does not stand in for the missing B. Its bottom is at
    // 56 + 1024 = 1080 like the others, but the guard stays paused and reports the missing target
    // once for each of the two changes.
    fakes.displays.change({screenA(), fake::makeScreen({1920, 56, 1280, 1024}, 3)});
    EXPECT_EQ(takeMessages(), (Messages{targetUnavailable, targetUnavailable}));
    EXPECT_TRUE(guard->isObservingScreens());

    fakes.displays.change({screenA(), screenB()});
    EXPECT_TRUE(guard->isRunning());
    EXPECT_EQ(tap().zones(), Zones{zoneOnA});
    EXPECT_EQ(takeMessages(), Messages{started1});
}

TEST_F(GuardLifecycle, AScreenChangeWhileRunningKeepsTheTapAndHandsItTheNewZones) {
    guard->start(uuidA, QuillmereModifier::option, false);
    takeMessages();
    fake::FakeEventTap* before = &tap();
    // The taller B reaches from -520 to -520 + 1600 = 1080, so its bottom strip of 12 still starts
    // at 1068.
    const auto taller = fake::makeScreen({1920, -520, 2560, 1600}, 2, "B", uuidB);
    fakes.displays.change({screenA(), taller});
    // Unlike a second start, a screen change while running keeps the tap, and so it sends no new
    // started event.
    EXPECT_EQ(&tap(), before);
    const Zones expected{{{1920, 1068, 2560, 12}, {0, -12}}};
    EXPECT_EQ(guard->cachedTriggerZones(), expected);
    EXPECT_EQ(tap().zones(), expected);
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(GuardLifecycle, AllDisplaysModeNeverChecksTheTargetAndWorksAlone) {
    fakes.displays.set({screenA()});
    guard->start("whatever", QuillmereModifier::option, true);
    // The identifier matches no display, but with all displays guarded it is not looked up, and a
    // single display is enough.
    EXPECT_EQ(guard->cachedTriggerZones(), Zones{zoneOnA});
    fakes.displays.change({screenA(), screenB()});
    EXPECT_EQ(guard->cachedTriggerZones(), (Zones{zoneOnA, zoneOnB}));
    // Still one event, with the zone count of the start: the second zone was added to a running
    // guard.
    EXPECT_EQ(takeMessages(), Messages{started1});
}

TEST_F(GuardLifecycle, StartingTwiceLeavesOneTapAndOneObserver) {
    guard->start(uuidA, QuillmereModifier::option, false);
    guard->start(uuidB, QuillmereModifier::option, false);
    // The second start makes a new tap and drops the first, so two were created and one is live.
    // The screen subscription does not add up either.
    EXPECT_EQ(fakes.taps.createdCount, 2);
    EXPECT_EQ(fakes.taps.liveCount(), 1u);
    EXPECT_EQ(fakes.displays.subscriberCount(), 1u);
    EXPECT_EQ(tap().zones(), Zones{zoneOnA});
    EXPECT_EQ(takeMessages(), (Messages{started1, started1}));
}

TEST_F(GuardLifecycle, StopReportsFalseOnlyWhenUnlocked) {
    guard->start(uuidA, QuillmereModifier::option, false);
    guard->stop();
    // Nothing was unlocked, so there is no change to report.
    EXPECT_TRUE(takeUnlockChanges().empty());

    guard->start(uuidA, QuillmereModifier::option, false);
    // Alt is the platform's key for option. The move only carries the held key; (5, 5) lies far
    // from the zone.
    fakes.taps.move({5, 5}, {platform::ModifierKey::alt});
    EXPECT_EQ(takeUnlockChanges(), std::vector<bool>{true});
    guard->stop();
    EXPECT_FALSE(guard->isTemporarilyUnlocked());
    EXPECT_EQ(takeUnlockChanges(), std::vector<bool>{false});
}

TEST_F(GuardLifecycle, StopClearsTheRunButKeepsTheChoices) {
    guard->start(uuidA, QuillmereModifier::control, true);
    // So that a backend can stand aside while it is held.
    ASSERT_NE(fakes.taps.liveTap(), nullptr);
    EXPECT_EQ(fakes.taps.liveTap()->unlockKey(), std::optional(platform::ModifierKey::control));
    // Inside A's zone, which spans y from 1068 to 1080, so this counts as one block.
    fakes.taps.move({100, 1075});
    guard->stop();
    EXPECT_FALSE(guard->isRunning());
    EXPECT_FALSE(guard->isObservingScreens());
    EXPECT_EQ(fakes.displays.subscriberCount(), 0u);
    EXPECT_TRUE(guard->cachedTriggerZones().empty());
    EXPECT_FALSE(guard->blocksAllDisplays());
    // Stopping clears the recent blocks, but the total below stays at 1.
    EXPECT_EQ(guard->recentBlockCount(), 0u);
    EXPECT_EQ(guard->lockedDisplayIdentifier(), uuidA);
    EXPECT_EQ(guard->overrideModifier(), QuillmereModifier::control);
    EXPECT_EQ(guard->blockedCount(), 1);
    takeMessages();
    // A stopped guard no longer listens: neither losing the second display nor getting it back
    // creates another tap.
    fakes.displays.change({screenA()});
    fakes.displays.change({screenA(), screenB()});
    EXPECT_FALSE(guard->isRunning());
    EXPECT_EQ(fakes.taps.createdCount, 1);
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(GuardLifecycle, AMovedDockCountsFromTheNextScreenChange) {
    guard->start(uuidA, QuillmereModifier::option, false);
    fakes.dock.setEdge(DockPosition::right);
    // Setting the edge without a notification changes nothing yet; the old bottom zone stands
    // until the guard next works out its zones.
    EXPECT_EQ(guard->cachedTriggerZones(), Zones{zoneOnB});
    fakes.displays.notify();
    // B's right edge is at 1920 + 2560 = 4480, so the strip of 12 starts at 4468. It runs the full
    // height of 1440 and its push points left.
    EXPECT_EQ(guard->cachedTriggerZones(), (Zones{{{4468, -360, 12, 1440}, {-12, 0}}}));
    EXPECT_TRUE(guard->isRunning());

    fakes.dock.setEdge(DockPosition::top);
    fakes.displays.notify();
    EXPECT_FALSE(guard->isRunning());
    EXPECT_TRUE(guard->cachedTriggerZones().empty());
    // Neither the move to the right edge nor the pause at the top is reported; only the start was.
    EXPECT_EQ(takeMessages(), Messages{started1});
}

TEST_F(GuardLifecycle, AFailedTapIsTriedAgainAtTheNextScreenChange) {
    fakes.taps.refusesTaps = true;
    guard->start(uuidA, QuillmereModifier::option, false);
    EXPECT_EQ(takeMessages(), Messages{tapFailed});
    EXPECT_FALSE(guard->isRunning());
    // The zones are kept although no tap could be made, so cached zones alone do not mean that the
    // guard is running.
    EXPECT_EQ(guard->cachedTriggerZones(), Zones{zoneOnB});
    fakes.taps.refusesTaps = false;
    fakes.displays.notify();
    EXPECT_TRUE(guard->isRunning());
    EXPECT_EQ(takeMessages(), Messages{started1});
}

TEST_F(GuardLifecycle, ARapidBlockingShutdownComesBackAtTheNextScreenChange) {
    guard->start(uuidB, QuillmereModifier::option, false);
    // With B pinned, A is guarded and each of these moves lands in A's zone. The last one reaches
    // the limit and shuts the guard down.
    for (std::size_t i = 0; i < DockMouseGuard::rapidBlockingLimit; ++i) {
        fakes.taps.move({100, 1075});
    }
    takeMessages();
    ASSERT_FALSE(guard->isRunning());
    fakes.displays.notify();
    EXPECT_TRUE(guard->isRunning());
    EXPECT_TRUE(tap().isEnabled());
    EXPECT_EQ(tap().zones(), Zones{zoneOnA});
    EXPECT_EQ(takeMessages(), Messages{started1});
    fakes.taps.move({100, 1075});
    // The restart does not reset the total: the blocks of the loop and this one make 181.
    EXPECT_EQ(takeMessages(), Messages{blocked(181)});
}

TEST_F(GuardLifecycle, EmptyTargetInPinModeFindsNoZones) {
    guard->start("", QuillmereModifier::option, false);
    EXPECT_EQ(takeMessages(), Messages{noZones});
    fakes.displays.notify();
    // Unlike an unknown identifier, an empty one is not reported as missing at a screen change.
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(GuardLifecycle, EveryChangeOfStateIsToldOnceAfterTheStepThatMadeIt) {
    guard->start("missing", QuillmereModifier::option, false);
    EXPECT_TRUE(takeMessages() == Messages{noZones});
    // The exchange empties the list, so each check sees only the states of its own step.
    EXPECT_EQ(std::exchange(states, {}), std::vector{GuardState::waiting});
    guard->start(uuidB, QuillmereModifier::option, false);
    takeMessages();
    // Going from waiting to running by a new start passes through no idle state that would be
    // reported.
    EXPECT_EQ(std::exchange(states, {}), std::vector{GuardState::running});
    fakes.displays.set({screenA()});
    fakes.displays.notify();
    takeMessages();
    EXPECT_EQ(std::exchange(states, {}), std::vector{GuardState::waiting});
    for (int i = 0; i < 3; ++i) {
        fakes.displays.notify();
    }
    takeMessages();
    // The guard was waiting already, so three more notifications report no state, whatever events
    // they send.
    EXPECT_TRUE(states.empty());
    guard->stop();
    takeMessages();
    EXPECT_EQ(std::exchange(states, {}), std::vector{GuardState::idle});
    EXPECT_EQ(guard->state(), GuardState::idle);
}

TEST_F(GuardLifecycle, ARunawayStopIsReportedWithItsState) {
    guard->start(uuidB, QuillmereModifier::option, false);
    takeMessages();
    // Drops the running state recorded at the start, so that only the stop's own change is
    // compared.
    states.clear();
    for (std::size_t i = 0; i < DockMouseGuard::rapidBlockingLimit; ++i) {
        fakes.taps.move({100, 1075});
    }
    const Messages events = takeMessages();
    ASSERT_FALSE(events.empty());
    // Only the last event is compared, as blocks may be reported before it. The state is waiting
    // and not idle, because the guard still means to come back.
    EXPECT_EQ(events.back(), GuardEvent{GuardEventKind::runawayStop});
    EXPECT_EQ(guard->state(), GuardState::waiting);
    EXPECT_EQ(states, std::vector{GuardState::waiting});
}

// Where the platform follows the dock, its move reaches the zones at once,
// not only at the next start or display change.
TEST_F(GuardLifecycle, AMovedDockMovesTheZonesAtOnce) {
    guard->start(uuidA, QuillmereModifier::option, false);
    ASSERT_TRUE(guard->isObservingDock());
    EXPECT_EQ(takeMessages(), Messages{started1});
    const std::vector<Rect> frames{{0, 0, 1920, 1080}, {1920, -360, 2560, 1440}};
    // Index 0 is A, the pinned display, so the expected zones are those of the others.
    const Zones rightZones =
        QuillmereGeometry::calculateTriggerZones(frames, 0, DockPosition::right);
    ASSERT_FALSE(rightZones.empty());

    fakes.dock.setEdge(DockPosition::right);
    fakes.dock.notify();
    EXPECT_EQ(guard->cachedTriggerZones(), rightZones);
    EXPECT_EQ(tap().zones(), rightZones);
    EXPECT_EQ(fakes.taps.createdCount, 1); // the same tap, told the new zones
    EXPECT_TRUE(takeMessages().empty());

    fakes.dock.setEdge(DockPosition::top);
    fakes.dock.notify();
    // Without zones the tap goes, but the guard still follows the dock, which is what lets the
    // next notification bring it back.
    EXPECT_TRUE(guard->cachedTriggerZones().empty());
    EXPECT_FALSE(guard->isRunning());

    // With no dock found the guard falls back to the bottom edge.
    fakes.dock.found.reset();
    fakes.dock.notify();
    EXPECT_TRUE(guard->isRunning());
    EXPECT_EQ(tap().zones(), Zones{zoneOnB});
    EXPECT_EQ(takeMessages(), Messages{started1});
}

// Each display goes by the panels placed on it, and follows them as they change.
TEST_F(GuardLifecycle, PanelsPlacedPerDisplayLayEachDisplaysZonesAlongTheirOwnEdge) {
    auto a = screenA();
    a.output = "DP-1";
    auto b = screenB();
    b.output = "DP-2";
    fakes.displays.set({a, b});
    platform::DockState panels{"tint2", DockPosition::left};
    // Placements are matched to displays by output name, hence the names given above. A's panel is
    // on the left, B's at the top.
    panels.placements = {{{"DP-1"}, DockPosition::left, true, "tint2"},
                         {{"DP-2"}, DockPosition::top, true, "tint2"}};
    fakes.dock.found = panels;
    guard->start(uuidA, QuillmereModifier::option, true);
    const TriggerZone leftOfA{{0, 0, 12, 1080}, {12, 0}};
    // B's top is at y = -360, and the push of (0, 12) points down, away from that edge. A has a
    // zone although its identifier was passed, since all displays are guarded.
    EXPECT_EQ(guard->cachedTriggerZones(), (Zones{leftOfA, {{1920, -360, 2560, 12}, {0, 12}}}));

    // Its auto-hide turned off: that display needs no zone.
    fakes.dock.found->placements[1].hides = false;
    fakes.dock.notify();
    EXPECT_EQ(guard->cachedTriggerZones(), Zones{leftOfA});
    fakes.dock.found->placements[0].hides = false;
    fakes.dock.notify();
    // No panel hides any more, so no display needs a zone; the guard waits instead of stopping.
    EXPECT_TRUE(guard->cachedTriggerZones().empty());
    EXPECT_EQ(guard->state(), GuardState::waiting);

    // The panels quit: the bottom, as where none is found.
    fakes.dock.found.reset();
    fakes.dock.notify();
    EXPECT_EQ(guard->cachedTriggerZones(), (Zones{zoneOnA, zoneOnB}));
    EXPECT_TRUE(guard->isRunning());
}

TEST_F(GuardLifecycle, ADockChangeLeavesAGuardPausedForItsTargetPaused) {
    guard->start(uuidA, QuillmereModifier::option, false);
    fakes.displays.set({screenB()});
    fakes.displays.notify();
    takeMessages();
    // B is still connected and would have a right edge to guard, but the pinned A is gone, so a
    // dock change must not start the guard, nor report anything.
    fakes.dock.setEdge(DockPosition::right);
    fakes.dock.notify();
    EXPECT_FALSE(guard->isRunning());
    EXPECT_TRUE(guard->cachedTriggerZones().empty());
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(GuardLifecycle, OnlyARunningGuardFollowsTheDock) {
    EXPECT_EQ(fakes.dock.subscriberCount(), 0u);
    guard->start(uuidA, QuillmereModifier::option, false);
    EXPECT_EQ(fakes.dock.subscriberCount(), 1u);
    guard->start(uuidB, QuillmereModifier::option, false);
    // A second start replaces the subscription and does not add one.
    EXPECT_EQ(fakes.dock.subscriberCount(), 1u);
    guard->stop();
    EXPECT_EQ(fakes.dock.subscriberCount(), 0u);
    // After a stop the notification reaches nobody, so it cannot start the guard again.
    fakes.dock.notify();
    EXPECT_FALSE(guard->isRunning());
    guard->start(uuidA, QuillmereModifier::option, false);
    guard.reset();
    EXPECT_EQ(fakes.dock.subscriberCount(), 0u);
}

TEST_F(GuardLifecycle, DestroyingTheGuardStopsIt) {
    guard->start(uuidA, QuillmereModifier::option, false);
    guard.reset();
    EXPECT_EQ(fakes.taps.liveCount(), 0u);
    EXPECT_EQ(fakes.displays.subscriberCount(), 0u);
    // The started event was still queued when the guard was destroyed; running the queue now must
    // not touch the dead guard.
    fakes.queue.runPending();
}

} // namespace
} // namespace quillmere
