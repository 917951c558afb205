/*
 * Follows a request for a guard mode made without the accessibility permission through alert,
 * settings and guide until the mode runs or is given up. The alert's answer is set beforehand, and
 * the fake queue's clock then drives each delayed step. No test calls the model again after the
 * permission is granted, so the flow itself must carry the original request to its end.
 */
#include "StateTestSupport.h"

namespace quillmere::test {
namespace {

class PermissionPathTest : public StateTest {};

// The whole way from "Pin Dock" without the permission to pin mode running.
TEST_F(PermissionPathTest, PinDockWithoutPermissionEndsInPinMode) {
    fake.trust.trusted = false;
    QuillmereModel& m = makeModel();
    alerts.answer = [](fake::FakeAlertPanel& panel) { panel.pressOpenSettings(); };

    m.toggleSelectedDisplayLock();
    // The toggle only records the need: the display is already selected, but the guard is off and
    // the alert still waits in the queue.
    EXPECT_FALSE(m.isGuardRunning());
    EXPECT_EQ(m.status(), QuillmereStatus::permissionRequired);
    EXPECT_EQ(m.selectedDisplayID(), sideDisplayID);
    EXPECT_EQ(alerts.alertsShown, 0);

    fake.queue.runPending(); // the alert, answered "Open Privacy Settings"
    EXPECT_EQ(alerts.alertsShown, 1);
    EXPECT_EQ(alerts.closes, 1);
    EXPECT_EQ(fake.opener.settingsOpened,
              std::vector<platform::SettingsPlace>{platform::SettingsPlace::permission});

    fake.queue.advance(1.99);
    EXPECT_EQ(guides.panelsCreated, 0);
    fake.queue.advance(0.01); // 2.0 s after the settings opened
    ASSERT_EQ(guides.panelsCreated, 1);
    EXPECT_TRUE(guides.panel->visible);
    EXPECT_EQ(guide->state(), PermissionGuideState::checking);

    // The guide has been up for 2.5 s when trust changes. Nothing reacts until the poll at 3.0 s,
    // which starts the guard.
    fake.queue.advance(2.5);
    fake.trust.trusted = true; // the user switches Quillmere on
    EXPECT_FALSE(m.isGuardRunning());
    fake.queue.advance(0.5); // the next poll
    EXPECT_EQ(guide->state(), PermissionGuideState::success);
    EXPECT_TRUE(m.isGuardRunning());
    EXPECT_TRUE(m.hasAccessibilityPermission());
    EXPECT_FALSE(m.guardService().blocksAllDisplays());
    EXPECT_EQ(m.guardService().lockedDisplayIdentifier(), sideDisplayID);
    EXPECT_EQ(storedEnabled(), true);
    EXPECT_EQ(m.status(), QuillmereStatus::locked);

    // The success state stays visible for 1.5 s, checked just before and exactly at that moment.
    fake.queue.advance(1.49);
    EXPECT_TRUE(guides.panel->visible);
    fake.queue.advance(0.01);
    EXPECT_FALSE(guides.panel->visible);
    EXPECT_EQ(fake.taps.liveCount(), 1u);
}

TEST_F(PermissionPathTest, PreventPopUpWithoutPermissionEndsInPreventMode) {
    fake.trust.trusted = false;
    QuillmereModel& m = makeModel();
    alerts.answer = [](fake::FakeAlertPanel& panel) { panel.pressOpenSettings(); };

    m.toggleHideDockOnAllDisplays();
    EXPECT_FALSE(m.hidesDockOnAllDisplays());
    // These two seconds cover the queued alert, its answer and the delay before the guide; the
    // extra second below covers a poll.
    fake.queue.advance(2);
    fake.trust.trusted = true;
    fake.queue.advance(1);

    EXPECT_TRUE(m.isGuardRunning());
    EXPECT_TRUE(m.hidesDockOnAllDisplays());
    EXPECT_TRUE(m.guardService().blocksAllDisplays());
    EXPECT_EQ(storedEnabled(), true);
}

TEST_F(PermissionPathTest, DismissedAlertLeavesEverythingOff) {
    fake.trust.trusted = false;
    QuillmereModel& m = makeModel();
    // The fake presenter's default answer is "Not Now", so no answer is set here.
    m.toggleSelectedDisplayLock(); // answered "Not Now"
    fake.queue.advance(1);
    fake.trust.trusted = true;
    // Thirty seconds with the permission granted show that no poll was left behind to start the
    // guard late.
    fake.queue.advance(30);
    EXPECT_EQ(alerts.alertsShown, 1);
    EXPECT_FALSE(m.isGuardRunning());
    EXPECT_FALSE(storedEnabled().has_value());
    EXPECT_EQ(guides.panelsCreated, 0);
}

} // namespace
} // namespace quillmere::test
