#include "StateTestSupport.h"

#include <functional>
#include <ostream>

namespace quillmere::test {
namespace {

// How the grant comes: told along with the displays (GNOME's extension
// answering), or silently (a permission given in the system's settings).
enum class Arrival { announced, silent };

// One way a mode comes to wait for the grant, in one mode, and how the grant
// then comes.
struct GrantCase {
    const char* name;
    bool prevent = false;
    // Makes the mode wait for the grant; the trust is off before it runs.
    std::function<void(QuillmereModel&, fake::FakePlatform&)> wait;
    Arrival arrival = Arrival::announced;
};

void PrintTo(const GrantCase& row, std::ostream* os) {
    *os << row.name;
}

class GrantTest : public StateTest, public ::testing::WithParamInterface<GrantCase> {
protected:
    void plantMode(bool prevent) {
        fake.settings.values[QuillmerePreferences::selectedDisplayIDKey] =
            std::string(sideDisplayID);
        fake.settings.values[QuillmerePreferences::isQuillmereEnabledKey] = true;
        fake.settings.values[QuillmerePreferences::hidesDockOnAllDisplaysKey] = prevent;
    }

    void grant(Arrival arrival) {
        fake.trust.trusted = true;
        if (arrival == Arrival::announced) {
            fake.displays.notify();
        }
    }

    // What every view reads: nothing may say that the mode guards.
    void expectNothingGuards(const QuillmereModel& m) {
        EXPECT_FALSE(m.isGuardRunning());
        EXPECT_EQ(m.mode(), Mode::off);
        EXPECT_NE(m.status(), QuillmereStatus::locked);
        EXPECT_EQ(fake.taps.liveCount(), 0u);
    }

    void expectGuarding(QuillmereModel& m, bool prevent) {
        EXPECT_TRUE(m.isGuardRunning());
        EXPECT_EQ(m.mode(), prevent ? Mode::preventPopUp : Mode::pin);
        EXPECT_EQ(m.guardFailure(), std::nullopt);
        EXPECT_EQ(m.status(), QuillmereStatus::locked);
        EXPECT_EQ(m.guardService().blocksAllDisplays(), prevent);
        EXPECT_EQ(fake.taps.liveCount(), 1u);
    }
};

void launched(QuillmereModel& m, fake::FakePlatform&) {
    m.refreshDisplays();
    m.restoreLockIfNeeded();
}

// Guarding, then the grant goes (the extension turned off).
void grantWithdrawn(QuillmereModel& m, fake::FakePlatform& fake) {
    fake.trust.trusted = true;
    launched(m, fake);
    fake.queue.runPending();
    ASSERT_TRUE(m.isGuardRunning());
    fake.trust.trusted = false;
    fake.displays.notify();
}

TEST_P(GrantTest, TheGuardStartsOnceTheGrantComesAndNothingSaysItGuardsBefore) {
    const GrantCase& row = GetParam();
    plantMode(row.prevent);
    fake.trust.trusted = false;
    QuillmereModel& m = makeModel();
    row.wait(m, fake);
    fake.queue.advance(3);

    expectNothingGuards(m);
    EXPECT_EQ(m.guardFailure(), std::optional(GuardEventKind::untrusted))
        << "the mode's panel says why";
    EXPECT_TRUE(m.isLockEnabled());
    EXPECT_EQ(m.pinWait(), PinWait::none);
    EXPECT_EQ(alerts.alertsShown, 0);

    grant(row.arrival);
    if (row.arrival == Arrival::announced) {
        fake.queue.runPending();
    } else {
        fake.queue.advance(1);
    }
    expectGuarding(m, row.prevent);
    EXPECT_EQ(storedEnabled(), true);
    // Nothing goes on looking once it guards.
    const int queries = fake.trust.queries;
    fake.queue.advance(5);
    EXPECT_EQ(fake.trust.queries, queries);
}

const GrantCase grantCases[] = {
    {"preventAtLaunch", true, launched},
    {"pinAtLaunch", false, launched},
    {"preventAtLaunchGrantedSilently", true, launched, Arrival::silent},
    {"pinAtLaunchGrantedSilently", false, launched, Arrival::silent},
    {"preventWhoseGrantWentAndCameBack", true, grantWithdrawn},
    {"pinWhoseGrantWentAndCameBack", false, grantWithdrawn},
};

INSTANTIATE_TEST_SUITE_P(Grant, GrantTest, ::testing::ValuesIn(grantCases), RowName());

class GrantFlowTest : public StateTest, public ::testing::WithParamInterface<bool> {
protected:
    void turnOn(QuillmereModel& m) {
        if (GetParam()) {
            m.toggleHideDockOnAllDisplays();
        } else {
            m.toggleSelectedDisplayLock();
        }
    }
};

// The alert is left up while the user turns the grant on elsewhere (the
// Extensions app): the alert goes and the mode starts, without the guide.
TEST_P(GrantFlowTest, AGrantGivenWhileTheAlertIsUpStartsTheMode) {
    for (const Arrival arrival : {Arrival::announced, Arrival::silent}) {
        fake.trust.trusted = false;
        QuillmereModel& m = makeModel();
        alerts.answer = [](fake::FakeAlertPanel&) {};
        turnOn(m);
        fake.queue.advance(3);
        ASSERT_EQ(alerts.alertsShown, 1);
        ASSERT_NE(alerts.shownPanel(), nullptr);
        EXPECT_FALSE(m.isGuardRunning());

        fake.trust.trusted = true;
        if (arrival == Arrival::announced) {
            fake.displays.notify();
            fake.queue.runPending();
        } else {
            fake.queue.advance(1);
        }
        EXPECT_TRUE(m.isGuardRunning());
        EXPECT_EQ(m.mode(), GetParam() ? Mode::preventPopUp : Mode::pin);
        EXPECT_EQ(alerts.shownPanel(), nullptr) << "the alert goes";
        EXPECT_EQ(alerts.closes, 1);
        EXPECT_EQ(guides.panelsCreated, 0);

        m.setMode(Mode::off);
        alerts.alertsShown = 0;
        alerts.closes = 0;
        fake.queue.advance(2); // past the alert's debounce
    }
}

// The alert's action grants at once (GNOME's extension turned on over D-Bus):
// the mode starts then, not at the guide's first look; the guide still shows.
TEST_P(GrantFlowTest, AGrantBeforeTheGuideShowsStartsTheModeAtOnce) {
    fake.trust.trusted = false;
    QuillmereModel& m = makeModel();
    alerts.answer = [](fake::FakeAlertPanel& panel) { panel.pressOpenSettings(); };
    turnOn(m);
    fake.queue.runPending();
    fake.queue.advance(0.1);
    fake.trust.trusted = true;
    fake.displays.notify();
    fake.queue.runPending();
    EXPECT_TRUE(m.isGuardRunning());
    EXPECT_EQ(storedEnabled(), true);

    const int taps = fake.taps.createdCount;
    fake.queue.advance(5);
    EXPECT_EQ(guides.panelsCreated, 1);
    EXPECT_EQ(guide->state(), PermissionGuideState::success);
    EXPECT_EQ(fake.taps.createdCount, taps) << "the guide's success starts nothing twice";
}

// Declined, or turned off while it waited: a later grant starts nothing.
TEST_P(GrantFlowTest, NothingStartsForAModeDeclinedOrTurnedOff) {
    fake.trust.trusted = false;
    turnOn(makeModel()); // "Not Now"
    fake.queue.advance(2);
    fake.trust.trusted = true;
    fake.displays.notify();
    fake.queue.advance(5);
    EXPECT_FALSE(model->isGuardRunning());
    EXPECT_FALSE(storedEnabled().has_value());

    fake.trust.trusted = false;
    fake.settings.values[QuillmerePreferences::isQuillmereEnabledKey] = true;
    fake.settings.values[QuillmerePreferences::hidesDockOnAllDisplaysKey] = GetParam();
    QuillmereModel& restored = makeModel();
    restored.restoreLockIfNeeded();
    fake.queue.runPending();
    ASSERT_TRUE(restored.guardFailure());
    // The failed mode's own switch takes it off.
    if (GetParam()) {
        restored.toggleHideDockOnAllDisplays();
    } else {
        restored.toggleSelectedDisplayLock();
    }
    EXPECT_EQ(restored.guardFailure(), std::nullopt);

    fake.trust.trusted = true;
    fake.displays.notify();
    fake.queue.advance(5);
    EXPECT_FALSE(restored.isGuardRunning());
    EXPECT_EQ(fake.taps.createdCount, 0);
    EXPECT_EQ(storedEnabled(), false);
}

INSTANTIATE_TEST_SUITE_P(Grant, GrantFlowTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& row) {
                             return std::string(row.param ? "prevent" : "pin");
                         });

// A pin whose display is away when the grant comes waits for the display.
TEST_F(StateTest, APinGrantedWhileItsDisplayIsAwayWaitsForTheDisplay) {
    fake.settings.values[QuillmerePreferences::selectedDisplayIDKey] = std::string(sideDisplayID);
    fake.settings.values[QuillmerePreferences::isQuillmereEnabledKey] = true;
    fake.trust.trusted = false;
    fake.displays.set({mainScreen()});
    QuillmereModel& m = makeModel();
    m.restoreLockIfNeeded();
    fake.queue.runPending();

    fake.trust.trusted = true;
    fake.displays.notify();
    fake.queue.runPending();
    EXPECT_FALSE(m.isGuardRunning());
    EXPECT_EQ(m.guardFailure(), std::nullopt);
    EXPECT_EQ(m.pinWait(), PinWait::forPinnedDisplay);

    fake.displays.change({mainScreen(), sideScreen()});
    fake.queue.runPending();
    EXPECT_TRUE(m.isGuardRunning());
}

// Where nothing can grant it (an X server without barriers), the mode says
// why and nothing goes on looking.
TEST_F(StateTest, WhereNothingCanGrantItNothingLooksForTheGrant) {
    fake.settings.values[QuillmerePreferences::isQuillmereEnabledKey] = true;
    fake.settings.values[QuillmerePreferences::hidesDockOnAllDisplaysKey] = true;
    fake.trust.trusted = false;
    fake.trust.grantKind = platform::TrustGrant::unavailable;
    QuillmereModel& m = makeModel();
    m.restoreLockIfNeeded();
    fake.queue.runPending();
    EXPECT_EQ(m.guardFailure(), std::optional(GuardEventKind::untrusted));
    const int queries = fake.trust.queries;
    fake.queue.advance(10);
    EXPECT_EQ(fake.trust.queries, queries);
}

} // namespace
} // namespace quillmere::test
