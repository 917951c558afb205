/*
 * Tests the tray menu without a tray: its rows, what activating them does, and where its popup
 * goes. The rows are a list built from the model; activate() takes an index into it and leaves
 * headers and disabled rows without effect. Switch rows keep the popup open and rebuild the list,
 * while action rows close it before they act. The geometry needs no popup: static functions turn a
 * host's point into an anchor, find a monitor's usable area and place the menu's corner within it.
 */
#include "QmlWindowFactory.h"
#include "QuillmereModelBridge.h"
#include "QuillmereWindowController.h"
#include "ShellTestSupport.h"
#include "StatusMenuController.h"
#include "engine/QuillmerePreferences.h"
#include "platform/qt/QuillmereTheme.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <climits>

namespace quillmere::test {

namespace {

// One line per row: kind, title, symbol, then s(elected), e(nabled), o(n) or "-".
QStringList describe(const StatusMenuController& menu) {
    QStringList lines;
    for (const auto& row : menu.entries()) {
        // Indexed by the numeric value of RowKind, so the order here must stay that of the enum.
        const char* kinds[] = {"switch", "action", "header", "separator"};
        // A separator has no title or symbol worth comparing and is written as a bare "---". Other
        // rows read like "switch|Pin Dock|lock|-e-": not selected, enabled, not on.
        if (row.kind == StatusMenuController::RowKind::separator) {
            lines << QStringLiteral("---");
            continue;
        }
        lines << QStringLiteral("%1|%2|%3|%4%5%6")
                     .arg(QLatin1String(kinds[static_cast<int>(row.kind)]),
                          QString::fromStdString(row.title),
                          QString::fromStdString(row.systemImage), row.isSelected ? "s" : "-",
                          row.isEnabled ? "e" : "-", row.isOn ? "o" : "-");
    }
    return lines;
}

// Finds the first row with exactly this title, in the language the rows were built in and with any
// suffix such as "(Main)". Gives -1 when there is none, which lets a test ask whether a display is
// listed.
int rowIndex(const StatusMenuController& menu, const QString& title) {
    const auto& rows = menu.entries();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (QString::fromStdString(rows[i].title) == title) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Calls back for every event of one type the application delivers.
class EventProbe final : public QObject {
public:
    EventProbe(QEvent::Type type, std::function<void(QObject*)> seen)
        : type_(type), seen_(std::move(seen)) {
        // On the application object the filter sees an event before its receiver does. Qt removes
        // it when the probe is destroyed.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == type_) {
            seen_(watched);
        }
        // The event is passed on, so watching does not alter what happens.
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void(QObject*)> seen_;
};

// The declaration order carries the construction: the windows take the factory, the bridge and the
// theme, and the menu takes the windows, so it is built last and destroyed first.
struct MenuFixture : ModelFixture {
    explicit MenuFixture(std::vector<platform::ScreenDescription> screens = twoScreens())
        : ModelFixture(std::move(screens)), bridge(*model, fake.trust),
          windows(factory, &bridge, &theme), menu(*model, windows, &factory, &theme) {}
    // A failed check returns from the test with the popup still open. Dismissing it here closes it
    // while the model, the factory and the windows still exist.
    ~MenuFixture() { menu.dismiss(); }

    QuillmereTheme theme;
    QmlWindowFactory factory;
    QuillmereModelBridge bridge;
    QuillmereWindowController windows;
    StatusMenuController menu;
};

} // namespace

class StatusMenuControllerTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsInEnglishWithTheMainDisplaySelected() {
        MenuFixture f;
        f.model->refreshDisplays();
        // The first refresh selects the display that is not main, so the selection is moved to
        // show that the mark follows it.
        f.model->selectDisplay(rightDisplayID);
        f.menu.rebuild();
        // Other tests address rows by their index in this list: 0 is the login switch, 2 prevent,
        // 3 pin, and 6 and 7 the two displays. A row added above them shifts those indices.
        QCOMPARE(
            describe(f.menu),
            (QStringList{"switch|Open at Login|power|-e-", "---",
                         "switch|Prevent Dock Pop-Up|eye.slash|-e-", "switch|Pin Dock|lock|-e-",
                         "---", "header|Choose Display||---", "action|Left Monitor|display|-e-",
                         "action|Right Monitor (Main)|display|se-", "---",
                         "action|Open Window|macwindow|-e-", "action|Settings|gearshape|-e-",
                         "action|Quit|rectangle.portrait.and.arrow.right|-e-"}));
    }

    void rowsInChinese() {
        MenuFixture f;
        f.model->setAppLanguage(QuillmereLanguage::chinese);
        f.menu.rebuild();
        // The symbols and the monitors' own names stay as they are in English; just the titles and
        // the main mark are translated.
        QCOMPARE(describe(f.menu),
                 (QStringList{"switch|开机自动运行|power|-e-", "---",
                              "switch|防止 Dock 弹出|eye.slash|-e-", "switch|固定 Dock|lock|-e-",
                              "---", "header|选择显示器||---", "action|Left Monitor|display|se-",
                              "action|Right Monitor （主要）|display|-e-", "---",
                              "action|打开窗口|macwindow|-e-", "action|设置|gearshape|-e-",
                              "action|退出|rectangle.portrait.and.arrow.right|-e-"}));
    }

    void withoutDisplaysOneDisabledRowAndNoPin() {
        MenuFixture f(std::vector<platform::ScreenDescription>{});
        f.menu.menuWillOpen();
        const QStringList rows = describe(f.menu);
        // Takes rows 3 to 7, from the pin switch to the separator after the displays. The disabled
        // row stands at 6, where the first display would be.
        QCOMPARE(rows.mid(3, 5),
                 (QStringList{"switch|Pin Dock|lock|---", "---", "header|Choose Display||---",
                              "action|No displays detected|display.trianglebadge."
                              "exclamationmark|---",
                              "---"}));
        const int pin = rowIndex(f.menu, "Pin Dock");
        // Activation checks the row itself and does not count on the popup to keep a click away:
        // the disabled pin switch starts no guard and creates no tap.
        f.menu.activate(pin);
        f.menu.activate(rowIndex(f.menu, "No displays detected"));
        f.menu.activate(rowIndex(f.menu, "Choose Display"));
        QVERIFY(!f.model->isGuardRunning());
        QCOMPARE(f.fake.taps.createdCount, 0);
    }

    void switchesShowTheGuardItself() {
        MenuFixture f;
        // Stored, but the guard is not running: both off.
        f.model->setHidesDockOnAllDisplays(true);
        f.menu.rebuild();
        QVERIFY(!f.menu.entries()[2].isOn);
        QVERIFY(!f.menu.entries()[3].isOn);
        // The rows are read right afterwards with no call to rebuild(), so activating a switch has
        // to rebuild them.
        f.menu.activate(rowIndex(f.menu, "Prevent Dock Pop-Up"));
        QVERIFY(f.model->isGuardRunning());
        QVERIFY(f.menu.entries()[2].isOn);
        QVERIFY(!f.menu.entries()[3].isOn);
        f.menu.activate(rowIndex(f.menu, "Pin Dock"));
        QVERIFY(f.model->isGuardRunning());
        // Pinning takes the place of prevention: the guard goes on running, but the choice to hide
        // is cleared, so the two switches are not on together.
        QVERIFY(!f.model->hidesDockOnAllDisplays());
        QVERIFY(!f.menu.entries()[2].isOn);
        QVERIFY(f.menu.entries()[3].isOn);
    }

    void switchesStayOpenAndRebuildInPlace() {
        MenuFixture f;
        f.menu.open(QRect(700, 0, 22, 22));
        QVERIFY(f.menu.isOpen());
        QVERIFY(f.menu.window());
        // The spies are created after the menu has opened, so the one rebuild and the one icon
        // request come from the switch.
        QSignalSpy rebuilt(&f.menu, &StatusMenuController::rowsChanged);
        QSignalSpy icon(&f.menu, &StatusMenuController::iconUpdateRequested);
        f.menu.activate(rowIndex(f.menu, "Open at Login"));
        QCOMPARE(f.fake.loginItem.registerCalls, 1);
        QVERIFY(f.menu.isOpen());
        QVERIFY(f.menu.window());
        QCOMPARE(rebuilt.count(), 1);
        QCOMPARE(icon.count(), 1);
        QVERIFY(f.menu.entries()[0].isOn);
    }

    void actionRowsCloseTheMenuFirst() {
        MenuFixture f;
        f.menu.open(QRect(700, 0, 22, 22));
        // Turns null by itself when the window is deleted. The deletion may wait for the event
        // loop, so the last check of this test retries.
        QPointer<QQuickWindow> popup = f.menu.window();
        // Whether the menu was still open when the main window came up.
        std::optional<bool> openWhenShown;
        // The show event arrives while activate() is still running, which is the moment to ask. An
        // empty value means the main window did not come up, and false means the menu had closed
        // before it did. Later shows do not overwrite the first answer.
        EventProbe probe(QEvent::Show, [&](QObject* object) {
            if (object->property("title").toString() == "Quillmere" && !openWhenShown) {
                openWhenShown = f.menu.isOpen();
            }
        });
        QSignalSpy icon(&f.menu, &StatusMenuController::iconUpdateRequested);
        f.menu.activate(rowIndex(f.menu, "Open Window"));
        QCOMPARE(openWhenShown, std::optional<bool>(false));
        QVERIFY(f.windows.mainWindow()->isVisible());
        QCOMPARE(icon.count(), 1);
        QTRY_VERIFY(popup.isNull());
    }

    void displayRowSelectsAndClosesTheMenu() {
        MenuFixture f;
        f.menu.open(QRect(700, 0, 22, 22));
        f.menu.activate(rowIndex(f.menu, "Right Monitor (Main)"));
        QVERIFY(!f.menu.isOpen());
        QCOMPARE(f.model->selectedDisplayID(), std::optional<std::string>(rightDisplayID));
        // The rows are rebuilt although the menu has closed, so the mark has already moved to the
        // right display.
        QVERIFY(f.menu.entries()[7].isSelected);
    }

    void openingRefreshesWhatItShows() {
        MenuFixture f;
        // The menu is opened once before the changes, so the second opening cannot pass just
        // because the rows are built for the first time.
        f.menu.open(QRect(700, 0, 22, 22));
        f.menu.dismiss();
        auto screens = twoScreens();
        screens.push_back(screen({1920, 0, 1920, 1080}, 3, "New Monitor",
                                 "F0E1D2C3-B4A5-4968-8776-655443322110", false));
        // Neither fake announces its change; the new display and the login state can reach the
        // rows through the opening alone.
        f.fake.displays.set(screens);
        f.fake.loginItem.current = platform::LoginItemStatus::enabled;
        QSignalSpy icon(&f.menu, &StatusMenuController::iconUpdateRequested);
        f.menu.open(QRect(700, 0, 22, 22));
        QVERIFY(rowIndex(f.menu, "New Monitor") >= 0);
        QVERIFY(f.menu.entries()[0].isOn);
        QCOMPARE(icon.count(), 1);
    }

    void quitClosesAndAsksToQuit() {
        MenuFixture f;
        f.menu.open(QRect(700, 0, 22, 22));
        // The menu does not end the program itself, it emits a signal. Unlike the other actions,
        // quitting asks for no new icon.
        QSignalSpy quit(&f.menu, &StatusMenuController::quitRequested);
        QSignalSpy icon(&f.menu, &StatusMenuController::iconUpdateRequested);
        f.menu.activate(rowIndex(f.menu, "Quit"));
        QCOMPARE(quit.count(), 1);
        QCOMPARE(icon.count(), 0);
        QVERIFY(!f.menu.isOpen());
    }

    void escapeAndOutsideClicksDismiss() {
        MenuFixture f;
        f.menu.open(QRect(700, 0, 22, 22));
        QTest::keyClick(f.menu.window(), Qt::Key_Escape);
        QVERIFY(!f.menu.isOpen());
        f.menu.open(QRect(700, 0, 22, 22));
        QQuickWindow* popup = f.menu.window();
        // The point lies 40 to the left of the popup, yet the event is sent to it: the popup has
        // to tell by the position that the click fell outside.
        QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-40, 300));
        QVERIFY(!f.menu.isOpen());
    }

    void placement_data() {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QPoint>("expected");
        // A 232 x 400 menu on a 1920 x 1056 area below a 24-point top panel.
        QTest::newRow("below an icon at the top") << QRect(1000, 1, 22, 22) << QPoint(1000, 24);
        // The area ends at 1920 and the menu is 232 wide, so its left edge goes no further than
        // 1920 - 232 = 1688.
        QTest::newRow("kept inside on the right") << QRect(1897, 1, 22, 22) << QPoint(1688, 24);
        // Below the icon the menu would start at 1082 and run past the area's end at 1080. It goes
        // above instead, at 1060 - 400 = 660.
        QTest::newRow("above an icon at the bottom") << QRect(40, 1060, 22, 22) << QPoint(40, 660);
        // The anchor ends at 1, above the area, so the corner is moved down to 24.
        QTest::newRow("never above the area") << QRect(10, 0, 1, 1) << QPoint(10, 24);
    }
    void placement() {
        QFETCH(QRect, anchor);
        QFETCH(QPoint, expected);
        QCOMPARE(StatusMenuController::placement(anchor, QSize(232, 400), QRect(0, 24, 1920, 1056)),
                 expected);
    }

    // A tray host's point, in the window system's pixels, to the menu's
    // corner on the screen that holds it: two 1920 x 1080 screens side by
    // side, the right one at twice the pixels, and a 232 x 400 menu.
    void menuAtAHostsPoint_data() {
        QTest::addColumn<QPoint>("hostPoint");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");
        const QRect below26(0, 26, 1920, 1054);
        const QRect above40(0, 0, 1920, 1040);
        const QRect right(1920, 0, 1920, 1080);
        QTest::newRow("top bar: under the bar, from the point")
            << QPoint(1000, 13) << below26 << QPoint(1000, 26);
        QTest::newRow("top bar, near the right edge: kept on the screen")
            << QPoint(1900, 13) << below26 << QPoint(1688, 26);
        // Above the point the menu would start at 1060 - 400 = 660 and end at 1060, on the panel.
        // It is moved up to end with the area: 1040 - 400 = 640.
        QTest::newRow("bottom panel: above the panel")
            << QPoint(40, 1060) << above40 << QPoint(40, 640);
        QTest::newRow("bottom panel, near the right edge")
            << QPoint(1915, 1060) << above40 << QPoint(1688, 640);
        // The offset within the screen is halved, its origin is not: x becomes 1920 + 1000 / 2 =
        // 2420. For y, 26 / 2 = 13, and the menu starts below the anchor, which is 1 high, at 14.
        QTest::newRow("second screen, its pixels halved")
            << QPoint(1920 + 1000, 26) << right << QPoint(1920 + 500, 14);
        // 3839 and 2159 halve to 1919 and 1079, still on the screen. The menu is kept in at 1920 +
        // 1920 - 232 = 3608 and placed above the anchor at 1079 - 400 = 679.
        QTest::newRow("second screen, its last pixel")
            << QPoint(1920 + 3839, 2159) << right << QPoint(1920 + 1688, 1079 - 400);
        QTest::newRow("off every screen: at the nearest edge")
            << QPoint(-30, 13) << below26 << QPoint(0, 26);
        // Found by fuzz/tray_host: the sums overflowed at the ends of the range.
        QTest::newRow("the largest point a host can send: the far corner")
            << QPoint(INT_MAX, INT_MAX) << right << QPoint(1920 + 1688, 1079 - 400);
        QTest::newRow("the smallest point a host can send: the near corner")
            << QPoint(INT_MIN, INT_MIN) << below26 << QPoint(0, 26);
    }
    void menuAtAHostsPoint() {
        QFETCH(QPoint, hostPoint);
        QFETCH(QRect, available);
        QFETCH(QPoint, expected);
        // The rectangles are in points, followed by the pixels per point. The second screen thus
        // spans 3840 x 2160 pixels from x 1920 on.
        const std::vector<StatusMenuController::ScreenArea> screens{
            {QRect(0, 0, 1920, 1080), 1}, {QRect(1920, 0, 1920, 1080), 2}};
        const QRect anchor = hostPointAnchor(hostPoint, screens);
        // A host gives a point and not an icon's frame, so the anchor is the smallest rectangle
        // that placement() can work from.
        QCOMPARE(anchor.size(), QSize(1, 1));
        QCOMPARE(StatusMenuController::placement(anchor, QSize(232, 400), available), expected);
    }

    // Qt gives each of several screens its whole frame as available; the
    // window manager's work areas per monitor take the top bar off.
    void availableAreaTakesTheMonitorsWorkArea_data() {
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("the monitor with the top bar")
            << QRect(0, 0, 1920, 1080) << qreal(1) << QRect(0, 32, 1920, 1048);
        // The work area comes in pixels: 3840 x 2096 at scale 2 is 1920 x 1048 points, which
        // leaves the 32 points of the panel free.
        QTest::newRow("a scaled monitor with a bottom panel")
            << QRect(1920, 0, 1920, 1080) << qreal(2) << QRect(1920, 0, 1920, 1048);
        // No work area lies on this monitor, so the area passed in comes back whole instead of
        // being cut by a neighbour's.
        QTest::newRow("a monitor none is named for")
            << QRect(0, 1080, 1920, 1080) << qreal(1) << QRect(0, 1080, 1920, 1080);
    }
    void availableAreaTakesTheMonitorsWorkArea() {
        QFETCH(QRect, geometry);
        QFETCH(qreal, scale);
        QFETCH(QRect, expected);
        const std::vector<QRect> workAreas{QRect(0, 32, 1920, 1048),
                                           QRect(1920, 0, 3840, 2160 - 64)};
        // The frame is passed twice, as the monitor's own geometry and as the available area Qt
        // reports for it.
        QCOMPARE(StatusMenuController::availableArea({geometry, scale}, geometry, workAreas),
                 expected);
    }

    // Where the window manager names no work areas, Qt's area stands.
    void availableAreaWithoutWorkAreasIsQts() {
        const QRect available(0, 26, 1920, 1054);
        // The area given is already smaller than the screen by 26 at the top and has to come back
        // unchanged, not widened to the whole screen.
        QCOMPARE(StatusMenuController::availableArea({QRect(0, 0, 1920, 1080), 1}, available, {}),
                 available);
    }
};

namespace {
// Its initialiser registers the class; the value itself is not read.
const bool registered = registerTest<StatusMenuControllerTests>();
}

} // namespace quillmere::test

#include "StatusMenuControllerTests.moc"
