#include "ShellTestSupport.h"
#include "main_window/ContentViewText.h"

#include <QTest>

namespace quillmere::test {

namespace {

ContentViewText::Localize language(bool chinese) {
    return [chinese](std::string_view english, std::string_view zh) {
        return std::string(chinese ? zh : english);
    };
}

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
                           "If the Dock is still visible, manually enable “Automatically hide "
                           "and show the Dock”"};
        QTest::newRow("inactive, Chinese")
            << false << true
            << QStringList{"未固定", "固定 Dock", "未启用", "防止 Dock 弹出",
                           "阻止屏幕边缘触发 Dock 弹出"};
        QTest::newRow("active, Chinese")
            << true << true
            << QStringList{"已固定", "解除固定 Dock", "已启用", "允许 Dock 弹出",
                           "如果你还看得到 Dock 栏，需要手动开启“自动隐藏和显示程序坞”"};
    }
    void stateTexts() {
        QFETCH(bool, active);
        QFETCH(bool, chinese);
        QFETCH(QStringList, expected);
        const auto t = language(chinese);
        using namespace ContentViewText;
        const QStringList texts{QString::fromStdString(lockStatusText(active, t)),
                                QString::fromStdString(lockButtonTitle(active, t)),
                                QString::fromStdString(hideStatusText(active, t)),
                                QString::fromStdString(hideButtonTitle(active, t)),
                                QString::fromStdString(hideDescriptionText(active, t))};
        QCOMPARE(texts, expected);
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
        QTest::newRow("no main display")
            << false << QRectF(1920, 0, 1920, 1080) << false << "External Display"
            << "外接显示器";
        QTest::newRow("right") << false << QRectF(1920, 0, 1920, 1080) << true << "Right Display"
                               << "右侧显示器";
        QTest::newRow("left") << false << QRectF(-1920, 0, 1920, 1080) << true << "Left Display"
                              << "左侧显示器";
        // Desktop space: y grows upwards.
        QTest::newRow("above") << false << QRectF(0, 1080, 1920, 1080) << true << "Upper Display"
                               << "上方显示器";
        QTest::newRow("below") << false << QRectF(0, -1080, 1920, 1080) << true << "Lower Display"
                               << "下方显示器";
        QTest::newRow("diagonal counts as beside")
            << false << QRectF(1000, 1000, 1920, 1080) << true << "Right Display"
            << "右侧显示器";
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
        std::vector<DisplaySnapshot> displays{display({0, 0, 1920, 1080}, hasMain), subject};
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

    void fallbackDisplayLabel_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("0") << 0 << "Built-in Display"
                           << "内建显示器";
        QTest::newRow("1") << 1 << "Studio Display"
                           << "Studio 显示器";
        QTest::newRow("2") << 2 << "HDMI Display"
                           << "HDMI 显示器";
        QTest::newRow("3") << 3 << "Display 4"
                           << "显示器 4";
        QTest::newRow("10") << 10 << "Display 11"
                            << "显示器 11";
    }
    void fallbackDisplayLabel() {
        QFETCH(int, position);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        const auto at = static_cast<std::size_t>(position);
        QCOMPARE(QString::fromStdString(ContentViewText::fallbackDisplayLabel(at, language(false))),
                 english);
        QCOMPARE(QString::fromStdString(ContentViewText::fallbackDisplayLabel(at, language(true))),
                 chinese);
    }
};

namespace {
const bool registered = registerTest<ContentViewTextTests>();
}

} // namespace quillmere::test

#include "ContentViewTextTests.moc"
