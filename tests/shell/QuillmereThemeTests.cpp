/*
 * Checks how the theme chooses dark or light and an accent from two sources, the desktop portal
 * and the application palette, and how it derives accent shades that stay readable. Parser tests
 * hand raw variants to static functions and look at the optional that comes back. Theme tests call
 * settingChanged on a portal object built on an unconnected bus name, so the values come from the
 * test and not from the desktop. Portal changes are checked at once, palette changes by waiting on
 * the event loop.
 */
#include "ShellTestSupport.h"
#include "platform/qt/PortalAppearance.h"
#include "platform/qt/QuillmereTheme.h"
#include "platform/qt/QuillmereThemeColors.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

namespace quillmere::test {

namespace {

using Scheme = PortalAppearance::Scheme;

const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");

// settingChanged takes its value boxed in a D-Bus variant, so both announcing helpers go through
// here.
QDBusVariant wrapped(const QVariant& value) {
    return QDBusVariant(value);
}

// The argument stays an unsigned int inside the variant. That matters, because parseScheme refuses
// a signed 1.
void announceScheme(PortalAppearance& portal, uint value) {
    portal.settingChanged(appearanceGroup, QStringLiteral("color-scheme"),
                          wrapped(QVariant::fromValue(value)));
}

// Sends the three channels as a list of doubles from 0 to 1. Values outside that range, such as -1
// three times, withdraw the accent.
void announceAccent(PortalAppearance& portal, double r, double g, double b) {
    portal.settingChanged(appearanceGroup, QStringLiteral("accent-color"),
                          wrapped(QVariantList{QVariant(r), QVariant(g), QVariant(b)}));
}

// Starts from the current palette and replaces three roles. Window and text move together, 30
// against 235 for dark and 240 against 20 for light, so the two never contradict each other about
// the scheme.
QPalette paletteOf(bool dark, QColor highlight) {
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, dark ? QColor(30, 30, 30) : QColor(240, 240, 240));
    palette.setColor(QPalette::WindowText, dark ? QColor(235, 235, 235) : QColor(20, 20, 20));
    palette.setColor(QPalette::Highlight, highlight);
    return palette;
}

} // namespace

class QuillmereThemeTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this after each test function and data row, also after a failure, so a palette
    // set by one test cannot decide the outcome of the next.
    void cleanup() { QGuiApplication::setPalette(QPalette()); }

    void followsTheApplicationPalette() {
        const QPalette original = QGuiApplication::palette();
        // Built without a portal, so the palette alone decides.
        QuillmereTheme theme;
        QSignalSpy changed(&theme, &QuillmereTheme::changed);
        QPalette dark = original;
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
        dark.setColor(QPalette::Highlight, QColor(10, 132, 255));
        QGuiApplication::setPalette(dark);
        // The palette change reaches the theme through the event loop, possibly in more than one
        // signal, hence the wait and the open count.
        QTRY_VERIFY(changed.count() > 0);
        QVERIFY(theme.dark());
        QCOMPARE(theme.accent(), QColor(10, 132, 255));
        // Copied from the dark palette, so the highlight stays and only the scheme differs.
        QPalette light = dark;
        light.setColor(QPalette::Window, QColor(240, 240, 240));
        light.setColor(QPalette::WindowText, QColor(20, 20, 20));
        QGuiApplication::setPalette(light);
        QTRY_VERIFY(!theme.dark());
        QGuiApplication::setPalette(original);
    }

    void readsThePortalsSchemeValues_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("expected"); // -1: no value
        QTest::newRow("no preference") << QVariant::fromValue(0u) << int(Scheme::noPreference);
        QTest::newRow("dark") << QVariant::fromValue(1u) << int(Scheme::dark);
        QTest::newRow("light") << QVariant::fromValue(2u) << int(Scheme::light);
        QTest::newRow("unknown number") << QVariant::fromValue(3u) << -1;
        // The number is right but the type is not: only unsigned values count.
        QTest::newRow("signed") << QVariant::fromValue(1) << -1;
        QTest::newRow("text") << QVariant(QStringLiteral("dark")) << -1;
        QTest::newRow("inside a variant")
            << QVariant::fromValue(QDBusVariant(QVariant::fromValue(1u))) << int(Scheme::dark);
        QTest::newRow("empty") << QVariant() << -1;
    }

    void readsThePortalsSchemeValues() {
        QFETCH(QVariant, value);
        QFETCH(int, expected);
        const auto scheme = PortalAppearance::parseScheme(value);
        // Folds the optional into one int, so rows with and without a value share this comparison.
        QCOMPARE(scheme ? int(*scheme) : -1, expected);
    }

    void readsThePortalsAccentValues_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QColor>("expected"); // invalid: no value
        const auto triple = [](QVariant r, QVariant g, QVariant b) {
            return QVariant(QVariantList{r, g, b});
        };
        QTest::newRow("blue") << triple(0.208, 0.518, 0.894)
                              << QColor::fromRgbF(0.208f, 0.518f, 0.894f);
        // All zeros lie within the range, so black is a real accent and must not be taken for an
        // unset one.
        QTest::newRow("black") << triple(0.0, 0.0, 0.0) << QColor(Qt::black);
        QTest::newRow("unset (out of range)") << triple(-1.0, -1.0, -1.0) << QColor();
        QTest::newRow("above one") << triple(0.5, 1.5, 0.5) << QColor();
        // NaN compares false with both bounds, so a test for "below 0 or above 1" alone would let
        // it through.
        QTest::newRow("not a number") << triple(qQNaN(), 0.5, 0.5) << QColor();
        // 0, 1, 0 would be in range, but the channels have to be doubles.
        QTest::newRow("integers") << triple(0, 1, 0) << QColor();
        QTest::newRow("two values")
            << QVariant(QVariantList{QVariant(0.5), QVariant(0.5)}) << QColor();
        QTest::newRow("text") << QVariant(QStringLiteral("#3584e4")) << QColor();
    }

    void readsThePortalsAccentValues() {
        QFETCH(QVariant, value);
        QFETCH(QColor, expected);
        const auto accent = PortalAppearance::parseAccent(value);
        // An invalid QColor is not equal to black, so "no value" and a black accent stay apart
        // here.
        QCOMPARE(accent.value_or(QColor()), expected);
    }

    // The portal's word counts over the palette's; without one the palette decides.
    void followsThePortalOverThePalette() {
        // A light palette first, so that the portal's dark is a visible change.
        QGuiApplication::setPalette(paletteOf(false, QColor(48, 140, 198)));
        PortalAppearance portal(QDBusConnection(QStringLiteral("none")));
        QuillmereTheme theme(&portal);
        QVERIFY(!theme.dark());
        QCOMPARE(theme.accent(), QColor(48, 140, 198));

        QSignalSpy changed(&theme, &QuillmereTheme::changed);
        announceScheme(portal, 1);
        QCOMPARE(changed.count(), 1);
        QVERIFY(theme.dark());
        announceAccent(portal, 0.2, 0.6, 0.3);
        QCOMPARE(theme.accent(), QColor::fromRgbF(0.2f, 0.6f, 0.3f));

        // Another group, or the same value again, changes nothing.
        portal.settingChanged(QStringLiteral("org.gnome.desktop.interface"),
                              QStringLiteral("color-scheme"), wrapped(QVariant::fromValue(2u)));
        announceScheme(portal, 1);
        // One signal for the scheme and one for the accent; the two calls just above added none.
        QCOMPARE(changed.count(), 2);
        QVERIFY(theme.dark());

        // 0 means no preference, which hands the decision back to the palette: still light here,
        // then dark once the palette below has arrived.
        announceScheme(portal, 0);
        QVERIFY(!theme.dark());
        QGuiApplication::setPalette(paletteOf(true, QColor(48, 140, 198)));
        QTRY_VERIFY(theme.dark());
        // Out of range, so the portal's accent is dropped and the palette's highlight counts
        // again.
        announceAccent(portal, -1, -1, -1);
        QCOMPARE(theme.accent(), QColor(48, 140, 198));
    }

    void measuresContrastAsWcagDoes_data() {
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::addColumn<double>("ratio");
        // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance: 1.05 / 0.05 = 21
        // here, the largest possible, and 1 for equal colours.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << QColor(0x33, 0x91, 0xcd) << QColor(0x33, 0x91, 0xcd) << 1.0;
        QTest::newRow("#777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
        QTest::newRow("#007aff on white") << QColor(0x00, 0x7a, 0xff) << QColor(Qt::white) << 4.02;
        QTest::newRow("order does not matter")
            << QColor(Qt::white) << QColor(0x00, 0x7a, 0xff) << 4.02;
    }

    void measuresContrastAsWcagDoes() {
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        QFETCH(double, ratio);
        // The expected ratios are rounded to two decimals, so the comparison allows 0.01.
        QVERIFY2(qAbs(QuillmereThemeColors::contrastRatio(first, second) - ratio) < 0.01,
                 qPrintable(QString::number(QuillmereThemeColors::contrastRatio(first, second))));
    }

    // Whatever accent the desktop picks, white text on the fill and accent
    // text on the scheme's surfaces stay readable.
    void derivesReadableAccents_data() {
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<bool>("dark");
        // Six accents in both schemes make twelve rows. White and yellow are too light to carry
        // white text; black and navy are too dark to be read on a dark surface.
        for (const bool dark : {false, true}) {
            for (const auto& [name, color] :
                 {std::pair{"GNOME blue", QColor(0x35, 0x84, 0xe4)},
                  std::pair{"yellow", QColor(0xf6, 0xd3, 0x2d)},
                  std::pair{"white", QColor(Qt::white)}, std::pair{"black", QColor(Qt::black)},
                  std::pair{"navy", QColor(0x10, 0x20, 0x60)},
                  std::pair{"Qt's default", QColor(0x30, 0x8c, 0xc6)}}) {
                QTest::addRow("%s, %s", name, dark ? "dark" : "light") << color << dark;
            }
        }
    }

    void derivesReadableAccents() {
        QFETCH(QColor, accent);
        QFETCH(bool, dark);
        PortalAppearance portal(QDBusConnection(QStringLiteral("none")));
        QuillmereTheme theme(&portal);
        announceScheme(portal, dark ? 1 : 2);
        announceAccent(portal, accent.redF(), accent.greenF(), accent.blueF());
        // The accent itself is passed on unchanged; only the fill and the text colour are adapted.
        QCOMPARE(theme.accent(), accent);
        QVERIFY(QuillmereThemeColors::contrastRatio(theme.accentFill(), Qt::white) >= 4.5);
        QVERIFY(QuillmereThemeColors::contrastRatio(theme.accentText(),
                                                    QuillmereTheme::textSurface(dark)) >= 4.5);
        // Only as far as needed: an accent that reads already stays as it is.
        if (QuillmereThemeColors::contrastRatio(accent, Qt::white) >= 5.0) {
            // Demanded from 5.0 up and not from 4.5, so an accent between the two may be shifted
            // without failing. Black, at 21, has to come back as it was.
            QCOMPARE(theme.accentFill(), accent);
        }
    }
};

namespace {
// registerTest returns true only so that the call can initialize a constant.
const bool registered = registerTest<QuillmereThemeTests>();
}

} // namespace quillmere::test

#include "QuillmereThemeTests.moc"
