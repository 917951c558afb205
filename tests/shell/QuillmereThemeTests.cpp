#include "ShellTestSupport.h"
#include "platform/qt/QuillmereTheme.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

namespace quillmere::test {

class QuillmereThemeTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void followsTheApplicationPalette() {
        const QPalette original = QGuiApplication::palette();
        QuillmereTheme theme;
        QSignalSpy changed(&theme, &QuillmereTheme::changed);
        QPalette dark = original;
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
        dark.setColor(QPalette::Highlight, QColor(10, 132, 255));
        QGuiApplication::setPalette(dark);
        QTRY_VERIFY(changed.count() > 0);
        QVERIFY(theme.dark());
        QCOMPARE(theme.accent(), QColor(10, 132, 255));
        QPalette light = dark;
        light.setColor(QPalette::Window, QColor(240, 240, 240));
        light.setColor(QPalette::WindowText, QColor(20, 20, 20));
        QGuiApplication::setPalette(light);
        QTRY_VERIFY(!theme.dark());
        QGuiApplication::setPalette(original);
    }
};

namespace {
const bool registered = registerTest<QuillmereThemeTests>();
}

} // namespace quillmere::test

#include "QuillmereThemeTests.moc"
