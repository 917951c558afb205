#include "GuardedShellSession.h"
#include "ShellFixture.h"
#include "platform/gnome/ShellStatusItem.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>
#include <cstdio>

namespace quillmere::testing {
namespace {

constexpr double secondMiddle = secondMonitorX + 960;
const QString shellService = QString::fromLatin1(gnome::shellService);

// The shell's screen shield, as the top bar's Lock item and GNOME's settings
// daemon reach it.
QDBusPendingCall callScreenShield(const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Shell.ScreenShield"), QStringLiteral("/org/gnome/ScreenSaver"),
        QStringLiteral("org.gnome.ScreenSaver"), method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().asyncCall(message, 10000);
}

// Its ExtensionState number; on every shell here 1 is on and 2 off, and
// newer ones have more for the way between.
int extensionState(const QString& uuid) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
        QStringLiteral("org.gnome.Shell.Extensions"), QStringLiteral("GetExtensionInfo"));
    message.setArguments({uuid});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return 0;
    }
    QVariantMap info;
    reply.arguments()[0].value<QDBusArgument>() >> info;
    return info.value(QStringLiteral("state")).toInt();
}

constexpr int extensionOn = 1;
constexpr int extensionOff = 2;
const QString quillmereUuid = QString::fromLatin1(gnome::extensionUuid);
// Declares no lock screen mode, so the lock turns it off.
const QString dockUuid = QStringLiteral("dash-to-dock@micxgx.gmail.com");

QString extensionOwner() {
    return QDBusConnection::sessionBus().interface()->serviceOwner(shellService).value();
}

// The button is there, laid out or hidden.
bool buttonShown(bool shown) {
    const auto item = ShellDriver::statusItem();
    return item && item->shown == shown;
}

// What the shell did to the extension as it locked the screen.
enum class LockCase { keptOn, offAndOnAtLock, offWhileLocked };

const char* describe(LockCase seen) {
    switch (seen) {
    case LockCase::keptOn:
        return "the extension stayed on while the screen was locked";
    case LockCase::offAndOnAtLock:
        return "the shell turned the extension off and on again as it locked the screen";
    case LockCase::offWhileLocked:
        return "the shell turned the extension off while the screen was locked";
    }
    return "";
}

// Where the extension stands in the shell's order of extensions: one turned
// off is turned off again with every extension that came on after it.
struct LockRow {
    const char* name;
    // Turned off and on again, as the alert's action may have turned it on:
    // it then comes after the dock's extension, which the lock turns off.
    bool onAfterTheDock;
};

class LockScreenTest : public GuardedShellFixture, public ::testing::WithParamInterface<LockRow> {
protected:
    void TearDown() override {
        if (locked_) {
            auto unlock = callScreenShield(QStringLiteral("SetActive"), {false});
            spinUntil([&] { return unlock.isFinished(); });
        }
        closeSession();
        setExtensionEnabled(quillmereUuid, true);
    }

    static bool blockedEdgeHolds() {
        return spinUntil([] { return pushDownAt(secondMiddle) == bottomLine; }, 1);
    }

    bool locked_ = false;
};

// The app guards the second display's edge and shows its button; the screen
// is locked, then unlocked as a password would.
TEST_P(LockScreenTest, TheLinesOutlastTheLockAndTheButtonComesBack) {
    if (GetParam().onAfterTheDock) {
        ASSERT_TRUE(setExtensionEnabled(quillmereUuid, false));
        ASSERT_TRUE(spinUntil([&] { return !guarded().session->trust().isProcessTrusted(); }));
        ASSERT_TRUE(setExtensionEnabled(quillmereUuid, true));
        ASSERT_TRUE(spinUntil([&] { return guarded().session->trust().isProcessTrusted(); }));
    }
    gnome::ShellStatusItem item(guarded().session->shell(), QDBusConnection::sessionBus());
    guarded().guard->start(guarded().displayId(0), QuillmereModifier::option, false);
    item.setGuarding(true);
    ASSERT_TRUE(spinUntil([&] { return guarded().session->tapFactory().layoutAccepted(); }));
    ASSERT_TRUE(spinUntil([] { return buttonShown(true); }));
    ASSERT_TRUE(blockedEdgeHolds());
    const QString owner = extensionOwner();
    ASSERT_FALSE(owner.isEmpty());

    int lost = 0; // times the name was left without an owner
    QDBusServiceWatcher watcher(shellService, QDBusConnection::sessionBus(),
                                QDBusServiceWatcher::WatchForOwnerChange);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceOwnerChanged,
                     [&lost](const QString&, const QString&, const QString& newOwner) {
                         lost += newOwner.isEmpty() ? 1 : 0;
                     });

    // Answered once the lock screen is shown. Newer shells turn extensions
    // off later, in their own time: the dock's last, after those that came
    // on after it were turned off and on again.
    locked_ = true;
    auto lock = callScreenShield(QStringLiteral("Lock"));
    ASSERT_TRUE(spinUntil([&] { return lock.isFinished(); }, 10));
    ASSERT_FALSE(lock.isError()) << lock.error().message().toStdString();
    ASSERT_TRUE(spinUntil([] { return extensionState(dockUuid) == extensionOff; }))
        << "the lock leaves the dock's extension on";
    // The name's changes came before that answer: their signals wait in the queue.
    QCoreApplication::processEvents();
    const QString lockedOwner = extensionOwner();
    const LockCase seen = lost == 0               ? LockCase::keptOn
                          : lockedOwner.isEmpty() ? LockCase::offWhileLocked
                                                  : LockCase::offAndOnAtLock;
    std::printf("%s\n", describe(seen));
    RecordProperty("lock", describe(seen));

    // The extension declares the lock screen's mode; whatever the shell did,
    // the lines must come back with the unlock.
    EXPECT_TRUE(seen != LockCase::offWhileLocked)
        << "the extension's name is free on the lock screen";
    if (seen != LockCase::offWhileLocked) {
        EXPECT_EQ(extensionState(quillmereUuid), extensionOn);
        EXPECT_EQ(lockedOwner, owner);
        EXPECT_TRUE(spinUntil([] { return buttonShown(false); }, 1))
            << "the button hides on the lock screen";
        EXPECT_TRUE(blockedEdgeHolds()) << "the lines hold on the lock screen";
    }

    QElapsedTimer sinceUnlock;
    auto unlock = callScreenShield(QStringLiteral("SetActive"), {false});
    sinceUnlock.start();
    const auto withinASecondOfUnlock = [&sinceUnlock](const std::function<bool()>& condition) {
        return spinUntil(condition, 1 - double(sinceUnlock.elapsed()) / 1000);
    };
    EXPECT_TRUE(withinASecondOfUnlock([] { return pushDownAt(secondMiddle) == bottomLine; }))
        << "the lines stand within a second of the unlock";
    const qint64 linesAfter = sinceUnlock.elapsed();
    EXPECT_TRUE(withinASecondOfUnlock([] { return buttonShown(true); }))
        << "the button is back within a second of the unlock";
    std::printf("after the unlock: lines in %lld ms, button in %lld ms\n",
                static_cast<long long>(linesAfter), static_cast<long long>(sinceUnlock.elapsed()));
    ASSERT_TRUE(spinUntil([&] { return unlock.isFinished(); }));
    EXPECT_FALSE(unlock.isError()) << unlock.error().message().toStdString();
    locked_ = unlock.isError();
    EXPECT_TRUE(guarded().guard->isRunning());
    EXPECT_EQ(extensionOwner(), owner);
}

INSTANTIATE_TEST_SUITE_P(Lock, LockScreenTest,
                         ::testing::Values(LockRow{"loadedBeforeTheDock", false},
                                           LockRow{"turnedOnAfterTheDock", true}),
                         CaseName{});

} // namespace
} // namespace quillmere::testing
