/*
 * Drives the guide that waits for the permission, on a faked panel and a clock moved by hand.
 * After show() the controller checks the permission once a second; a grant ends the polling, runs
 * the given action once and closes the panel 1.5 s later, while more than ten seconds without one
 * only change the state. Further tests cover a second show(), the panel's place on the screens and
 * what is left in the queue when the controller goes.
 */
#include "StateTestSupport.h"

#include <vector>

namespace quillmere::test {
namespace {

using State = PermissionGuideState;

class GuideTest : public StateTest {
protected:
    // The permission starts out missing, so a guide shown at the start of a test has something to
    // wait for.
    GuideTest() { fake.trust.trusted = false; }

    // The counter is captured by reference, so the queue must not be advanced once the test's
    // local variable is gone.
    void showCounting(int& runs) {
        guide->show([&runs] { ++runs; });
    }
    // Valid only after the first show(), which creates the panel.
    fake::FakeGuidePanel& panel() { return *guides.panel; }
};

TEST_F(GuideTest, GrantAfterThreeSecondsIsSeenAtTheNextTickThenTheGuideCloses) {
    int runs = 0;
    showCounting(runs);
    ASSERT_EQ(guides.panelsCreated, 1);
    EXPECT_TRUE(panel().visible);
    EXPECT_EQ(panel().keyCalls, 1);

    fake.queue.advance(3);
    fake.trust.trusted = true;
    // Granted at 3 s, but checks come on whole seconds: at 3.99 s the state is unchanged, and at 4
    // s it is success.
    fake.queue.advance(0.99);
    EXPECT_EQ(guide->state(), State::checking);
    fake.queue.advance(0.01);
    EXPECT_EQ(guide->state(), State::success);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(guide->isPolling());

    fake.queue.advance(1.49);
    EXPECT_TRUE(panel().visible);
    // Success came at 4 s, so this is 5.5 s and the panel closes after its 1.5 s.
    fake.queue.advance(0.01);
    EXPECT_FALSE(panel().visible);
    fake.queue.advance(10);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(panel().distinctStates(), (std::vector<State>{State::checking, State::success}));
}

TEST_F(GuideTest, TimesOutStrictlyAfterTenSecondsAndKeepsWaiting) {
    int runs = 0;
    showCounting(runs);
    fake.queue.advance(10);
    EXPECT_EQ(guide->state(), State::checking); // exactly 10.0 s is not yet a time-out
    fake.queue.advance(1);
    EXPECT_EQ(guide->state(), State::timeout);
    fake.queue.advance(4);
    EXPECT_TRUE(guide->isPolling());

    fake.trust.trusted = true; // granted after 15 s
    fake.queue.advance(1);
    EXPECT_EQ(guide->state(), State::success);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(panel().distinctStates(),
              (std::vector<State>{State::checking, State::timeout, State::success}));
}

TEST_F(GuideTest, DoneBeforeTheGrantDropsTheAction) {
    int runs = 0;
    showCounting(runs);
    fake.queue.advance(2);
    // Done ends the wait altogether: it hides the panel, stops the timer and drops the action, so
    // the later grant changes neither the count nor the state.
    panel().pressDone();
    EXPECT_FALSE(panel().visible);
    EXPECT_FALSE(guide->isPolling());
    EXPECT_EQ(fake.queue.activeTimerCount(), 0u);

    fake.trust.trusted = true;
    fake.queue.advance(20);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(guide->state(), State::checking);
}

TEST_F(GuideTest, ASecondShowReplacesTheActionAndRestartsTheTimeOut) {
    int first = 0;
    int second = 0;
    showCounting(first);
    fake.queue.advance(8);
    showCounting(second);
    EXPECT_EQ(guides.panelsCreated, 1);
    EXPECT_EQ(fake.queue.activeTimerCount(), 1u);
    // 18 s after the first show() but only 10 s after the second, so there is no time-out yet. The
    // single timer shows that the old one was replaced.
    fake.queue.advance(10);
    EXPECT_EQ(guide->state(), State::checking);

    fake.trust.trusted = true;
    fake.queue.advance(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(GuideTest, SuccessWithoutAnActionStillCloses) {
    guide->show(nullptr);
    fake.trust.trusted = true;
    fake.queue.advance(1);
    EXPECT_EQ(guide->state(), State::success);
    fake.queue.advance(1.5);
    EXPECT_FALSE(panel().visible);
}

TEST_F(GuideTest, TheCloseAfterSuccessLeavesALaterShowAlone) {
    guide->show(nullptr);
    fake.trust.trusted = true;
    fake.queue.advance(1);
    ASSERT_EQ(guide->state(), State::success);
    fake.trust.trusted = false;
    fake.queue.advance(1);

    int runs = 0;
    showCounting(runs); // a new request before the 1.5 s are up
    // Success came at 1 s, so the old close is due at 2.5 s, which is now. The guide shown again
    // at 2 s must not be hidden by it.
    fake.queue.advance(0.5);
    EXPECT_TRUE(panel().visible);
    EXPECT_TRUE(guide->isPolling());
    fake.trust.trusted = true;
    fake.queue.advance(0.5);
    EXPECT_EQ(runs, 1);
}

TEST_F(GuideTest, IsPlacedRightOfTheCentreOfTheScreenUnderThePointer) {
    guides.pointer = Point{2500, 300}; // on the side display
    guide->show(nullptr);
    // Half the panel's height is 250 in both placement tests: 540 - 290 here and 360 - 110 in the
    // next one.
    ASSERT_TRUE(panel().origin);
    // Side display 1920..3840: centre 2880 + 320; vertically centred.
    EXPECT_EQ(*panel().origin, (Point{3200, 290}));
}

TEST_F(GuideTest, IsPlacedInTheDesktopSpaceOfTheWindowsWhateverTheScreensHeights) {
    // Tops aligned: the taller side display reaches 360 below the main one's bottom.
    fake.displays.set({mainScreen(), fake::makeScreen({1920, 0, 2560, 1440}, 2)});
    // Below zero only the taller display has room: its bottom is at 1080 - 1440 = -360.
    guides.pointer = Point{2500, -300};
    guide->show(nullptr);
    ASSERT_TRUE(panel().origin);
    // Centre 3200 + 320 across; vertically centred on -360..1080.
    EXPECT_EQ(*panel().origin, (Point{3520, 110}));
}

TEST_F(GuideTest, WithoutScreensTheGuideIsCentred) {
    fake.displays.set({});
    guide->show(nullptr);
    EXPECT_EQ(panel().centerCalls, 1);
    EXPECT_FALSE(panel().origin);
}

TEST_F(GuideTest, NothingScheduledActsOnceTheControllerIsGone) {
    int runs = 0;
    showCounting(runs);
    fake.trust.trusted = true;
    fake.queue.advance(1);
    ASSERT_EQ(runs, 1);
    // The permission flow was created with a share in the guide, so it has to go first, or the
    // controller would live on.
    permission.reset();
    guide.reset(); // the delayed close is still queued
    fake.queue.advance(5);
    EXPECT_EQ(fake.queue.pendingCount(), 0u);
}

} // namespace
} // namespace quillmere::test
