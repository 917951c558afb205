#include "AppDelegate.h"
#include "QmlWindowFactory.h"
#include "QuillmereModelBridge.h"
#include "QuillmereWindowController.h"
#include "ShellTestSupport.h"
#include "StatusMenuController.h"
#include "engine/QuillmerePreferences.h"
#include "platform/qt/QuillmereTheme.h"

#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

namespace quillmere::test {

namespace {

struct DelegateFixture : ModelFixture {
    DelegateFixture()
        : bridge(*model, fake.trust), windows(factory, &bridge, &theme),
          delegate(*model, windows, &factory, theme) {}

    QuillmereTheme theme;
    QmlWindowFactory factory;
    QuillmereModelBridge bridge;
    QuillmereWindowController windows;
    AppDelegate delegate;
};

// A pinned display and the permission, as the last run left them.
void storePinnedDisplay(fake::FakeSettingsStore& settings) {
    settings.values[QuillmerePreferences::isQuillmereEnabledKey] = true;
    settings.values[QuillmerePreferences::selectedDisplayIDKey] = std::string(leftDisplayID);
}

} // namespace

class AppDelegateTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void launchWithNothingStoredShowsTheOpenLock() {
        DelegateFixture f;
        f.delegate.applicationDidFinishLaunching();
        QVERIFY(f.delegate.statusItem());
        QCOMPARE(f.delegate.statusItemSymbol(), "lock.open");
        QVERIFY(!f.windows.mainWindow());
        QVERIFY(f.delegate.isRefreshTimerActive());
    }

    void launchRestoresThePinAndShowsItAtOnce() {
        ModelFixture stored;
        storePinnedDisplay(stored.fake.settings);
        // The model reads the store when it is made: make it again on what is stored now.
        stored.model = QuillmereModel::create(stored.services, *stored.permission);
        QuillmereTheme theme;
        QmlWindowFactory factory;
        QuillmereModelBridge bridge(*stored.model, stored.fake.trust);
        QuillmereWindowController windows(factory, &bridge, &theme);
        AppDelegate delegate(*stored.model, windows, &factory, theme);
        delegate.applicationDidFinishLaunching();
        QVERIFY(stored.model->isGuardRunning());
        QCOMPARE(delegate.statusItemSymbol(), "lock.fill");
    }

    void theIconFollowsTheGuardWithinATick() {
        DelegateFixture f;
        f.delegate.applicationDidFinishLaunching();
        f.model->toggleSelectedDisplayLock();
        QCOMPARE(f.delegate.statusItemSymbol(), "lock.open");
        QTRY_COMPARE_WITH_TIMEOUT(f.delegate.statusItemSymbol(), "lock.fill", 3000);
    }

    void languageChangesRebuildTheClosedMenu() {
        DelegateFixture f;
        f.delegate.applicationDidFinishLaunching();
        QSignalSpy rebuilt(&f.delegate.statusMenu(), &StatusMenuController::rowsChanged);
        f.model->setAppLanguage(QuillmereLanguage::chinese);
        QCOMPARE(rebuilt.count(), 1);
        QCOMPARE(QString::fromStdString(f.delegate.statusMenu().entries().back().title), "退出");
        QVERIFY(!f.delegate.statusMenu().isOpen());
    }

    void reopenShowsTheMainWindowOnce() {
        DelegateFixture f;
        f.delegate.applicationDidFinishLaunching();
        f.delegate.applicationShouldHandleReopen();
        QQuickWindow* window = f.windows.mainWindow();
        QVERIFY(window && window->isVisible());
        f.delegate.applicationShouldHandleReopen();
        QCOMPARE(f.windows.mainWindow(), window);
    }

    void terminationStopsTheTimerAndTheSubscription() {
        DelegateFixture f;
        f.delegate.applicationDidFinishLaunching();
        f.delegate.applicationWillTerminate();
        QVERIFY(!f.delegate.isRefreshTimerActive());
        QSignalSpy rebuilt(&f.delegate.statusMenu(), &StatusMenuController::rowsChanged);
        f.model->setAppLanguage(QuillmereLanguage::chinese);
        QCOMPARE(rebuilt.count(), 0);
    }

    void trayPicturesExistForTheTwoLocks() {
        QVERIFY(AppDelegate::statusBarImage("lock.fill", false).has_value());
        QVERIFY(AppDelegate::statusBarImage("lock.open", true).has_value());
        QVERIFY(!AppDelegate::statusBarImage("no.such.symbol", false).has_value());
        const QImage picture =
            AppDelegate::statusBarImage("lock.open", true)->pixmap(QSize(22, 22)).toImage();
        // Drawn, in white, on a clear ground.
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                if (pixel.alpha() > 200) {
                    ++drawn;
                    QCOMPARE(pixel.red(), 255);
                }
            }
        }
        QVERIFY(drawn > 20);
    }
};

namespace {
const bool registered = registerTest<AppDelegateTests>();
}

} // namespace quillmere::test

#include "AppDelegateTests.moc"
