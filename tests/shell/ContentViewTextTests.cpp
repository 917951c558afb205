/*
 * Checks the wording shown for the pin, the pop-up prevention and the displays, in English and in
 * Chinese. The functions under test are handed a callable that picks one of two texts, so a case
 * chooses its language without any application setting. Where a state has several texts, the table
 * row lists them in the order in which the test body collects them, and the two lists are compared
 * as a whole. The display cases build snapshots from a frame and a main flag, and expect a label
 * that follows from where the display lies relative to the main one.
 */
#include "PlatformTexts.h"
#include "ShellTestSupport.h"
#include "main_window/ContentViewText.h"

#include <QTest>

namespace quillmere::test {

namespace {

// The flag is captured by value, so the callable can outlive this call, and it returns its own
// string, so the result does not depend on the two views staying valid.
ContentViewText::Localize language(bool chinese) {
    return [chinese](std::string_view english, std::string_view zh) {
        return std::string(chinese ? zh : english);
    };
}

// Fields other than the frame and the main flag keep their defaults.
DisplaySnapshot display(Rect frame, bool isMain = false) {
    DisplaySnapshot snapshot;
    snapshot.frame = frame;
    snapshot.isMain = isMain;
    return snapshot;
}

} // namespace

class ContentViewTextTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One flag stands for both the pin and the pop-up prevention, so the rows cover both off and
    // both on, but no mix of the two.
    void stateTexts_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<QStringList>("expected"); // lock status, lock button, hide status,
                                                   // hide button, hide description
        QTest::newRow("inactive, English")
            << false << false
            << QStringList{"Not Pinned", "Pin Dock", "Off", "Prevent Dock Pop-Up",
                           "Prevents screen edges from bringing up the Dock"};
        QTest::newRow("active, English")
            << true << false
            << QStringList{"Pinned", "Unpin Dock", "Enabled", "Allow Dock Pop-Up",
                           "If the Dock still shows, turn on its automatic hiding in its own "
                           "settings"};
        QTest::newRow("inactive, Chinese")
            << false << true
            << QStringList{"未固定", "固定 Dock", "未启用", "防止 Dock 弹出",
                           "阻止屏幕边缘触发 Dock 弹出"};
        QTest::newRow("active, Chinese")
            << true << true
            << QStringList{"已固定", "解除固定 Dock", "已启用", "允许 Dock 弹出",
                           "如果仍能看到 Dock，请在它自己的设置中开启自动隐藏。"};
    }
    void stateTexts() {
        QFETCH(bool, active);
        QFETCH(bool, chinese);
        QFETCH(QStringList, expected);
        const auto t = language(chinese);
        using namespace ContentViewText;
        // With no dock found, the general hint.
        const QStringList texts{QString::fromStdString(lockStatusText(active, PinWait::none, t)),
                                QString::fromStdString(lockButtonTitle(active, t)),
                                QString::fromStdString(hideStatusText(active, t)),
                                QString::fromStdString(hideButtonTitle(active, t)),
                                QString::fromStdString(hideDescriptionText(
                                    active, PlatformTexts::dockHidingHint(std::nullopt), t))};
        // For lists, QCOMPARE reports the first index that differs, which leads straight to the
        // text at that place in the column's order.
        QCOMPARE(texts, expected);
    }

    // A pin that waits says what for, by the display's name, in the window,
    // the tray's tooltip and the menu's header.
    void waitingPinTexts_data() {
        // The wait travels through the table as an int and is cast back in the test body, so the
        // enum needs no meta-type declaration for the sake of a column.
        QTest::addColumn<int>("wait");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<QStringList>("expected"); // pill, notice, tooltip, menu header
        const int forDisplay = int(PinWait::forPinnedDisplay);
        const int forSecond = int(PinWait::forSecondDisplay);
        QTest::newRow("pinned display gone")
            << forDisplay << "DELL U2720Q" << false
            << QStringList{"Waiting",
                           "Waiting for “DELL U2720Q”: the Dock is pinned to it again when it is "
                           "connected",
                           "Quillmere: waiting for “DELL U2720Q”", "Waiting for “DELL U2720Q”"};
        QTest::newRow("pinned display gone, Chinese")
            << forDisplay << "DELL U2720Q" << true
            << QStringList{"等待中", "正在等待“DELL U2720Q”：它重新连接后，Dock 将再次固定到它。",
                           "Quillmere：正在等待“DELL U2720Q”", "正在等待“DELL U2720Q”"};
        // With an empty name the texts must fall back to "the pinned display", without leaving a
        // pair of empty quotation marks.
        QTest::newRow("a display never seen in this run")
            << forDisplay << "" << false
            << QStringList{"Waiting",
                           "Waiting for the pinned display: the Dock is pinned to it again when "
                           "it is connected",
                           "Quillmere: waiting for the pinned display",
                           "Waiting for the pinned display"};
        // The name is known here but must appear in none of the four texts, since the wait is for
        // some other display. The menu header stays the one shown when there is no wait.
        QTest::newRow("one display")
            << forSecond << "Built-in" << false
            << QStringList{"Waiting",
                           "Only one display is connected: nothing is blocked until another "
                           "display is connected",
                           "Quillmere: waiting for a second display", "Choose Display"};
        QTest::newRow("one display, Chinese")
            << forSecond << "Built-in" << true
            << QStringList{"等待中", "只连接了一个显示器：连接另一个显示器之前，不会阻挡任何边缘。",
                           "Quillmere：正在等待第二个显示器", "选择显示器"};
        // An empty notice means there is nothing to tell, and the tooltip shrinks to the bare
        // application name.
        QTest::newRow("nothing to wait for")
            << int(PinWait::none) << "Built-in" << false
            << QStringList{"Not Pinned", "", "Quillmere", "Choose Display"};
    }
    void waitingPinTexts() {
        QFETCH(int, wait);
        QFETCH(QString, name);
        QFETCH(bool, chinese);
        QFETCH(QStringList, expected);
        const auto t = language(chinese);
        const auto pin = static_cast<PinWait>(wait);
        const std::string display = name.toStdString();
        using namespace ContentViewText;
        // The pin is passed as not active and the prevention as off, so the wait alone turns "Not
        // Pinned" into "Waiting" and picks the tooltip.
        const QStringList texts{QString::fromStdString(lockStatusText(false, pin, t)),
                                QString::fromStdString(pinNotice(pin, display, t)),
                                QString::fromStdString(trayToolTip(false, false, pin, display, t)),
                                QString::fromStdString(displaySectionTitle(pin, display, t))};
        QCOMPARE(texts, expected);
        // A waiting pin is still a pin the user can take off, so the title is asked for as active
        // whenever there is a wait: "Unpin Dock" for both kinds of wait, "Pin Dock" for none. The
        // expected text is worked out here because the table has no column for it.
        QCOMPARE(QString::fromStdString(lockButtonTitle(pin != PinWait::none, t)),
                 pin == PinWait::none ? QString::fromStdString(t("Pin Dock", "固定 Dock"))
                                      : QString::fromStdString(t("Unpin Dock", "解除固定 Dock")));
    }

    void trayToolTipsOfTheModes() {
        const auto t = language(false);
        using ContentViewText::trayToolTip;
        // The first flag is the pin and the second the pop-up prevention. Only the pin's tooltip
        // names the display; the prevention's leaves "Left" out although it is given.
        QCOMPARE(trayToolTip(true, false, PinWait::none, "Left", t),
                 "Quillmere: Dock pinned to “Left”");
        QCOMPARE(trayToolTip(false, true, PinWait::none, "Left", t),
                 "Quillmere: Dock pop-up prevented");
        QCOMPARE(trayToolTip(true, false, PinWait::none, "Left", language(true)),
                 "Quillmere：Dock 已固定到“Left”");
    }

    void displayRoleLabel_data() {
        QTest::addColumn<bool>("isMain");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<bool>("hasMain");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        // The main display is 1920x1080 at the origin, centre (960, 540).
        const QRectF main(0, 0, 1920, 1080);
        QTest::newRow("main") << true << main << true << "Main Display"
                              << "主显示器";
        // The frame is the same as in the "right" row. Only the missing main display differs, and
        // without one there is nothing to take a direction from.
        QTest::newRow("no main display")
            << false << QRectF(1920, 0, 1920, 1080) << false << "External Display"
            << "外接显示器";
        // The centre is (2880, 540), which is 1920 to the right of the main display's centre and
        // level with it.
        QTest::newRow("right") << false << QRectF(1920, 0, 1920, 1080) << true << "Right Display"
                               << "右侧显示器";
        QTest::newRow("left") << false << QRectF(-1920, 0, 1920, 1080) << true << "Left Display"
                              << "左侧显示器";
        // Desktop space: y grows upwards.
        QTest::newRow("above") << false << QRectF(0, 1080, 1920, 1080) << true << "Upper Display"
                               << "上方显示器";
        // The centre is (960, -540), so it lies 1080 under the main display's centre; with y
        // growing downwards this would be the upper one.
        QTest::newRow("below") << false << QRectF(0, -1080, 1920, 1080) << true << "Lower Display"
                               << "下方显示器";
        // The centre is (1960, 1540), exactly 1000 to the right and 1000 up. On such a tie the
        // horizontal direction wins.
        QTest::newRow("diagonal counts as beside")
            << false << QRectF(1000, 1000, 1920, 1080) << true << "Right Display"
            << "右侧显示器";
        // The offset is zero both ways, so there is no direction to name, and the tie rule of the
        // row above must not turn this into a right display.
        QTest::newRow("same centre") << false << main << true << "External Display"
                                     << "外接显示器";
    }
    void displayRoleLabel() {
        QFETCH(bool, isMain);
        QFETCH(QRectF, frame);
        QFETCH(bool, hasMain);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        const DisplaySnapshot subject =
            display({frame.x(), frame.y(), frame.width(), frame.height()}, isMain);
        // The first display is the point of reference, but it is flagged as main only if the row
        // says so.
        std::vector<DisplaySnapshot> displays{display({0, 0, 1920, 1080}, hasMain), subject};
        // The "main" row sets hasMain too, which would put two main displays in the list, so only
        // the subject is kept.
        if (isMain) {
            displays = {subject};
        }
        QCOMPARE(QString::fromStdString(
                     ContentViewText::displayRoleLabel(subject, displays, language(false))),
                 english);
        QCOMPARE(QString::fromStdString(
                     ContentViewText::displayRoleLabel(subject, displays, language(true))),
                 chinese);
    }

    // A display the list alone names is counted from one.
    void fallbackDisplayLabel_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("0") << 0 << "Display 1"
                           << "显示器 1";
        QTest::newRow("1") << 1 << "Display 2"
                           << "显示器 2";
        QTest::newRow("2") << 2 << "Display 3"
                           << "显示器 3";
        QTest::newRow("10") << 10 << "Display 11"
                            << "显示器 11";
    }
    void fallbackDisplayLabel() {
        QFETCH(int, position);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        // The cast relies on the table holding no negative position.
        const auto at = static_cast<std::size_t>(position);
        // No platform name is given, so the label has to come from the position: 0 gives "Display
        // 1" and 10 gives "Display 11".
        QCOMPARE(QString::fromStdString(
                     ContentViewText::fallbackDisplayLabel(at, std::nullopt, language(false))),
                 english);
        QCOMPARE(QString::fromStdString(
                     ContentViewText::fallbackDisplayLabel(at, std::nullopt, language(true))),
                 chinese);
        // A platform that names the position has its name shown instead.
        const TextPair named{"Built-in Display", "内建显示器"};
        // The position still changes from row to row, but the given name must win each time,
        // without a number.
        QCOMPARE(QString::fromStdString(
                     ContentViewText::fallbackDisplayLabel(at, named, language(true))),
                 QString::fromUtf8("内建显示器"));
    }
};

namespace {
// The unnamed namespace lets each test source have a constant of this name without a clash at link
// time.
const bool registered = registerTest<ContentViewTextTests>();
}

} // namespace quillmere::test

#include "ContentViewTextTests.moc"
