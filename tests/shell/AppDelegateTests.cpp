/*
 * Drives the app delegate through launch, mode changes, reopening and termination, and checks what
 * the tray icon, its tooltip, the menu and the windows show. The fixture wires a real model,
 * bridge, window controller and delegate to fake platform services, so a test changes the model or
 * a fake and then looks at the delegate. Tests that need a state from an earlier run write it to
 * the fake store before the model is made. The last tests need no delegate: they check the static
 * helpers that draw the pictures, name the icons and read the panel's colour.
 */
#include "AppDelegate.h"
#include "QmlWindowFactory.h"
#include "QuillmereModelBridge.h"
#include "QuillmereWindowController.h"
#include "ShellTestSupport.h"
#include "StatusMenuController.h"
#include "TrayPanelColors.h"
#include "engine/QuillmerePreferences.h"
#include "platform/qt/QuillmereTheme.h"

#include <QSet>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <functional>

namespace quillmere::test {

namespace {

struct DelegateFixture : ModelFixture {
    DelegateFixture()
        : bridge(*model, fake.trust), windows(factory, &bridge, &theme),
          delegate(*model, windows, &factory, theme) {}
    // As a launch finds it: what the last run stored, and the model made again
    // on it, since the model reads the store when it is made.
    explicit DelegateFixture(const std::function<void(ModelFixture&)>& lastRun)
        : bridge(remadeAfter(lastRun), fake.trust), windows(factory, &bridge, &theme),
          delegate(*model, windows, &factory, theme) {}

    // The order matters: windows takes the addresses of the bridge and the theme, and delegate
    // takes windows, so each must be declared after what it uses.
    QuillmereTheme theme;
    QmlWindowFactory factory;
    QuillmereModelBridge bridge;
    QuillmereWindowController windows;
    AppDelegate delegate;

private:
    // Called from the bridge's initializer, the first one to use the model. The windows and the
    // delegate are built later, so all of them get the new model and none keeps a reference to the
    // replaced one.
    QuillmereModel& remadeAfter(const std::function<void(ModelFixture&)>& lastRun) {
        lastRun(*this);
        model = QuillmereModel::create(services, *permission);
        return *model;
    }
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
        // A launch leaves the main window unmade; only the status item appears.
        QVERIFY(!f.windows.mainWindow());
        QVERIFY(f.delegate.isRefreshTimerActive());
        // The first start chooses the display that is not the main one, and keeps it.
        QCOMPARE(f.model->displays().size(), std::size_t(2));
        QCOMPARE(f.fake.settings.readString(QuillmerePreferences::selectedDisplayIDKey),
                 std::optional<std::string>(leftDisplayID));
    }

    void launchRestoresThePinAndShowsItAtOnce() {
        DelegateFixture f([](ModelFixture& stored) { storePinnedDisplay(stored.fake.settings); });
        f.delegate.applicationDidFinishLaunching();
        QVERIFY(f.model->isGuardRunning());
        QCOMPARE(f.delegate.statusItemSymbol(), "lock.fill");
    }

    // A mode left on, launched before the grant (GNOME's extension still off):
    // the icon, its tooltip, the menu's switches and the window show nothing
    // as guarding, the window says why; once the grant comes, all of them
    // show the mode.
    void aModeWaitingForTheGrantShowsNothingAsGuarding_data() {
        QTest::addColumn<bool>("prevent");
        QTest::newRow("prevent") << true;
        QTest::newRow("pin") << false;
    }
    void aModeWaitingForTheGrantShowsNothingAsGuarding() {
        QFETCH(bool, prevent);
        DelegateFixture f([prevent](ModelFixture& stored) {
            storePinnedDisplay(stored.fake.settings);
            // The pinned display is stored in both rows. With this key true as well, prevention is
            // the mode that counts; with it false, the pin is.
            stored.fake.settings.values[QuillmerePreferences::hidesDockOnAllDisplaysKey] = prevent;
            stored.fake.trust.trusted = false;
            stored.fake.trust.grantKind = platform::TrustGrant::shellExtension;
        });
        f.delegate.applicationDidFinishLaunching();
        // Work posted to the fake queue waits until it is run by hand, here and after the grant
        // below.
        f.fake.queue.runPending();
        // The menu is rebuilt first, so the rows show the present state. A title that is not found
        // reads as off too; the check after the grant, which needs the row to be on, shows that
        // the title exists.
        const auto switchOn = [&](const char* title) {
            f.delegate.statusMenu().rebuild();
            for (const QVariant& row : f.delegate.statusMenu().rows()) {
                const QVariantMap map = row.toMap();
                if (map.value(QStringLiteral("title")).toString() == QLatin1String(title)) {
                    return map.value(QStringLiteral("isOn")).toBool();
                }
            }
            return false;
        };
        const char* modeRow = prevent ? "Prevent Dock Pop-Up" : "Pin Dock";

        QCOMPARE(f.delegate.statusItemSymbol(), "lock.open");
        QCOMPARE(f.delegate.statusItemToolTip(), "Quillmere");
        QVERIFY(!switchOn(modeRow));
        QCOMPARE(f.bridge.mode(), "off");
        const QString why = prevent ? f.bridge.hideDescriptionText() : f.bridge.pinNotice();
        QVERIFY2(why.contains(QStringLiteral("extension")), qPrintable(why));
        QCOMPARE(prevent ? f.bridge.hideStatusText() : f.bridge.lockStatusText(), "Stopped");

        // The display notice and the queue run follow the new trust value, and only then are the
        // icon, menu and bridge expected to show the mode.
        f.fake.trust.trusted = true;
        f.fake.displays.notify();
        f.fake.queue.runPending();
        QCOMPARE(f.delegate.statusItemSymbol(), "lock.fill");
        QVERIFY(switchOn(modeRow));
        QCOMPARE(f.bridge.mode(), prevent ? "preventPopUp" : "pin");
        QCOMPARE(prevent ? f.bridge.hideStatusText() : f.bridge.lockStatusText(),
                 prevent ? "Enabled" : "Pinned");
        QVERIFY(f.delegate.statusItemToolTip() != "Quillmere");
    }

    void theIconFollowsTheGuardAtOnce() {
        DelegateFixture f;
        f.delegate.applicationDidFinishLaunching();
        QCOMPARE(f.delegate.statusItemSymbol(), "lock.open");
        // The launch has already chosen a display, so there is one to lock. The queue is not run
        // between the toggle and the check: the icon has to change within the call.
        f.model->toggleSelectedDisplayLock();
        QCOMPARE(f.delegate.statusItemSymbol(), "lock.fill");
        f.model->toggleSelectedDisplayLock();
        QCOMPARE(f.delegate.statusItemSymbol(), "lock.open");
    }

    // Qt's tray icon is made only while no other item of Quillmere's shows,
    // and follows that item coming and going.
    void theTrayIconStandsInOnlyWhileNoOtherItemShows() {
        DelegateFixture f;
        f.delegate.setTrayIconShown(false);
        f.delegate.applicationDidFinishLaunching();
        QVERIFY(!f.delegate.statusItem());
        // The symbol is kept up to date without a tray icon, since the other item shows it too.
        QCOMPARE(f.delegate.statusItemSymbol(), "lock.open");
        f.delegate.setTrayIconShown(true);
        QVERIFY(f.delegate.statusItem());
        QVERIFY(!f.delegate.statusItem()->icon().isNull());
        QCOMPARE(f.delegate.statusItem()->toolTip(), f.delegate.statusItemToolTip());
        f.delegate.setTrayIconShown(false);
        QVERIFY(!f.delegate.statusItem());
    }

    // The other item learns of each new symbol or tooltip once.
    void symbolAndToolTipChangesAreAnnouncedOnce() {
        DelegateFixture f;
        f.delegate.setTrayIconShown(false);
        // The spy is in place before the launch, so the first symbol and tooltip count as one
        // announcement.
        QSignalSpy changed(&f.delegate, &AppDelegate::statusItemChanged);
        f.delegate.applicationDidFinishLaunching();
        QCOMPARE(changed.count(), 1);
        // Nothing has changed since the launch, so this update must stay silent.
        f.delegate.updateStatusItemIcon();
        QCOMPARE(changed.count(), 1);
        const QString before = f.delegate.statusItemToolTip();
        f.model->toggleSelectedDisplayLock();
        // The toggle changes both symbol and tooltip, yet adds a single signal: 1 becomes 2.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(f.delegate.statusItemSymbol(), "lock.fill");
        QVERIFY(f.delegate.statusItemToolTip() != before);
    }

    void languageChangesRebuildTheClosedMenu() {
        DelegateFixture f;
        f.delegate.applicationDidFinishLaunching();
        // Made after the launch, so the spy counts only the rebuild that the language change
        // causes.
        QSignalSpy rebuilt(&f.delegate.statusMenu(), &StatusMenuController::rowsChanged);
        f.model->setAppLanguage(QuillmereLanguage::chinese);
        QCOMPARE(rebuilt.count(), 1);
        // The last entry is the one that quits, and its title must already be in the new language.
        QCOMPARE(QString::fromStdString(f.delegate.statusMenu().entries().back().title), "退出");
        QVERIFY(!f.delegate.statusMenu().isOpen());
    }

    // On Wayland Qt's pointer is stale away from the app's own windows: the
    // display list's screen wins.
    void thePointersDisplayIsTheOneTheDisplayListNames() {
        DelegateFixture f;
        f.model->refreshDisplays();
        for (const auto& [index, id] :
             {std::pair(0, leftDisplayID), std::pair(1, rightDisplayID)}) {
            // The two screens stand in the same order as the ids: index 0 is the left display,
            // index 1 the right one.
            f.fake.displays.setScreenUnderPointer(twoScreens()[index]);
            QVERIFY(f.delegate.displayUnderPointer(f.fake.displays) ==
                    std::optional<std::string>(id));
        }
    }

    void reopenShowsTheMainWindowOnce() {
        DelegateFixture f;
        f.delegate.applicationDidFinishLaunching();
        f.delegate.applicationShouldHandleReopen();
        QQuickWindow* window = f.windows.mainWindow();
        QVERIFY(window && window->isVisible());
        f.delegate.applicationShouldHandleReopen();
        // The same pointer means the window was shown again, not made a second time.
        QCOMPARE(f.windows.mainWindow(), window);
    }

    void terminationStopsTheTimerAndTheSubscription() {
        DelegateFixture f;
        f.delegate.applicationDidFinishLaunching();
        f.delegate.applicationWillTerminate();
        QVERIFY(!f.delegate.isRefreshTimerActive());
        // The model outlives the termination and still changes its language, but the menu must no
        // longer hear of it.
        QSignalSpy rebuilt(&f.delegate.statusMenu(), &StatusMenuController::rowsChanged);
        f.model->setAppLanguage(QuillmereLanguage::chinese);
        QCOMPARE(rebuilt.count(), 0);
    }

    // Qt caches what an icon draws under the icon's own key: a guard that
    // goes on and off (a pinned display unplugged and back) shows the same
    // two icons again, not new ones that pile up in that cache.
    void theGuardGoingOnAndOffShowsTheSameTwoPictures() {
        DelegateFixture f;
        f.delegate.applicationDidFinishLaunching();
        QVERIFY(f.delegate.statusItem());
        QSet<qint64> inTray;
        QSet<qint64> forOtherItems;
        // Six toggles are three rounds of on and off. Icons made anew each time would leave six
        // keys in each set; reused ones leave two.
        for (int change = 0; change < 6; ++change) {
            f.model->toggleSelectedDisplayLock();
            inTray.insert(f.delegate.statusItem()->icon().cacheKey());
            const auto other =
                f.delegate.statusItemPicture(f.delegate.statusItemSymbol(), std::nullopt);
            QVERIFY(other);
            forOtherItems.insert(other->cacheKey());
        }
        QCOMPARE(inTray.size(), 2);
        QCOMPARE(forOtherItems.size(), 2);
    }

    void trayPicturesExistForTheTwoLocks() {
        QVERIFY(AppDelegate::statusBarImage("lock.fill", std::nullopt).has_value());
        QVERIFY(AppDelegate::statusBarImage("lock.open", QColor(Qt::white)).has_value());
        // An unknown symbol gives no picture at all, not an empty icon.
        QVERIFY(!AppDelegate::statusBarImage("no.such.symbol", std::nullopt).has_value());
        const QImage picture = AppDelegate::statusBarImage("lock.open", QColor(Qt::white))
                                   ->pixmap(QSize(22, 22))
                                   .toImage();
        // Drawn, in white, on a clear ground.
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                // Fainter pixels, such as the smoothed edges of the shape, are left out, so that
                // only solid ink is held to full white.
                if (pixel.alpha() > 200) {
                    ++drawn;
                    QCOMPARE(pixel.red(), 255);
                }
            }
        }
        // A low bar against an empty picture: 22 by 22 makes 484 pixels.
        QVERIFY(drawn > 20);
    }

    // In the panel's colour where it names one; without, white on a dark halo,
    // so that light and dark panels both show it.
    void trayPicturesTakeThePanelsColour_data() {
        QTest::addColumn<QColor>("panel");
        QTest::addColumn<bool>("light");
        QTest::addColumn<bool>("dark");
        // The colour is the panel's ink, not its ground. QColor's lightness is the mean of the
        // largest and smallest channel: 0x2e3436 gives (54 + 46) / 2 = 50, which is dark, and
        // 0xeeeeec gives 237, which is light. The invalid colour in the last row is passed on as
        // nullopt and must give both.
        QTest::newRow("light panel, dark ink") << QColor(0x2e, 0x34, 0x36) << false << true;
        QTest::newRow("dark panel, light ink") << QColor(0xee, 0xee, 0xec) << true << false;
        QTest::newRow("no colour named") << QColor() << true << true;
    }

    void trayPicturesTakeThePanelsColour() {
        QFETCH(QColor, panel);
        QFETCH(bool, light);
        QFETCH(bool, dark);
        const auto icon = AppDelegate::statusBarImage(
            "lock.fill", panel.isValid() ? std::optional<QColor>(panel) : std::nullopt);
        QVERIFY(icon);
        const QImage picture = icon->pixmap(QSize(22, 22)).toImage();
        bool sawLight = false;
        bool sawDark = false;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                if (pixel.alpha() > 140) {
                    (pixel.lightness() > 128 ? sawLight : sawDark) = true;
                }
            }
        }
        QCOMPARE(sawLight, light);
        QCOMPARE(sawDark, dark);
    }

    void readsTheTraysForegroundColour_data() {
        QTest::addColumn<QList<qulonglong>>("values");
        QTest::addColumn<QColor>("expected");
        // Three channels and these nine zeros make the twelve values of a complete list; the row
        // with three values alone must be refused.
        const QList<qulonglong> rest(9, 0);
        QTest::newRow("white") << (QList<qulonglong>{0xffff, 0xffff, 0xffff} + rest)
                               << QColor(Qt::white);
        // Channels are 16 bits wide and come down to 8: 0x2e2e becomes 0x2e. The largest valid
        // value is 0xffff, so 0x10000 in the last row is one too many.
        QTest::newRow("grey") << (QList<qulonglong>{0x2e2e, 0x3434, 0x3636} + rest)
                              << QColor(0x2e, 0x34, 0x36);
        QTest::newRow("too short") << QList<qulonglong>{0xffff, 0xffff, 0xffff} << QColor();
        QTest::newRow("out of range") << (QList<qulonglong>{0x10000, 0, 0} + rest) << QColor();
    }

    void readsTheTraysForegroundColour() {
        QFETCH(QList<qulonglong>, values);
        QFETCH(QColor, expected);
        std::vector<unsigned long> longs(values.begin(), values.end());
        const auto color = TrayPanelColors::parseForeground(longs.data(), longs.size());
        // An invalid QColor has black as its rgb, so a refused list and real black look alike
        // here; the has_value check after it tells them apart.
        QCOMPARE(color.value_or(QColor()).rgb(),
                 expected.isValid() ? expected.rgb() : QColor().rgb());
        QCOMPARE(color.has_value(), expected.isValid());
    }

    void namesASymbolicIconForEachLock() {
        QCOMPARE(AppDelegate::symbolicIconName("lock.fill"),
                 QStringLiteral("quillmere-locked-symbolic"));
        QCOMPARE(AppDelegate::symbolicIconName("lock.open"),
                 QStringLiteral("quillmere-unlocked-symbolic"));
    }
};

namespace {
// The initializer runs with the program's other globals, so the class is registered without being
// named anywhere else.
const bool registered = registerTest<AppDelegateTests>();
}

} // namespace quillmere::test

#include "AppDelegateTests.moc"
