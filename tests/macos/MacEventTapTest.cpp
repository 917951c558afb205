/*
 * Drives DockMouseGuard through the real macOS event tap code over a simulated Core Graphics. A
 * test starts the guard for the display that keeps the Dock, sends pointer moves, and looks at
 * where they end up and at the record of taps created. That record keeps removed taps, so index 0
 * stays the first tap ever made. Work the guard puts on the fake queue waits until the test runs
 * it, which lets tests tell immediate effects from deferred ones.
 */
#include "CaseName.h"
#include "MacSimulationFixture.h"

namespace quillmere::testing_support {
namespace {

using macsim::Simulation;

using Events = std::vector<GuardEvent>;

TEST_F(MacGuardTest, InstallsAnActiveSessionTapForPointerMovementOnTheMainRunLoop) {
    guard->start(uuidTextA, QuillmereModifier::option, false);

    const auto created = Simulation::taps();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].location, kCGSessionEventTap);
    EXPECT_EQ(created[0].placement, kCGTailAppendEventTap);
    EXPECT_EQ(created[0].options, kCGEventTapOptionDefault);
    // 32 is 1 << 5, the bit of kCGEventMouseMoved alone; drags and clicks are not asked for.
    EXPECT_EQ(created[0].mask, CGEventMask{32});
    EXPECT_TRUE(created[0].enabled);
    EXPECT_TRUE(created[0].scheduled);
    EXPECT_EQ(takeMessages(), (Events{{GuardEventKind::started, 1}}));
}

// The target is display 1, so the bottom edge of display 2 is guarded. In Core Graphics
// coordinates that edge lies at y = 1080, and x = 2000 is on display 2. A move to y = 1075 is
// delivered at 1063 with x kept, 1000 is far enough up to pass, and Option lets 1075 through.
TEST_F(MacGuardTest, MovesAPointerOutOfTheZoneAndLetsOthersPass) {
    guard->start(uuidTextA, QuillmereModifier::option, false);

    const auto blocked = Simulation::moveMouse({2000, 1075});
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->x, 2000);
    EXPECT_EQ(blocked->y, 1063);
    const auto free = Simulation::moveMouse({2000, 1000});
    ASSERT_TRUE(free);
    EXPECT_EQ(free->y, 1000);
    const auto unlocked = Simulation::moveMouse({2000, 1075}, kCGEventFlagMaskAlternate);
    ASSERT_TRUE(unlocked);
    EXPECT_EQ(unlocked->y, 1075);
}

// The held flag must unlock for this modifier; the other flag belongs to a different key and must
// not.
struct UnlockKeyCase {
    const char* name;
    QuillmereModifier modifier;
    CGEventFlags held;
    CGEventFlags other;
    friend void PrintTo(const UnlockKeyCase& row, std::ostream* out) { *out << row.name; }
};

class MacUnlockKeyTest : public MacGuardTest,
                         public ::testing::WithParamInterface<UnlockKeyCase> {};

TEST_P(MacUnlockKeyTest, TheChosenKeysFlagLetsThePointerPass) {
    guard->start(uuidTextA, GetParam().modifier, false);

    // Shift is added to show that further keys held at the same time do not spoil the unlock; in
    // the Shift row it changes nothing.
    const auto held = Simulation::moveMouse({2000, 1075}, GetParam().held | kCGEventFlagMaskShift);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->y, 1075);
    const auto other = Simulation::moveMouse({2000, 1075}, GetParam().other);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->y, 1063);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKey, MacUnlockKeyTest,
    ::testing::Values(UnlockKeyCase{"Option", QuillmereModifier::option, kCGEventFlagMaskAlternate,
                                    kCGEventFlagMaskCommand},
                      UnlockKeyCase{"Control", QuillmereModifier::control, kCGEventFlagMaskControl,
                                    kCGEventFlagMaskAlternate},
                      UnlockKeyCase{"Shift", QuillmereModifier::shift, kCGEventFlagMaskShift,
                                    kCGEventFlagMaskControl},
                      UnlockKeyCase{"Command", QuillmereModifier::command, kCGEventFlagMaskCommand,
                                    kCGEventFlagMaskAlternate}),
    CaseName());

class MacTapDisableNoticeTest : public MacGuardTest,
                                public ::testing::WithParamInterface<CGEventType> {};

// The system reports a disabled tap by sending the callback one of two special event types. After
// either, the same tap must be on again and still block.
TEST_P(MacTapDisableNoticeTest, ReenablesTheTapTheSystemDisabled) {
    guard->start(uuidTextA, QuillmereModifier::option, false);

    Simulation::disableTaps(GetParam());

    EXPECT_TRUE(Simulation::taps().at(0).enabled);
    const auto blocked = Simulation::moveMouse({2000, 1075});
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->y, 1063);
}

INSTANTIATE_TEST_SUITE_P(BothNotices, MacTapDisableNoticeTest,
                         ::testing::Values(kCGEventTapDisabledByTimeout,
                                           kCGEventTapDisabledByUserInput));

TEST_F(MacGuardTest, RunawayBlockingDisablesTheTapAtOnceAndRemovesItOnTheMainQueue) {
    guard->start(uuidTextA, QuillmereModifier::option, false);
    // Clears the messages and queued work left by the start, so that the later runPending deals
    // with what the blocking caused.
    takeMessages();

    // Starting at 1 sends one move fewer than the limit, which must leave the tap on; the next
    // blocked move reaches the limit.
    for (std::size_t i = 1; i < DockMouseGuard::rapidBlockingLimit; ++i) {
        Simulation::moveMouse({2000, 1075});
    }
    EXPECT_TRUE(Simulation::taps().at(0).enabled);
    Simulation::moveMouse({2000, 1075});
    // Switching the tap off happens inside the callback, while the port stays valid until the
    // queue runs and takes it down.
    EXPECT_FALSE(Simulation::taps().at(0).enabled);
    EXPECT_TRUE(Simulation::taps().at(0).valid);

    fakes.queue.runPending();
    EXPECT_FALSE(Simulation::taps().at(0).valid);
    EXPECT_FALSE(Simulation::taps().at(0).scheduled);
    EXPECT_EQ(Simulation::mainRunLoopSourceCount(), 0u);
    EXPECT_FALSE(guard->isRunning());
    const auto passes = Simulation::moveMouse({2000, 1075});
    ASSERT_TRUE(passes);
    EXPECT_EQ(passes->y, 1075);
}

// The queue is not run after stop, so the removal has to be complete when stop returns.
TEST_F(MacGuardTest, StopInvalidatesThePortAndTakesItsSourceOffTheRunLoop) {
    guard->start(uuidTextA, QuillmereModifier::option, false);
    guard->stop();

    const auto created = Simulation::taps();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_FALSE(created[0].valid);
    EXPECT_FALSE(created[0].scheduled);
    EXPECT_EQ(Simulation::mainRunLoopSourceCount(), 0u);
}

TEST_F(MacGuardTest, StartingTwiceLeavesOneLiveTap) {
    guard->start(uuidTextA, QuillmereModifier::option, false);
    guard->start(uuidTextA, QuillmereModifier::option, false);

    const auto created = Simulation::taps();
    // Both taps are in the record, but the second start must have invalidated the first; two live
    // taps would each handle every move.
    ASSERT_EQ(created.size(), 2u);
    EXPECT_FALSE(created[0].valid);
    EXPECT_TRUE(created[1].valid);
    EXPECT_EQ(Simulation::mainRunLoopSourceCount(), 1u);
}

TEST_F(MacGuardTest, WithoutTrustNoTapIsAskedFor) {
    Simulation::setTrusted(false);
    guard->start(uuidTextA, QuillmereModifier::option, false);

    EXPECT_TRUE(Simulation::taps().empty());
    EXPECT_EQ(takeMessages(), Events{{GuardEventKind::untrusted}});
}

// Trust is granted but creation fails, a different message from the untrusted case. The fixture's
// scope also checks at the end that no object or run loop source remains.
TEST_F(MacGuardTest, ARefusedTapIsReportedAndLeavesNothingBehind) {
    Simulation::setRefusesTaps(true);
    guard->start(uuidTextA, QuillmereModifier::option, false);

    EXPECT_FALSE(guard->isRunning());
    EXPECT_EQ(takeMessages(), Events{{GuardEventKind::tapFailed}});
}

TEST_F(MacGuardTest, AScreenChangeThatLosesTheTargetRemovesTheTapAndItsReturnReinstallsIt) {
    guard->start(uuidTextB, QuillmereModifier::option, false);
    takeMessages();

    // The target, display 2, disappears. The guard keeps its wish to run, as its return below
    // brings a new tap without another start.
    screens.setScreens({nativeScreen({0, 0, 1920, 1080}, 1, "Built-in Retina Display")});
    EXPECT_FALSE(Simulation::taps().at(0).valid);
    EXPECT_EQ(takeMessages(), Events{{GuardEventKind::targetMissing}});

    screens.setScreens({nativeScreen({0, 0, 1920, 1080}, 1, "Built-in Retina Display"),
                        nativeScreen({-2560, 0, 2560, 1440}, 2, "DELL U2720Q")});
    ASSERT_EQ(Simulation::taps().size(), 2u);
    EXPECT_TRUE(Simulation::taps().at(1).scheduled);
    // Display 2 is back on the left of the primary and is the target, so it is now the primary's
    // bottom edge at x = 100 that blocks.
    const auto blocked = Simulation::moveMouse({100, 1075});
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->y, 1063);
}

} // namespace
} // namespace quillmere::testing_support
