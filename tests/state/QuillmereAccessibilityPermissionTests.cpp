/*
 * Tests the permission check on its own: with trust the action runs at once, without it the check
 * queues an alert that may lead to the system settings and then to the guide. The guide keeps the
 * action and runs it when a poll finds the permission granted. Time passes only through the fake
 * queue, so delays and the one-second limit are checked exactly. A table of alert answers covers
 * each button and late presses.
 */
#include "StateTestSupport.h"

#include <string>
#include <vector>

namespace quillmere::test {
namespace {

class PermissionTest : public StateTest {
protected:
    // Runs before each test body, so the permission is missing unless a test grants it.
    PermissionTest() { fake.trust.trusted = false; }

    std::function<void()> counting(int& runs) {
        return [&runs] { ++runs; };
    }
};

TEST_F(PermissionTest, TrustedRunsTheActionBeforeReturningAndShowsNothing) {
    fake.trust.trusted = true;
    int runs = 0;
    permission->check(counting(runs));
    EXPECT_EQ(runs, 1);
    // An empty action is allowed; the check must not try to call it.
    permission->check(nullptr);
    EXPECT_EQ(fake.queue.pendingCount(), 0u);
    fake.queue.advance(5);
    EXPECT_EQ(alerts.alertsShown, 0);
    EXPECT_FALSE(permission->isChecking());
}

TEST_F(PermissionTest, TheAlertIsScheduledNotShownInsideCheck) {
    permission->check(nullptr);
    EXPECT_EQ(alerts.alertsShown, 0);
    // The flow counts as checking from the moment the alert is queued, before anything is visible.
    EXPECT_TRUE(permission->isChecking());
    fake.queue.runPending();
    EXPECT_EQ(alerts.alertsShown, 1);
    EXPECT_EQ(alerts.activations, 1);
}

TEST_F(PermissionTest, RequestsWithinASecondAreDropped) {
    alerts.answer = [](fake::FakeAlertPanel& panel) { panel.pressOpenSettings(); };
    int first = 0;
    int second = 0;
    int third = 0;
    permission->check(counting(first));
    fake.queue.advance(0.5);
    permission->check(counting(second));
    fake.queue.advance(0.5);
    // One second after the first request the flow accepts requests again. The second came at 0.5 s
    // and was dropped, the third comes at 1.0 s and brings the second alert.
    EXPECT_FALSE(permission->isChecking());
    permission->check(counting(third));
    // The clock reaches 4.0 s, past the guide delay of both accepted requests: 2.0 s for the first
    // and 3.0 s for the third.
    fake.queue.advance(3);
    EXPECT_EQ(alerts.alertsShown, 2);

    fake.trust.trusted = true;
    fake.queue.advance(2);
    // The guide holds one action at a time: the later request replaced the first.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 1);
}

struct AlertAnswer {
    const char* name;
    std::function<void(fake::FakeAlertPanel&)> answer;
    bool opensSettings;
};

void PrintTo(const AlertAnswer& row, std::ostream* os) {
    *os << row.name;
}

class AlertAnswerTest : public PermissionTest, public ::testing::WithParamInterface<AlertAnswer> {};

TEST_P(AlertAnswerTest, TakesTheFirstAnswerOnlyAndClosesThePanelOnce) {
    // The fake calls this from inside show, so the answer arrives while the flow is still showing
    // the panel.
    alerts.answer = GetParam().answer;
    int runs = 0;
    permission->check(counting(runs));
    fake.queue.runPending();

    EXPECT_EQ(alerts.closes, 1);
    EXPECT_TRUE(alerts.panels.empty()) << "the answered panel is let go";
    const bool opens = GetParam().opensSettings;
    EXPECT_EQ(fake.opener.settingsOpened.size(), opens ? 1u : 0u);
    // Permission is granted for each row, so an action that runs after "Not Now" would be noticed.
    fake.trust.trusted = true;
    fake.queue.advance(5);
    EXPECT_EQ(guides.panelsCreated, opens ? 1 : 0);
    EXPECT_EQ(runs, opens ? 1 : 0);
}

const AlertAnswer alertAnswers[] = {
    {"openPrivacySettings", [](fake::FakeAlertPanel& p) { p.pressOpenSettings(); }, true},
    {"notNow", [](fake::FakeAlertPanel& p) { p.pressNotNow(); }, false},
    {"closeButton", [](fake::FakeAlertPanel& p) { p.pressCloseButton(); }, false},
    {"closeButtonThenOpenSettings",
     [](fake::FakeAlertPanel& p) {
         p.pressCloseButton();
         // The fake still delivers presses after the panel was closed. This one must be ignored,
         // since the close button has already answered.
         p.pressOpenSettings();
     },
     false},
    {"openSettingsThenCloseButton",
     [](fake::FakeAlertPanel& p) {
         p.pressOpenSettings();
         p.pressCloseButton();
         p.pressOpenSettings();
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(PermissionAlert, AlertAnswerTest, ::testing::ValuesIn(alertAnswers),
                         RowName());

TEST_F(PermissionTest, TheGuideFollowsTwoSecondsAfterOpeningTheSettings) {
    alerts.answer = [](fake::FakeAlertPanel& panel) { panel.pressOpenSettings(); };
    permission->check(nullptr);
    fake.queue.runPending();
    EXPECT_EQ(fake.opener.settingsOpened,
              std::vector<platform::SettingsPlace>{platform::SettingsPlace::permission});
    fake.queue.advance(1.99);
    EXPECT_EQ(guides.panelsCreated, 0);
    fake.queue.advance(0.01);
    ASSERT_EQ(guides.panelsCreated, 1);
    EXPECT_TRUE(guides.panel->visible);
    EXPECT_EQ(guide->state(), PermissionGuideState::checking);
}

TEST_F(PermissionTest, NothingScheduledActsOnceThePermissionFlowIsGone) {
    alerts.answer = [](fake::FakeAlertPanel& panel) { panel.pressOpenSettings(); };
    int runs = 0;
    permission->check(counting(runs));
    // The queued alert outlives the flow. When the clock advances, it must neither show a panel
    // nor touch the destroyed objects.
    permission.reset();
    guide.reset();
    fake.trust.trusted = true;
    fake.queue.advance(10);
    EXPECT_EQ(alerts.alertsShown, 0);
    EXPECT_EQ(runs, 0);
}

TEST_F(PermissionTest, TheSystemSettingsOpenAtThePermissionsPlace) {
    permission->openSystemSettings();
    EXPECT_EQ(fake.opener.settingsOpened,
              std::vector<platform::SettingsPlace>{platform::SettingsPlace::permission});
    // Opening the settings goes through its own call on the opener, not through the general one
    // recorded here.
    EXPECT_TRUE(fake.opener.opened.empty());
}

} // namespace
} // namespace quillmere::test
