/*
 * Starts the application's model while the shell's extension is off or an older program holds its
 * name, then lets the extension answer and checks that the guard begins without a restart. SetUp
 * turns the extension off and waits for its D-Bus name to fall free, launch builds the session,
 * platform, permission and model in that order, and the test body makes the grant. The result is
 * read from real pointer pushes at the screen's lower edge as well as from the model's state.
 * TearDown takes the objects down and turns the extension on again.
 */
#include "FakePermissionPanels.h"
#include "ShellFixture.h"
#include "engine/QuillmerePreferences.h"
#include "platform/fake/FakeServices.h"
#include "platform/gnome/GnomeSession.h"
#include "platform/qt/QtMainQueue.h"
#include "state/QuillmereAccessibilityPermission.h"
#include "state/QuillmereModel.h"
#include "state/QuillmerePermissionGuideWindowController.h"

#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>

namespace quillmere::testing {
namespace {

const QString quillmereUuid = QString::fromLatin1(gnome::extensionUuid);
// The middle of a display 1920 wide, as firstMiddle is for the first one.
constexpr double secondMiddle = secondMonitorX + 960;
constexpr double firstMiddle = 960;

// How the grant comes after the app: the extension turned on; a program that
// answers an older protocol holding the name until the extension takes it
// over; or turned on elsewhere while the alert of a mode just asked for is up.
enum class Grant { extensionTurnedOn, handOver, outsideTheGuide };

// With prevent set the mode covers every display; without it the first display is pinned and just
// the second one's edge is blocked.
struct GrantRow {
    const char* name;
    Grant grant;
    bool prevent;
};

// The application's model on the shell's session, with everything but the
// session faked, as the application wires it.
class GrantTest : public ShellFixture, public ::testing::WithParamInterface<GrantRow> {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // A skip or a failed assertion in the base's SetUp returns from that function alone, so it
        // has to be asked for here.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(setExtensionEnabled(quillmereUuid, false));
        // The name must be free before a test goes on: the session has to open without the
        // extension, and the impostor needs the name for itself.
        ASSERT_TRUE(spinUntil([] { return !nameOwned(); }));
        ASSERT_TRUE(docksHide()) << "the docks do not hide";
    }

    void TearDown() override {
        // Users go before what they were built from: the model before the permission, the platform
        // before the session. The impostor goes before the extension is turned on, so that it no
        // longer holds the name. Resetting a pointer that was never filled does nothing, so this
        // also serves a SetUp that stopped early.
        model_.reset();
        permission_.reset();
        guide_.reset();
        platform_.reset();
        session_.reset();
        impostor_.reset();
        setExtensionEnabled(quillmereUuid, true);
    }

    static bool nameOwned() {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QString::fromLatin1(gnome::shellService));
    }

    void openSession() {
        session_ = gnome::GnomeSession::open(queue_);
        ASSERT_TRUE(session_) << "Mutter's display configuration does not answer";
        platform_ = std::make_unique<platform::Platform>(
            platform::Platform{queue_, session_->taps(), session_->displays(), session_->dock(),
                               session_->trust(), opener_, settings_, languages_, loginItem_});
        guide_ = QuillmerePermissionGuideWindowController::create(*platform_, guides_);
        permission_ = QuillmereAccessibilityPermission::create(*platform_, alerts_, guide_);
        // The alert is left unanswered, so that it is still up when the grant comes.
        alerts_.answer = [](fake::FakeAlertPanel&) {};
    }

    // As the application starts: the displays read, the stored mode taken up.
    void launch(const GrantRow& row, bool stored) {
        openSession();
        if (HasFatalFailure()) {
            return;
        }
        const auto screens = session_->displays().screens();
        ASSERT_EQ(screens.size(), 2u);
        // Pinned to the first display: the second one's edge is blocked.
        settings_.values[QuillmerePreferences::selectedDisplayIDKey] =
            DockMouseGuard::displays(*platform_).front().id;
        // Without a stored mode the model starts with nothing to restore, and the test asks for
        // the mode itself.
        if (stored) {
            settings_.values[QuillmerePreferences::isQuillmereEnabledKey] = true;
            settings_.values[QuillmerePreferences::hidesDockOnAllDisplaysKey] = row.prevent;
        }
        model_ = QuillmereModel::create(*platform_, *permission_);
        model_->refreshDisplays();
        model_->restoreLockIfNeeded();
    }

    void expectNothingGuards() {
        // Time for a guard that starts wrongly to show itself before the checks.
        spinFor(0.3);
        EXPECT_FALSE(model_->isGuardRunning());
        EXPECT_EQ(model_->mode(), Mode::off);
        EXPECT_NE(model_->status(), QuillmereStatus::locked);
        EXPECT_EQ(pushDownAt(secondMiddle), bottomRow) << "nothing stops a push yet";
    }

    QtMainQueue queue_;
    std::unique_ptr<gnome::GnomeSession> session_;
    fake::FakeOpener opener_;
    fake::FakeSettingsStore settings_;
    fake::FakeLanguageSource languages_;
    fake::FakeLoginItem loginItem_;
    std::unique_ptr<platform::Platform> platform_;
    fake::FakeAlertPresenter alerts_;
    fake::FakeGuidePresenter guides_;
    std::shared_ptr<QuillmerePermissionGuideWindowController> guide_;
    std::shared_ptr<QuillmereAccessibilityPermission> permission_;
    std::shared_ptr<QuillmereModel> model_;
    std::unique_ptr<ShellImpostor> impostor_;
};

TEST_P(GrantTest, PushesStopWithinASecondOfTheGrant) {
    const GrantRow& row = GetParam();
    if (row.grant == Grant::handOver) {
        // One version below the extension's own, and in place before launch, so that the
        // application meets the older protocol from its start.
        impostor_ = std::make_unique<ShellImpostor>(gnome::shellProtocolVersion - 1);
        ASSERT_TRUE(spinUntil(nameOwned));
    }
    launch(row, row.grant != Grant::outsideTheGuide);
    ASSERT_FALSE(HasFatalFailure());
    if (row.grant == Grant::outsideTheGuide) {
        if (row.prevent) {
            model_->toggleHideDockOnAllDisplays();
        } else {
            model_->toggleSelectedDisplayLock();
        }
        // The grant has to arrive while the alert is up, or the last check would prove nothing.
        ASSERT_TRUE(spinUntil([&] { return alerts_.shownPanel() != nullptr; }));
    }
    expectNothingGuards();
    if (row.grant != Grant::outsideTheGuide) {
        EXPECT_EQ(model_->guardFailure(), std::optional(GuardEventKind::untrusted))
            << "the mode's panel says why it does not guard";
    }

    QElapsedTimer sinceGrant;
    ASSERT_TRUE(setExtensionEnabled(quillmereUuid, true));
    if (row.grant == Grant::handOver) {
        // The extension waits for the name until the other program lets it go.
        spinFor(0.2);
        sinceGrant.start();
        impostor_->leave();
    } else {
        // Started once the call has returned, so the time the shell takes to answer it is not
        // counted.
        sinceGrant.start();
    }
    // Each try is a real push: it ends on bottomRow while the edge is open and on bottomLine once
    // the line stands. The tries stop after one second, and the time printed includes the push
    // that succeeded, so 0.25 s reads as 250 ms.
    const bool stopped = spinUntil([] { return pushDownAt(secondMiddle) == bottomLine; }, 1);
    const double seconds = sinceGrant.nsecsElapsed() / 1e9;
    std::printf("grant to the first stopped push (%s): %.0f ms\n", row.name, seconds * 1000);
    EXPECT_TRUE(stopped) << "pushes still reach the edge " << seconds << " s after the grant";
    EXPECT_TRUE(model_->isGuardRunning());
    EXPECT_EQ(model_->mode(), row.prevent ? Mode::preventPopUp : Mode::pin);
    EXPECT_EQ(model_->guardFailure(), std::nullopt);
    // The first display tells the modes apart: its edge is blocked when preventing and stays open
    // when pinned.
    EXPECT_EQ(pushDownAt(firstMiddle), row.prevent ? bottomLine : bottomRow);
    if (row.grant == Grant::outsideTheGuide) {
        EXPECT_EQ(alerts_.shownPanel(), nullptr) << "the alert goes once the grant came";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grant, GrantTest,
    ::testing::Values(GrantRow{"preventThenTheExtensionTurnedOn", Grant::extensionTurnedOn, true},
                      GrantRow{"pinnedThenTheExtensionTurnedOn", Grant::extensionTurnedOn, false},
                      GrantRow{"preventThenTheNameHandedOver", Grant::handOver, true},
                      GrantRow{"pinnedThenTheNameHandedOver", Grant::handOver, false},
                      GrantRow{"preventGrantedOutsideTheGuide", Grant::outsideTheGuide, true},
                      GrantRow{"pinGrantedOutsideTheGuide", Grant::outsideTheGuide, false}),
    CaseName{});

} // namespace
} // namespace quillmere::testing
