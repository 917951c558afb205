#include "GuardedShellSession.h"
#include "ShellFixture.h"
#include "platform/gnome/ExtensionOpener.h"
#include "platform/gnome/ShellStatusItem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <csignal>
#include <cstdio>

namespace quillmere::testing {
namespace {

constexpr double firstMiddle = 960;
constexpr double secondMiddle = secondMonitorX + 960;
const QString quillmereUuid = QString::fromLatin1(gnome::extensionUuid);

class GuardScenarioTest;

// One row of the table: what the user does and what must follow.
struct Scenario {
    const char* name;
    void (*run)(GuardScenarioTest& test);
};

class GuardScenarioTest : public GuardedShellFixture,
                          public ::testing::WithParamInterface<Scenario> {
public:
    void SetUp() override {
        GuardedShellFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(docksHide()) << "the docks do not hide";
    }

    void TearDown() override {
        closeSession();
        if (dockMoved_) {
            setDockPosition("BOTTOM");
        }
        ShellDriver::key(altKeysym, false);
        setExtensionEnabled(quillmereUuid, true);
        if (rearranged_) {
            applyMonitors({{QStringLiteral("Meta-0"), 0, 0, 1, true},
                           {QStringLiteral("Meta-1"), secondMonitorX, 0, 1, false}});
            spinUntil([] { return ShellDriver::dockStates().size() == 2; });
        }
    }

    DockMouseGuard& guard() { return *guarded().guard; }

    // Starts the guard and waits until the extension holds its barriers.
    void start(std::size_t pinnedIndex, bool allDisplays) {
        guard().start(guarded().displayId(pinnedIndex), QuillmereModifier::option, allDisplays);
        ASSERT_TRUE(guard().isRunning());
        ASSERT_TRUE(spinUntil([this] { return guarded().session->tapFactory().layoutAccepted(); }));
    }

    // Pushes hard enough for the dock's own pressure barrier, then says
    // where the pointer ended.
    static double pushHard(double x) {
        ShellDriver::moveTo(x, 900);
        spinFor(0.03);
        for (int i = 0; i < 3; ++i) {
            ShellDriver::moveBy(0, 200);
            spinFor(0.04);
        }
        return ShellDriver::pointer().y;
    }

    static bool dockReveals(int monitor) {
        return spinUntil([monitor] { return ShellDriver::dockStates()[monitor] != 0; }, 2);
    }

    static bool dockStaysHidden(int monitor) {
        spinFor(0.6);
        return ShellDriver::dockStates()[monitor] == 0;
    }

    // Once the extension holds lines that run down the left edge.
    bool linesStandAlongTheLeftEdge() {
        const auto& factory = guarded().session->tapFactory();
        return spinUntil([&] {
            return factory.layoutAccepted() && !factory.sentBarriers().empty() &&
                   factory.sentBarriers().front().x1 == factory.sentBarriers().front().x2;
        });
    }

    void rearranged() { rearranged_ = true; }

    // Moves Dash to Dock's docks, as its settings would.
    void setDockPosition(const char* position) {
        dockMoved_ = true;
        QProcess::execute(QStringLiteral("gsettings"),
                          {QStringLiteral("set"),
                           QStringLiteral("org.gnome.shell.extensions.dash-to-dock"),
                           QStringLiteral("dock-position"), QString::fromLatin1(position)});
    }

private:
    bool rearranged_ = false;
    bool dockMoved_ = false;
};

TEST_P(GuardScenarioTest, Run) {
    GetParam().run(*this);
}

void pinnedToTheFirst(GuardScenarioTest& t) {
    t.start(0, false);
    EXPECT_EQ(t.pushHard(secondMiddle), bottomLine);
    EXPECT_TRUE(t.dockStaysHidden(1));
    EXPECT_EQ(t.pushHard(firstMiddle), bottomRow);
    EXPECT_TRUE(t.dockReveals(0));
}

void preventRevealsNoDock(GuardScenarioTest& t) {
    t.start(0, true);
    EXPECT_EQ(t.pushHard(firstMiddle), bottomLine);
    EXPECT_EQ(t.pushHard(secondMiddle), bottomLine);
    EXPECT_TRUE(t.dockStaysHidden(0));
    EXPECT_TRUE(t.dockStaysHidden(1));
}

void preventWithAltHeldRevealsTheDock(GuardScenarioTest& t) {
    t.start(0, true);
    ShellDriver::key(altKeysym, true);
    EXPECT_EQ(t.pushHard(secondMiddle), bottomRow);
    EXPECT_TRUE(t.dockReveals(1));
    ShellDriver::key(altKeysym, false);
}

// Held before the pointer moves, the unlock key lets even a single motion
// that lands beyond the line through (a jump, as a tablet or a remote desktop
// gives); without it the same jump stops at the line.
void altHeldLetsASingleJumpThrough(GuardScenarioTest& t) {
    t.start(0, false);
    for (int round = 0; round < 3; ++round) {
        ShellDriver::moveTo(secondMiddle, 900);
        spinFor(0.05);
        ShellDriver::key(altKeysym, true);
        spinFor(0.05);
        QElapsedTimer sinceJump;
        sinceJump.start();
        ShellDriver::moveBy(0, 300);
        EXPECT_TRUE(spinUntil([] { return ShellDriver::pointer().y == bottomRow; }, 1))
            << "round " << round << ": the jump ends at " << ShellDriver::pointer().y;
        std::printf("a jump with the unlock key held is at the edge after %.0f ms\n",
                    sinceJump.nsecsElapsed() / 1e6);
        ShellDriver::key(altKeysym, false);
        ShellDriver::moveTo(secondMiddle, 900);
        spinFor(0.05);
        ShellDriver::moveBy(0, 300);
        spinFor(0.1);
        EXPECT_EQ(ShellDriver::pointer().y, bottomLine) << "round " << round;
    }
}

// A blocked push, the pointer taken away, then the unlock key held for the
// next push: that push gets through, however the shell counts the two.
void altHeldAfterABlockedPushLetsTheNextOneThrough(GuardScenarioTest& t) {
    t.start(0, false);
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(t.pushHard(secondMiddle), bottomLine);
        ShellDriver::moveTo(secondMiddle, 1000);
        spinFor(0.05);
        ShellDriver::key(altKeysym, true);
        ShellDriver::moveBy(0, 80);
        const bool through = spinUntil(
            [] {
                ShellDriver::moveBy(0, 1);
                return ShellDriver::pointer().y > bottomLine;
            },
            1);
        ShellDriver::key(altKeysym, false);
        EXPECT_TRUE(through) << "round " << round;
    }
}

// The sequence that gets through a plain line on GNOME 43.
void slideThenLeaveDiagonallyNeverReachesAZone(GuardScenarioTest& t) {
    t.start(0, false);
    ShellDriver::moveTo(2500, 1000);
    spinFor(0.03);
    for (const auto& [dx, dy] :
         {std::pair{0, 100}, {40, 0}, {40, 0}, {30, -30}, {0, 60}, {0, 60}}) {
        ShellDriver::moveBy(dx, dy);
        spinFor(0.03);
        EXPECT_LE(ShellDriver::pointer().y, bottomLine) << dx << "," << dy;
    }
}

void aMonitorOffAndOnPausesAndResumes(GuardScenarioTest& t) {
    t.start(1, false);
    t.rearranged();
    ASSERT_TRUE(applyMonitors({{QStringLiteral("Meta-0"), 0, 0, 1, true}}));
    EXPECT_TRUE(spinUntil([&] { return !t.guard().isRunning(); }));
    // Told from a task on the main queue.
    EXPECT_TRUE(spinUntil([&] { return t.guarded().said({GuardEventKind::targetMissing}); }));
    EXPECT_EQ(t.pushHard(firstMiddle), bottomRow);

    ASSERT_TRUE(applyMonitors({{QStringLiteral("Meta-0"), 0, 0, 1, true},
                               {QStringLiteral("Meta-1"), secondMonitorX, 0, 1, false}}));
    EXPECT_TRUE(spinUntil([&] { return t.guard().isRunning(); }));
    EXPECT_TRUE(spinUntil([&] { return t.guarded().session->tapFactory().layoutAccepted(); }));
    EXPECT_EQ(t.pushHard(firstMiddle), bottomLine);
}

void theAppKilledLetsThePushThrough(GuardScenarioTest& t) {
    QProcess app;
    app.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--guard-all-displays")});
    ASSERT_TRUE(app.waitForStarted());
    ASSERT_TRUE(spinUntil([&] { return app.readAllStandardOutput().contains("guarding"); }));
    EXPECT_EQ(t.pushHard(secondMiddle), bottomLine);
    ::kill(static_cast<pid_t>(app.processId()), SIGKILL);
    EXPECT_TRUE(
        spinUntil([] { return GuardScenarioTest::pushHard(secondMiddle) == bottomRow; }, 1));
    app.waitForFinished();
}

void anotherClientsMiddleLineIsRefused(GuardScenarioTest& t) {
    t.start(0, false);
    ShellClient other(QStringLiteral("intruder"));
    const QDBusMessage reply = other.setBarriers(
        {{secondMonitorX + 100, 540, secondMonitorX + 900, 540, desktop::barrierNegativeY}});
    // One holder at a time: the app came first.
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    ShellDriver::moveTo(secondMiddle, 300);
    spinFor(0.03);
    ShellDriver::moveBy(0, 400);
    spinFor(0.05);
    EXPECT_EQ(ShellDriver::pointer().y, 700);
    EXPECT_EQ(t.pushHard(secondMiddle), bottomLine) << "the app's own line still stands";
}

void theExtensionTurnedOffLeavesTheAppUntrusted(GuardScenarioTest& t) {
    t.start(0, false);
    int announced = 0;
    const auto subscription =
        t.guarded().session->displays().subscribe([&announced] { ++announced; });
    ASSERT_TRUE(setExtensionEnabled(quillmereUuid, false));
    EXPECT_TRUE(spinUntil([&] { return !t.guarded().session->trust().isProcessTrusted(); }));
    EXPECT_GT(announced, 0) << "the untrusted state is read along with the displays";
    EXPECT_EQ(t.pushHard(secondMiddle), bottomRow);

    ASSERT_TRUE(setExtensionEnabled(quillmereUuid, true));
    EXPECT_TRUE(spinUntil([&] { return t.guarded().session->trust().isProcessTrusted(); }));
    EXPECT_TRUE(spinUntil([&] { return t.guarded().session->tapFactory().layoutAccepted(); }));
    EXPECT_EQ(t.pushHard(secondMiddle), bottomLine);
}

// Whether the guard holds the second monitor's edge again within a second,
// the time the extension's return may take until the guard stands again.
bool guardsAgainWithinASecond() {
    return spinUntil([] { return GuardScenarioTest::pushHard(secondMiddle) == bottomLine; }, 1);
}

bool padlockClosed() {
    const auto item = ShellDriver::statusItem();
    return item && item->iconName == QStringLiteral("quillmere-locked-symbolic");
}

// As a screen lock may do: the extension off and on while the app guards.
// The one that comes back holds nothing: lines and button are sent again.
void theExtensionOffAndOnWhileGuarding(GuardScenarioTest& t) {
    gnome::ShellStatusItem item(t.guarded().session->shell(), QDBusConnection::sessionBus());
    t.start(0, false);
    item.setGuarding(true);
    ASSERT_TRUE(spinUntil(padlockClosed));
    ASSERT_TRUE(setExtensionEnabled(quillmereUuid, false));
    ASSERT_TRUE(spinUntil([&] { return !t.guarded().session->trust().isProcessTrusted(); }));
    ASSERT_TRUE(setExtensionEnabled(quillmereUuid, true));
    EXPECT_TRUE(guardsAgainWithinASecond());
    EXPECT_TRUE(spinUntil(padlockClosed, 1));
    EXPECT_TRUE(t.guard().isRunning());
}

// Another program held the extension's name while the extension was off; the
// app took it for the extension (nothing tells them apart). When the real one
// gets the name, the app hands everything over to it.
void aNameSquatterThenTheRealExtension(GuardScenarioTest& t) {
    gnome::ShellStatusItem item(t.guarded().session->shell(), QDBusConnection::sessionBus());
    t.start(0, false);
    item.setGuarding(true);
    ASSERT_TRUE(setExtensionEnabled(quillmereUuid, false));
    ASSERT_TRUE(spinUntil([&] { return !t.guarded().session->trust().isProcessTrusted(); }));
    ShellImpostor impostor;
    ASSERT_TRUE(spinUntil([&] { return !impostor.layouts.empty(); }))
        << "a new owner of the name gets the lines";
    EXPECT_GT(impostor.layouts.back(), 0);
    // The extension waits in the name's queue until the impostor leaves.
    ASSERT_TRUE(setExtensionEnabled(quillmereUuid, true));
    spinFor(0.2);
    impostor.leave();
    EXPECT_TRUE(guardsAgainWithinASecond());
    EXPECT_TRUE(spinUntil(padlockClosed, 1));
}

// Another program's button stood in the top bar first: the app's comes once
// that program has gone.
void anotherProgramsButtonGivesWayToTheApps(GuardScenarioTest& t) {
    auto squatter = std::make_unique<ShellClient>(QStringLiteral("button squatter"));
    ASSERT_EQ(squatter->call(QStringLiteral("ShowStatusItem"), {true}).type(),
              QDBusMessage::ReplyMessage);
    ASSERT_TRUE(spinUntil(padlockClosed));
    gnome::ShellStatusItem item(t.guarded().session->shell(), QDBusConnection::sessionBus());
    item.setGuarding(false);
    spinFor(0.3);
    EXPECT_TRUE(padlockClosed()) << "the other program's button stays";
    squatter.reset();
    EXPECT_TRUE(spinUntil(
        [] {
            const auto shown = ShellDriver::statusItem();
            return shown && shown->iconName == QStringLiteral("quillmere-unlocked-symbolic");
        },
        1));
}

// Another program held the barriers first: the guard cannot start and says
// so; once that program has gone, the guard holds the edge by itself.
void anotherProgramsBarriersStopTheGuardUntilTheyGo(GuardScenarioTest& t) {
    auto squatter = std::make_unique<ShellClient>(QStringLiteral("barrier squatter"));
    ASSERT_EQ(
        squatter
            ->setBarriers({{secondMonitorX + 100, bottomLine, secondMonitorX + 900, bottomLine,
                            desktop::barrierNegativeY | desktop::barrierPositiveX |
                                desktop::barrierNegativeX}})
            .type(),
        QDBusMessage::ReplyMessage);
    // As the model does when the displays are announced: a running guard starts again.
    const auto restarts = t.guarded().session->displays().subscribe([&t] {
        if (t.guard().isRunning()) {
            t.guard().start(t.guarded().displayId(0), QuillmereModifier::option, false);
        }
    });
    t.guard().start(t.guarded().displayId(0), QuillmereModifier::option, false);
    EXPECT_TRUE(spinUntil([&] { return t.guarded().session->tapFactory().heldByAnother(); }));
    EXPECT_TRUE(spinUntil([&] { return !t.guard().isRunning(); }));
    EXPECT_TRUE(spinUntil([&] { return t.guarded().said({GuardEventKind::tapFailed}); }));
    squatter.reset();
    EXPECT_TRUE(guardsAgainWithinASecond());
    EXPECT_TRUE(t.guard().isRunning());
}

// The alert's action on GNOME: opening the permission's place turns the
// extension on, and the guide's check then finds it answering.
void theAlertsActionTurnsTheExtensionOn(GuardScenarioTest& t) {
    ASSERT_TRUE(setExtensionEnabled(quillmereUuid, false));
    ASSERT_TRUE(spinUntil([&] { return !t.guarded().session->trust().isProcessTrusted(); }));
    fake::FakeOpener desktop;
    gnome::ExtensionOpener opener(desktop, QDBusConnection::sessionBus());
    opener.openSettings(platform::SettingsPlace::permission);
    EXPECT_TRUE(spinUntil([&] { return t.guarded().session->trust().isProcessTrusted(); }));
    EXPECT_TRUE(desktop.opened.empty());
    EXPECT_TRUE(desktop.settingsOpened.empty());

    EXPECT_TRUE(opener.openUrl("https://example.org/privacy"));
    EXPECT_EQ(desktop.opened, std::vector<std::string>{"https://example.org/privacy"});
    opener.openSettings(platform::SettingsPlace::dock);
    EXPECT_EQ(desktop.settingsOpened,
              std::vector<platform::SettingsPlace>{platform::SettingsPlace::dock});
}

// The dock moved while the guard runs: the zones follow without a restart.
void theDockMovedLeftMovesTheZones(GuardScenarioTest& t) {
    t.start(1, false);
    EXPECT_EQ(t.pushHard(firstMiddle), bottomLine);
    t.setDockPosition("LEFT");
    ASSERT_TRUE(t.linesStandAlongTheLeftEdge()) << "the lines stand along the left edge";
    // The docks are made anew at the left and settle hidden.
    ASSERT_TRUE(spinUntil([] {
        const auto states = ShellDriver::dockStates();
        return states.size() == 2 && states.at(0) == 0;
    }));
    ASSERT_TRUE(t.dockStaysHidden(0));
    ShellDriver::moveTo(500, 540);
    spinFor(0.03);
    for (int i = 0; i < 3; ++i) {
        ShellDriver::moveBy(-300, 0);
        spinFor(0.04);
    }
    EXPECT_EQ(ShellDriver::pointer().x, 12) << "stopped outside the zone's columns 0..11";
    EXPECT_TRUE(t.dockStaysHidden(0));
    EXPECT_EQ(t.pushHard(firstMiddle), bottomRow) << "the bottom edge is free again";
}

// A dock made anew at the left, then the pointer over it, clear of the zone:
// on a blocked display it stays hidden, the first time too.
void theFirstHoverOverAMovedDockOnABlockedDisplayLeavesItHidden(GuardScenarioTest& t) {
    t.start(1, false);
    t.setDockPosition("LEFT");
    ASSERT_TRUE(t.linesStandAlongTheLeftEdge()) << "the lines stand along the left edge";
    ASSERT_TRUE(t.dockStaysHidden(0));
    ShellDriver::moveTo(40, 540);
    EXPECT_TRUE(t.dockStaysHidden(0));
    ShellDriver::moveTo(60, 560);
    EXPECT_TRUE(t.dockStaysHidden(0));
}

// Vanilla GNOME has no tray: the extension's button stands in for the tray
// icon, and steps aside when a tray host comes.
void theTopBarButtonStandsInForTheTray(GuardScenarioTest& t) {
    gnome::ShellStatusItem item(t.guarded().session->shell(), QDBusConnection::sessionBus());
    std::vector<QRect> anchors;
    item.onActivated = [&anchors](const QRect& anchor) { anchors.push_back(anchor); };
    item.setGuarding(false);
    ASSERT_TRUE(spinUntil([] { return ShellDriver::statusItem().has_value(); }));
    EXPECT_EQ(ShellDriver::statusItem()->iconName, QStringLiteral("quillmere-unlocked-symbolic"));
    t.start(0, false);
    item.setGuarding(t.guard().isRunning());
    EXPECT_TRUE(spinUntil([] {
        return ShellDriver::statusItem()->iconName == QStringLiteral("quillmere-locked-symbolic");
    }));

    spinFor(0.2);
    const auto shown = ShellDriver::statusItem();
    ASSERT_TRUE(shown);
    ShellDriver::click(shown->x + shown->width / 2.0, shown->y + shown->height / 2.0);
    ASSERT_TRUE(spinUntil([&] { return !anchors.empty(); }));
    EXPECT_EQ(anchors.front(), QRect(shown->x, shown->y, shown->width, shown->height));

    {
        FakeTrayWatcher tray;
        EXPECT_TRUE(spinUntil([] { return !ShellDriver::statusItem(); }));
    }
    EXPECT_TRUE(spinUntil([] { return ShellDriver::statusItem().has_value(); }))
        << "back when the host goes";
}

// The visible frames leave out the top bar, as the shell's work areas do.
void theVisibleFramesLeaveOutTheTopBar(GuardScenarioTest& t) {
    const auto& displays = t.guarded().session->displays();
    EXPECT_TRUE(spinUntil([&] {
        const auto screens = displays.screens();
        return screens.size() == 2 && screens[0].visibleFrame == Rect{0, 32, 1920, 1048};
    }));
    EXPECT_EQ(displays.screens()[1].visibleFrame, displays.screens()[1].frame);
}

// What a GNOME user's support report says of the session.
void theDiagnosisNamesTheSessionAndTheExtension(GuardScenarioTest&) {
    QProcess diag;
    diag.start(QStringLiteral(QUILLMERE_DIAG_PATH),
               {QStringLiteral("displays"), QStringLiteral("--json")});
    ASSERT_TRUE(diag.waitForFinished(10000));
    const QString out = QString::fromUtf8(diag.readAllStandardOutput());
    EXPECT_EQ(diag.exitCode(), 0);
    EXPECT_TRUE(out.startsWith(
        QStringLiteral(
            R"({"quillmereVersion":"%1","session":"gnome-wayland","backend":"gnome","extension":{"state":"enabled","version":"%1"},"trusted":true,)")
            .arg(QStringLiteral(QUILLMERE_VERSION))))
        << out.toStdString();
    EXPECT_TRUE(
        out.contains(QStringLiteral(R"("name":"MetaVirtualMonitor","frame":[1920,0,1920,1080])")))
        << out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, GuardScenarioTest,
    ::testing::Values(
        Scenario{"pinnedToTheFirst", pinnedToTheFirst},
        Scenario{"preventRevealsNoDock", preventRevealsNoDock},
        Scenario{"preventWithAltHeldRevealsTheDock", preventWithAltHeldRevealsTheDock},
        Scenario{"altHeldLetsASingleJumpThrough", altHeldLetsASingleJumpThrough},
        Scenario{"altHeldAfterABlockedPushLetsTheNextOneThrough",
                 altHeldAfterABlockedPushLetsTheNextOneThrough},
        Scenario{"slideThenLeaveDiagonallyNeverReachesAZone",
                 slideThenLeaveDiagonallyNeverReachesAZone},
        Scenario{"aMonitorOffAndOnPausesAndResumes", aMonitorOffAndOnPausesAndResumes},
        Scenario{"theAppKilledLetsThePushThrough", theAppKilledLetsThePushThrough},
        Scenario{"anotherClientsMiddleLineIsRefused", anotherClientsMiddleLineIsRefused},
        Scenario{"theExtensionTurnedOffLeavesTheAppUntrusted",
                 theExtensionTurnedOffLeavesTheAppUntrusted},
        Scenario{"theExtensionOffAndOnWhileGuarding", theExtensionOffAndOnWhileGuarding},
        Scenario{"aNameSquatterThenTheRealExtension", aNameSquatterThenTheRealExtension},
        Scenario{"anotherProgramsButtonGivesWayToTheApps", anotherProgramsButtonGivesWayToTheApps},
        Scenario{"anotherProgramsBarriersStopTheGuardUntilTheyGo",
                 anotherProgramsBarriersStopTheGuardUntilTheyGo},
        Scenario{"theAlertsActionTurnsTheExtensionOn", theAlertsActionTurnsTheExtensionOn},
        Scenario{"theDockMovedLeftMovesTheZones", theDockMovedLeftMovesTheZones},
        Scenario{"theFirstHoverOverAMovedDockOnABlockedDisplayLeavesItHidden",
                 theFirstHoverOverAMovedDockOnABlockedDisplayLeavesItHidden},
        Scenario{"theTopBarButtonStandsInForTheTray", theTopBarButtonStandsInForTheTray},
        Scenario{"theVisibleFramesLeaveOutTheTopBar", theVisibleFramesLeaveOutTheTopBar},
        Scenario{"theDiagnosisNamesTheSessionAndTheExtension",
                 theDiagnosisNamesTheSessionAndTheExtension}),
    CaseName{});

} // namespace

// The application's side of the SIGKILL scenario: a separate process that
// guards every display until it is killed.
int guardAllDisplays() {
    GuardedShellSession guarded;
    if (!guarded.session ||
        !spinUntil([&] { return guarded.session->trust().isProcessTrusted(); })) {
        return 1;
    }
    guarded.guard->start(guarded.displayId(0), QuillmereModifier::option, true);
    if (!spinUntil([&] { return guarded.session->tapFactory().layoutAccepted(); })) {
        return 1;
    }
    std::fputs("guarding\n", stdout);
    std::fflush(stdout);
    return QCoreApplication::exec();
}

} // namespace quillmere::testing
