// The QML views against stand-ins for the application's objects: every
// window builds cleanly, each control calls the operation it stands for, and
// every symbol the views name is drawn by the icon font.

#include "GuardEventText.h"
#include "InterfaceFont.h"
#include "QuillmereTextLanguage.h"
#include "ShadowImageProvider.h"
#include "SoftwareRendering.h"
#include "SymbolTable.h"
#include "main_window/ContentViewText.h"
#include "platform/qt/QuillmereTheme.h"
#include "platform/qt/QuillmereThemeColors.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextLayout>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <vector>

// The QML module is linked in statically, so its plugin has to be named here, or the engine may
// not find the module's types.
Q_IMPORT_QML_PLUGIN(QuillmerePlugin)

namespace quillmere {

namespace {

// Searches depth first and returns the first match: the object itself, its QObject children, then
// its visual children, then a window's content. A null root gives null, so calls can be nested to
// look inside a control that may not exist.
QObject* findNamed(QObject* root, const QString& name) {
    if (!root) {
        return nullptr;
    }
    if (root->objectName() == name) {
        return root;
    }
    for (QObject* child : root->children()) {
        if (QObject* found = findNamed(child, name)) {
            return found;
        }
    }
    // Items made by a Repeater or given another parent item need not be QObject children of the
    // place they are shown in, so the visual tree is searched as well.
    if (auto* item = qobject_cast<QQuickItem*>(root)) {
        for (QQuickItem* child : item->childItems()) {
            if (QObject* found = findNamed(child, name)) {
                return found;
            }
        }
    }
    // A window is no item itself. What it shows hangs below its content item.
    if (auto* window = qobject_cast<QQuickWindow*>(root)) {
        return findNamed(window->contentItem(), name);
    }
    return nullptr;
}

// Every text item in the window's tree that a person would see and read:
// shown, not transparent, not a symbol of the icon font, not disabled.
void collectTexts(QQuickItem* item, std::vector<QQuickItem*>& texts) {
    // Hidden or fully transparent items are dropped with everything below them, since neither
    // their children can be seen.
    if (!item || !item->isVisible() || item->opacity() <= 0) {
        return;
    }
    // The text class is private to Qt Quick, so it is recognised by its class name. An item that
    // fails one of these conditions is left out, but its children are still visited below.
    if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty() &&
        item->property("font").value<QFont>().family() != QStringLiteral("Material Icons") &&
        item->isEnabled() && item->width() > 0 && item->height() > 0 &&
        item->objectName() != QStringLiteral("decorativeShadow")) {
        texts.push_back(item);
    }
    for (QQuickItem* child : item->childItems()) {
        collectTexts(child, texts);
    }
}

double effectiveOpacity(const QQuickItem* item) {
    double opacity = 1;
    for (; item; item = item->parentItem()) {
        opacity *= item->opacity();
    }
    return opacity;
}

// WCAG's large text: 18 points, or 14 points bold (at 96 dpi, 24 and 18.66 px).
bool isLarge(const QFont& font) {
    // pixelSize() is -1 for a font set in points, which is then converted: 18 points give 18 * 96
    // / 72 = 24 pixels.
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
    return pixels >= 24 || (pixels >= 18.66 && font.weight() >= QFont::Bold);
}

// The box the glyphs take within the item, by its alignment.
QRectF paintedBox(const QQuickItem* text) {
    // The content can be larger than the item when the text overflows, so the box is held to the
    // item's size.
    const double width = std::min(text->property("contentWidth").toDouble(), text->width());
    const double height = std::min(text->property("contentHeight").toDouble(), text->height());
    const int horizontal = text->property("horizontalAlignment").toInt();
    const int vertical = text->property("verticalAlignment").toInt();
    // A text 80 wide, centred in an item 200 wide, starts at (200 - 80) / 2 = 60. Left alignment,
    // and a value that matches neither flag, gives 0.
    const double x = horizontal & Qt::AlignHCenter ? (text->width() - width) / 2
                     : horizontal & Qt::AlignRight ? text->width() - width
                                                   : 0;
    const double y = vertical & Qt::AlignVCenter  ? (text->height() - height) / 2
                     : vertical & Qt::AlignBottom ? text->height() - height
                                                  : 0;
    return text->mapRectToScene(QRectF(x, y, width, height));
}

// Names a text in a failure message by its first 40 characters.
QString describe(const QQuickItem* text) {
    return QStringLiteral("\"%1\"").arg(text->property("text").toString().left(40));
}

// A row of a table of views: a window's file, the properties it is given and
// the state it is put in.
struct WindowState {
    const char* name;
    const char* file;
    // Names of properties of the stub root. build() looks each one up with stub() and hands it to
    // the window under the same name.
    QStringList properties;
    // A keyword that the test turns into stub values or clicks, or an empty string for the window
    // as it first appears.
    const char* state;
};

} // namespace

// Builds the real QML windows on stub objects from Stubs.qml. A test sets the stubs, calls
// build(), acts on controls found by object name, and reads properties back or the list of calls
// the stubs recorded. Qt Test runs init() and cleanup() around each table row, and a function
// ending in _data fills the table for the function of the same name.
class ViewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once, ahead of the first window, because Qt Quick's way of rendering cannot be changed
    // after a window exists. The icon font is registered here too; the result is negative when
    // that fails, and without it the symbols would fall back to another font.
    void initTestCase() {
        useSoftwareRendering();
        QVERIFY(QFontDatabase::addApplicationFont(
                    QStringLiteral(":/Quillmere/MaterialIcons-Regular.ttf")) >= 0);
        InterfaceFont::use(false);
    }

    // Gives each row its own engine and stubs, so that values set on a stub cannot leak into the
    // next row.
    void init() {
        engine_ = std::make_unique<QQmlEngine>();
        engine_->addImportPath(QStringLiteral("qrc:/"));
        // Image providers belong to one engine, so a new engine needs the provider again before a
        // window asks for a picture.
        ShadowImageProvider::install(*engine_);
        QQmlComponent component(engine_.get(), QUrl::fromLocalFile(QStringLiteral(
                                                   QUILLMERE_VIEWS_TEST_DIR "/Stubs.qml")));
        stubs_.reset(component.create());
        // When the stubs did not load, the message carries the QML errors, and Qt Test does not go
        // on to the test function itself.
        QVERIFY2(stubs_, qPrintable(component.errorString()));
    }

    void cleanup() {
        // The interface font is set for the whole application and not per engine, so a test that
        // switched to Chinese has to be undone here.
        InterfaceFont::use(false);
        // The window is bound to the stubs, and both were created by the engine, so they are
        // released in that order.
        root_.reset();
        stubs_.reset();
        engine_.reset();
    }

    void symbolsAreDrawnAsOneGlyph_data() {
        QTest::addColumn<QString>("symbol");
        // A symbol that a view starts to use is covered only once its name is added to this list.
        for (const char* name : {"lock",
                                 "lock.fill",
                                 "lock.open",
                                 "eye",
                                 "eye.slash",
                                 "gearshape",
                                 "gearshape.fill",
                                 "xmark",
                                 "minus",
                                 "checkmark",
                                 "display",
                                 "power",
                                 "rectangle.portrait.and.arrow.right",
                                 "info.circle",
                                 "macwindow",
                                 "globe",
                                 "keyboard",
                                 "hand.raised",
                                 "lifepreserver",
                                 "envelope",
                                 "doc.on.doc",
                                 "arrow.up.right.square",
                                 "puzzlepiece.extension",
                                 "doc.text",
                                 "lock.shield",
                                 "dock.rectangle",
                                 "arrow.down",
                                 "checkmark.circle.fill",
                                 "xmark.circle.fill",
                                 "display.trianglebadge.exclamationmark",
                                 "chevron.up.chevron.down"}) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }

    // A misspelt ligature would come out as a row of letter glyphs.
    void symbolsAreDrawnAsOneGlyph() {
        QFETCH(QString, symbol);
        const QString ligature = Symbols().ligature(symbol);
        QVERIFY(!ligature.isEmpty());

        // The icon font replaces a whole word by one glyph when the text is shaped. Laying the
        // word out as a line shows whether that happens, without a window.
        QTextLayout layout(ligature, QFont(QStringLiteral("Material Icons"), 24));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        qsizetype glyphs = 0;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            // If the font had no glyphs for the text, Qt would take them from another font. The
            // family name rules that out before the glyphs are counted.
            QCOMPARE(run.rawFont().familyName(), QStringLiteral("Material Icons"));
            glyphs += run.glyphIndexes().size();
        }
        // Summed over all runs: one glyph means that the whole word was replaced, whereas a word
        // the font does not know gives a glyph per letter.
        QCOMPARE(glyphs, 1);
    }

    // An unknown name and an empty one both give an empty text, so a view shows a gap there and no
    // stray letters.
    void unknownSymbolsDrawNothing() {
        QVERIFY(materialIconLigature("no.such.symbol").empty());
        QVERIFY(materialIconLigature("").empty());
    }

    // The list in each row holds the properties the window is created with. A window that comes to
    // need another object has to get it here and in the other tests that build it.
    void windowsBuildCleanly_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("properties");
        QTest::newRow("main") << "QuillmereWindow.qml" << QStringList{"model", "windows", "theme"};
        QTest::newRow("settings") << "QuillmereSettingsWindow.qml"
                                  << QStringList{"model", "windows", "theme"};
        QTest::newRow("menu") << "StatusMenuWindow.qml" << QStringList{"menu", "theme"};
        QTest::newRow("alert") << "QuillmereAlertPanel.qml" << QStringList{"texts", "theme"};
        QTest::newRow("guide") << "QuillmerePermissionGuidePanel.qml"
                               << QStringList{"texts", "theme"};
    }

    void windowsBuildCleanly() {
        QFETCH(QString, file);
        QFETCH(QStringList, properties);
        // The pattern matches any warning that is not empty, so a failed binding or a missing
        // property fails the test even when the window is built. It has to be set before build().
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QVERIFY(build(file, properties));
    }

    // A recorded call is written as the operation's name, followed by a colon and the argument
    // where there is one.
    void mainWindowControlsCallTheirOperations_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("call");
        QTest::newRow("close") << "closeButton"
                               << "clicked"
                               << "closeMainWindow";
        QTest::newRow("minimise") << "minimizeButton"
                                  << "clicked"
                                  << "minimizeMainWindow";
        QTest::newRow("settings") << "settingsButton"
                                  << "clicked"
                                  << "showSettings";
        // Cards are numbered from 0 by position, while the argument is the display's id in the
        // stubs, so card 0 selects display 1.
        QTest::newRow("first card") << "displayCard0"
                                    << "clicked"
                                    << "selectDisplay:1";
        QTest::newRow("second card") << "displayCard1"
                                     << "clicked"
                                     << "selectDisplay:2";
        QTest::newRow("pin") << "pinButton"
                             << "clicked"
                             << "toggleSelectedDisplayLock";
        QTest::newRow("pop-up") << "popUpButton"
                                << "clicked"
                                << "toggleHideDockOnAllDisplays";
        QTest::newRow("dock settings") << "dockSettingsButton"
                                       << "clicked"
                                       << "openDesktopAndDockSettings";
    }

    // The signal is emitted on the control directly, so this checks what the handler calls and not
    // whether a mouse click reaches it. The menu test covers real clicks.
    void mainWindowControlsCallTheirOperations() {
        QFETCH(QString, control);
        QFETCH(QString, signal);
        QFETCH(QString, call);
        QVERIFY(build(QStringLiteral("QuillmereWindow.qml"), {"model", "windows", "theme"}));
        QCOMPARE(lastCallAfter(control, signal), call);
    }

    void settingsControlsCallTheirOperations_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("call");
        QTest::newRow("close") << "closeButton"
                               << "closeSettingsWindow";
        QTest::newRow("privacy policy") << "privacyPolicyButton"
                                        << "openPrivacyPolicy";
        QTest::newRow("accessibility settings") << "accessibilitySettingsButton"
                                                << "openAccessibilitySettings";
        QTest::newRow("support") << "contactSupportButton"
                                 << "openSupportEmail";
        // The argument is the position wanted. The login switch is off in the stubs, so one click
        // asks for true.
        QTest::newRow("open at login") << "openAtLoginSwitch"
                                       << "setLaunchAtLoginEnabled:true";
    }

    void settingsControlsCallTheirOperations() {
        QFETCH(QString, control);
        QFETCH(QString, call);
        QVERIFY(
            build(QStringLiteral("QuillmereSettingsWindow.qml"), {"model", "windows", "theme"}));
        QCOMPARE(lastCallAfter(control, QStringLiteral("clicked")), call);
    }

    void settingsPickersWriteTheModel() {
        QVERIFY(
            build(QStringLiteral("QuillmereSettingsWindow.qml"), {"model", "windows", "theme"}));
        QObject* model = stub("model");
        QObject* language = findNamed(root_.get(), QStringLiteral("languagePicker"));
        QObject* shortcut = findNamed(root_.get(), QStringLiteral("shortcutPicker"));
        QVERIFY(language && shortcut);
        // Both pickers start at their first entry, so the indices checked below can only come from
        // the changes made here.
        QCOMPARE(language->property("currentIndex").toInt(), 0);
        QCOMPARE(shortcut->property("currentIndex").toInt(), 0);

        // Emits the picker's own signal with a value, as a choice from its list would, without
        // opening the list.
        QVERIFY(QMetaObject::invokeMethod(language, "picked", Q_ARG(QString, "chinese")));
        QVERIFY(QMetaObject::invokeMethod(shortcut, "picked", Q_ARG(QString, "command")));
        QCOMPARE(model->property("appLanguage").toString(), QStringLiteral("chinese"));
        QCOMPARE(model->property("temporaryUnlockModifier").toString(), QStringLiteral("command"));
        // The pickers follow the model, also when it changes elsewhere.
        QCOMPARE(language->property("currentIndex").toInt(), 2);
        // Changed on the model after a pick. The index still follows, so the pick must not have
        // overwritten the binding with a fixed value, as an assignment in QML would.
        model->setProperty("temporaryUnlockModifier", QStringLiteral("shift"));
        QCOMPARE(shortcut->property("currentIndex").toInt(), 2);
    }

    // Where the desktop binds a key to a command: under its Shortcuts line, reached
    // with Tab after the unlock key's picker, and read as written.
    void settingsSayWhereAKeyRunsACommand() {
        QVERIFY(
            build(QStringLiteral("QuillmereSettingsWindow.qml"), {"model", "windows", "theme"}));
        auto* title = qobject_cast<QQuickItem*>(
            findNamed(root_.get(), QStringLiteral("commandShortcutsTitle")));
        auto* text = qobject_cast<QQuickItem*>(
            findNamed(root_.get(), QStringLiteral("commandShortcutsText")));
        auto* picker =
            qobject_cast<QQuickItem*>(findNamed(root_.get(), QStringLiteral("shortcutPicker")));
        QVERIFY(title && text && picker);
        QVERIFY(text->isVisible());
        QCOMPARE(title->property("text").toString(), QStringLiteral("Shortcuts"));
        // The stub answers with the text's key and the language in brackets, so this shows which
        // text is asked for, not its final wording.
        QCOMPARE(text->property("text").toString(),
                 QStringLiteral("settingsCommandShortcuts (English)"));
        // Asks for the name a screen reader would get, which has to equal the visible text.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(text);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name),
                 QStringLiteral("settingsCommandShortcuts (English)"));
        // The argument true means forwards: the text comes right after the unlock key's picker
        // when Tab is pressed.
        QCOMPARE(picker->nextItemInFocusChain(true), text);
        // Only the model's language changes and the window stays, so both texts must be bound to
        // it and not read once at the start.
        stub("model")->setProperty("isChinese", true);
        QCOMPARE(title->property("text").toString(), QString::fromUtf8("快捷键"));
        QCOMPARE(text->property("text").toString(),
                 QString::fromUtf8("settingsCommandShortcuts (中文)"));
    }

    // The button's state has to follow the model while the window is open. The first check makes
    // sure that it was enabled before, or the second would prove nothing.
    void pinButtonNeedsASelectedDisplay() {
        QVERIFY(build(QStringLiteral("QuillmereWindow.qml"), {"model", "windows", "theme"}));
        QObject* pin = findNamed(root_.get(), QStringLiteral("pinButton"));
        QVERIFY(pin);
        QVERIFY(pin->property("enabled").toBool());
        stub("model")->setProperty("hasSelectedDisplay", false);
        QVERIFY(!pin->property("enabled").toBool());
    }

    // The stubs hold one display with a name and one without. The second card has to show the
    // label given for that case, and the selection must sit on that card alone.
    void cardsNameDisplaysWithoutANameByTheirStandByLabel() {
        QVERIFY(build(QStringLiteral("QuillmereWindow.qml"), {"model", "windows", "theme"}));
        QObject* named = findNamed(root_.get(), QStringLiteral("displayCard0"));
        QObject* unnamed = findNamed(root_.get(), QStringLiteral("displayCard1"));
        QVERIFY(named && unnamed);
        QCOMPARE(named->property("shownName").toString(),
                 QStringLiteral("Built-in Retina Display"));
        QCOMPARE(unnamed->property("shownName").toString(), QStringLiteral("Studio Display"));
        QVERIFY(unnamed->property("isSelected").toBool());
        QVERIFY(!named->property("isSelected").toBool());
    }

    void alertButtonsAnswerTheAlert() {
        QVERIFY(build(QStringLiteral("QuillmereAlertPanel.qml"), {"texts", "theme"}));
        // The signals are declared in QML and have no C++ member to point to, so the spies take
        // them by their written signature.
        QSignalSpy open(root_.get(), SIGNAL(openSettingsRequested()));
        QSignalSpy cancel(root_.get(), SIGNAL(cancelRequested()));
        emitFrom(QStringLiteral("openSettingsButton"), QStringLiteral("clicked"));
        QCOMPARE(open.count(), 1);
        // The counter for the other answer is read before the second button is used, so a button
        // that sent both answers would show.
        QCOMPARE(cancel.count(), 0);
        emitFrom(QStringLiteral("notNowButton"), QStringLiteral("clicked"));
        QCOMPARE(cancel.count(), 1);
    }

    // The guide's button says what it does: Cancel while it waits, Done once
    // the permission is there, never greyed out; the steps then give way, and
    // on Linux no arrow asks for a drag, while a button opens the place where
    // the permission is switched on.
    void guideButtonsSayWhatTheyDoAtEachStage() {
        QVERIFY(build(QStringLiteral("QuillmerePermissionGuidePanel.qml"), {"texts", "theme"}));
        QSignalSpy close(root_.get(), SIGNAL(closeRequested()));
        QSignalSpy open(root_.get(), SIGNAL(openPermissionPlaceRequested()));
        emitFrom(QStringLiteral("doneButton"), QStringLiteral("clicked"));
        emitFrom(QStringLiteral("closeButton"), QStringLiteral("clicked"));
        emitFrom(QStringLiteral("openPermissionPlaceButton"), QStringLiteral("clicked"));
        // The button at the bottom and the close button in the corner both ask to close, which
        // makes 2. Neither may ask for the permission's place, which is counted apart.
        QCOMPARE(close.count(), 2);
        QCOMPARE(open.count(), 1);

        QObject* done = findNamed(root_.get(), QStringLiteral("doneButton"));
        QObject* steps = findNamed(root_.get(), QStringLiteral("guideInstruction"));
        QObject* openPlace = findNamed(root_.get(), QStringLiteral("openPermissionPlaceButton"));
        QVERIFY(done && steps && openPlace);
        auto* window = qobject_cast<QQuickWindow*>(root_.get());
        // The window is shown because the steps fade out with an animation, which has to run for
        // the last check in the loop.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(openPlace->property("visible"), true);
        QCOMPARE(findNamed(root_.get(), QStringLiteral("dragArrow"))->property("visible"), false);
        // Walks through the states in the order in which a user would meet them. The button stays
        // enabled in all three, and only its label changes at success.
        for (const char* state : {"checking", "timeout", "success"}) {
            root_->setProperty("guideState", QString::fromLatin1(state));
            const bool success = QLatin1String(state) == QLatin1String("success");
            QVERIFY(done->property("enabled").toBool());
            QCOMPARE(findNamed(root_.get(), QStringLiteral("doneButtonLabel"))->property("text"),
                     success ? QStringLiteral("Done") : QStringLiteral("Cancel"));
            // The opacity moves over some frames, so the comparison is repeated until it holds or
            // its time is up.
            QTRY_COMPARE(steps->property("opacity").toDouble(), success ? 0.0 : 1.0);
        }
    }

    // An enabled row answers a click anywhere on it, a switch row on its
    // title as on its switch; a disabled row does nothing.
    void menuRowsAnswerClicksByTheirKind() {
        QVERIFY(build(QStringLiteral("StatusMenuWindow.qml"), {"menu", "theme"}));
        auto* window = qobject_cast<QQuickWindow*>(root_.get());
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // Empties the record, clicks at the given distance from the item's left edge, half way
        // down, and returns what was called. Each click is thus judged alone.
        const auto clickAt = [&](QQuickItem* item, qreal x) {
            stubs_->setProperty("calls", QVariantList{});
            // The mouse event takes window coordinates, while x counts from the row's own edge.
            const QPointF point = item->mapToScene(QPointF(x, item->height() / 2));
            QTest::mouseClick(window, Qt::LeftButton, {}, point.toPoint());
            return stubs_->property("calls").toList();
        };
        const auto row = [&](int index) {
            return qobject_cast<QQuickItem*>(
                findNamed(root_.get(), QStringLiteral("menuRow%1").arg(index)));
        };
        // The rows are picked by their place in the stub menu: 0 is a switch, 3 is disabled, 4
        // runs an action. Changing the order in the stubs changes what is tested here.
        QQuickItem* switchRow = row(0);
        QQuickItem* disabledRow = row(3);
        QQuickItem* actionRow = row(4);
        QVERIFY(switchRow && disabledRow && actionRow);

        QCOMPARE(clickAt(switchRow, 60), QVariantList{"activate:0"});
        // 20 pixels from the right edge is on the switch itself, while 60 from the left is on the
        // title. Both must give the same single call, not one each.
        QCOMPARE(clickAt(switchRow, switchRow->width() - 20), QVariantList{"activate:0"});
        // An empty list and not merely another call: the disabled row must take the click without
        // acting.
        QCOMPARE(clickAt(disabledRow, 60), QVariantList{});
        QCOMPARE(clickAt(actionRow, 60), QVariantList{"activate:4"});
    }

    // Each text against the pixels behind it, in the light and the dark
    // scheme and both languages, over a black and a white desktop: 4.5:1,
    // or 3:1 for large text.
    void textsReadAgainstWhatTheySitOn_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("properties");
        QTest::addColumn<QString>("state");
        const QStringList windowProperties{"model", "windows", "theme"};
        // Each entry is a window in one of its states. An empty state is allowed and leaves the
        // stubs as they are.
        const WindowState windows[] = {
            {"main", "QuillmereWindow.qml", windowProperties, ""},
            {"main pinned", "QuillmereWindow.qml", windowProperties, "pin"},
            {"main preventing pop-up", "QuillmereWindow.qml", windowProperties, "preventPopUp"},
            {"settings", "QuillmereSettingsWindow.qml", windowProperties, ""},
            {"menu", "StatusMenuWindow.qml", {"menu", "theme"}, ""},
            {"alert", "QuillmereAlertPanel.qml", {"texts", "theme"}, ""},
            {"guide waiting", "QuillmerePermissionGuidePanel.qml", {"texts", "theme"}, "checking"},
            {"guide timed out", "QuillmerePermissionGuidePanel.qml", {"texts", "theme"}, "timeout"},
            {"guide success", "QuillmerePermissionGuidePanel.qml", {"texts", "theme"}, "success"},
            {"main, pin waiting for its display", "QuillmereWindow.qml", windowProperties,
             "pinWaiting"},
            {"main, one display", "QuillmereWindow.qml", windowProperties, "oneDisplay"},
            {"main, guard failed", "QuillmereWindow.qml", windowProperties, "guardFailed"},
            {"settings, nothing opened the addresses", "QuillmereSettingsWindow.qml",
             windowProperties, "unopened"},
        };
        // 13 windows, 2 schemes and 2 languages give 52 rows. State, scheme and language travel in
        // one string, such as "pin dark zh", which the test splits at the blanks.
        for (const auto& window : windows) {
            for (const char* scheme : {"light", "dark"}) {
                for (const char* language : {"en", "zh"}) {
                    QTest::addRow("%s, %s, %s", window.name, scheme, language)
                        << QString::fromLatin1(window.file) << window.properties
                        << QStringLiteral("%1 %2 %3")
                               .arg(QLatin1String(window.state), QLatin1String(scheme),
                                    QLatin1String(language));
                }
            }
        }
    }

    void textsReadAgainstWhatTheySitOn() {
        QFETCH(QString, file);
        QFETCH(QStringList, properties);
        QFETCH(QString, state);
        // The words are compared whole, so "pinWaiting" does not also count as "pin". The window's
        // state is always the first word, even if it is empty.
        const QStringList words = state.split(QLatin1Char(' '));
        const bool dark = words.contains(QStringLiteral("dark"));
        const bool chinese = words.contains(QStringLiteral("zh"));
        // Colours, font and language are set before build(), so the window is created with them
        // and no change is under way when the picture is taken.
        useGnomeBlue(dark);
        InterfaceFont::use(chinese);
        stub("model")->setProperty("isChinese", chinese);
        stub("texts")->setProperty("isChinese", chinese);
        for (const char* mode : {"pin", "preventPopUp"}) {
            if (words.contains(QLatin1String(mode))) {
                stub("model")->setProperty("mode", QString::fromLatin1(mode));
            }
        }
        // Picks one of the two wordings, as the application's text functions expect, and copies it
        // into a string of its own.
        const auto t = [chinese](std::string_view english, std::string_view zh) {
            return std::string(chinese ? zh : english);
        };
        if (words.contains(QStringLiteral("pinWaiting"))) {
            setWaitingPin(PinWait::forPinnedDisplay, t);
        }
        if (words.contains(QStringLiteral("guardFailed"))) {
            QObject* model = stub("model");
            model->setProperty("pinSet", true);
            model->setProperty("lockStatusText",
                               QString::fromStdString(ContentViewText::stoppedStatusText(t)));
            model->setProperty("pinNotice",
                               QString::fromStdString(guardFailureText(
                                   GuardEventKind::tapFailed, platform::TrustGrant::nothing, t)));
        }
        // The model's text about a missing second display is joined by a list cut to its first
        // entry, so the notice and the cards agree.
        if (words.contains(QStringLiteral("oneDisplay"))) {
            setWaitingPin(PinWait::forSecondDisplay, t);
            stub("model")->setProperty(
                "displays", QVariantList{stub("model")->property("displays").toList().first()});
        }
        // Tells the stub whether opening an address works. It is false only in the state where
        // nothing opens.
        stub("model")->setProperty("opens", !words.contains(QStringLiteral("unopened")));
        QVERIFY(build(file, properties));
        auto* window = qobject_cast<QQuickWindow*>(root_.get());
        QVERIFY(window);
        // The notices about an address that did not open appear only after an attempt, so both
        // buttons are used before the window is measured.
        if (words.contains(QStringLiteral("unopened"))) {
            emitFrom(QStringLiteral("privacyPolicyButton"), QStringLiteral("clicked"));
            emitFrom(QStringLiteral("contactSupportButton"), QStringLiteral("clicked"));
            QCOMPARE(findNamed(root_.get(), QStringLiteral("supportNotice"))->property("visible"),
                     true);
        }
        if (file.contains(QStringLiteral("Guide"))) {
            window->setProperty("guideState", words.first());
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Past the entrance and state animations.
        QTest::qWait(700);

        // From here on the test measures contrast: it hides the texts, takes a picture of what
        // lies behind them, and works out for each text how its colour stands out from those
        // pixels.
        std::vector<QQuickItem*> texts;
        collectTexts(window->contentItem(), texts);
        // Without this check a window that shows no text at all would pass with nothing measured.
        QVERIFY(!texts.empty());
        std::vector<double> opacities;
        for (QQuickItem* text : texts) {
            // The former value is kept for each text, as some are not fully opaque. Hiding by
            // opacity keeps the layout, which switching visibility off could shift.
            opacities.push_back(text->opacity());
            text->setOpacity(0);
        }
        // Layers (the lifted card) redraw on the next frame.
        QTest::qWait(50);
        // The picture keeps its alpha, because the desktop can show through parts of a window. It
        // is laid over the desktop colours further down.
        const QImage behind = window->grabWindow().convertToFormat(QImage::Format_ARGB32);
        // This has to come before the colours are worked out: effectiveOpacity() reads the same
        // values and would return 0 for each text still hidden.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i]->setOpacity(opacities[i]);
        }
        QVERIFY(!behind.isNull());
        // Picture pixels per window unit, for instance 2 on a screen with doubled resolution.
        // Boxes are in window units and have to be multiplied by it.
        const double scale = behind.width() / double(window->width());

        QStringList failures;
        for (QQuickItem* text : texts) {
            const QRectF box = paintedBox(text);
            // Rounded outwards to whole pixels and cut to the picture. A text scrolled out of the
            // window leaves nothing and is skipped.
            const QRect pixels =
                QRectF(box.x() * scale, box.y() * scale, box.width() * scale, box.height() * scale)
                    .toAlignedRect()
                    .intersected(behind.rect());
            if (pixels.isEmpty()) {
                continue;
            }
            QColor color = text->property("color").value<QColor>();
            // What reaches the eye is the text's colour thinned by its own alpha and by the
            // opacity of all its parents, so both go into the alpha used for mixing.
            color.setAlphaF(float(color.alphaF() * effectiveOpacity(text)));
            const double needed = isLarge(text->property("font").value<QFont>()) ? 3.0 : 4.5;
            // Black and white are the two ends of what can lie behind a translucent window, and
            // the text has to be readable over both.
            for (const QColor desktop : {QColor(Qt::black), QColor(Qt::white)}) {
                std::vector<double> ratios;
                for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
                    for (int x = pixels.left(); x <= pixels.right(); ++x) {
                        // Two steps for each pixel: the window's pixel over the desktop gives the
                        // background, then the text's colour over that gives what is seen. The
                        // ratio is taken between these two.
                        const QColor under = QuillmereThemeColors::composite(
                            QColor::fromRgba(behind.pixel(x, y)), desktop);
                        ratios.push_back(QuillmereThemeColors::contrastRatio(
                            QuillmereThemeColors::composite(color, under), under));
                    }
                }
                // A border line or a shadow's edge under a few pixels is no background.
                std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 10, ratios.end());
                const double ratio = ratios[ratios.size() / 10];
                if (ratio < needed) {
                    // Failures are gathered and not raised at once, so one run names every text
                    // that falls short, with its ratio and the desktop it was over.
                    failures << QStringLiteral("%1: %2:1 over a %3 desktop")
                                    .arg(describe(text))
                                    .arg(ratio, 0, 'f', 2)
                                    .arg(desktop == Qt::black ? "black" : "white");
                }
            }
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
    }

    // Controls whose shape alone tells them apart from what they sit on: the
    // quieter buttons' outlines and an off switch's track reach 3:1 against
    // the pixels beside them, in either scheme.
    void quietControlsStandOutFromTheirPanel_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("properties");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("dark");
        const QStringList windowProperties{"model", "windows", "theme"};
        // Four controls in two schemes give 8 rows. The object name given here is the control's,
        // and the test looks for the drawn shape inside it.
        for (const bool dark : {false, true}) {
            const char* scheme = dark ? "dark" : "light";
            QTest::addRow("pop-up button, %s", scheme)
                << "QuillmereWindow.qml" << windowProperties << "popUpButton" << dark;
            QTest::addRow("privacy policy button, %s", scheme)
                << "QuillmereSettingsWindow.qml" << windowProperties << "privacyPolicyButton"
                << dark;
            QTest::addRow("off switch, %s", scheme)
                << "StatusMenuWindow.qml" << QStringList{"menu", "theme"} << "menuRow0" << dark;
            QTest::addRow("off login switch, %s", scheme)
                << "QuillmereSettingsWindow.qml" << windowProperties << "openAtLoginSwitch" << dark;
        }
    }

    void quietControlsStandOutFromTheirPanel() {
        QFETCH(QString, file);
        QFETCH(QStringList, properties);
        QFETCH(QString, control);
        QFETCH(bool, dark);
        useGnomeBlue(dark);
        // The property gives a copy of the list, so the first row is changed in the copy, put back
        // into it, and the whole list is set again. It is made an off switch because the off state
        // is the one tested.
        QVariantList rows = stub("menu")->property("rows").toList();
        QVariantMap first = rows.first().toMap();
        first.insert("isOn", false);
        rows.first() = first;
        stub("menu")->setProperty("rows", rows);
        QVERIFY(build(file, properties));
        auto* window = qobject_cast<QQuickWindow*>(root_.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Lets the window's entrance animation finish, so the picture shows the final colours.
        QTest::qWait(700);
        auto* item = qobject_cast<QQuickItem*>(findNamed(root_.get(), control));
        QVERIFY(item);
        // A button has a face and a switch has a track. The search starts at the control, so the
        // shape of a neighbour cannot be found by mistake.
        auto* face = qobject_cast<QQuickItem*>(findNamed(item, QStringLiteral("buttonFace")));
        if (!face) {
            face = qobject_cast<QQuickItem*>(findNamed(item, QStringLiteral("switchTrack")));
        }
        QVERIFY(face);
        const QImage picture = window->grabWindow();
        // On the outline (or inside the track, right of an off switch's knob),
        // and a few pixels outside the shape.
        const bool track = face->objectName() == QStringLiteral("switchTrack");
        // For a button this is half a pixel inside the left edge, the middle of an outline one
        // pixel wide. For a track it is 5 pixels inside the right end, where the knob of an off
        // switch is not.
        const QPointF on = face->mapToScene(track ? QPointF(face->width() - 5, face->height() / 2)
                                                  : QPointF(0.5, face->height() / 2));
        // Four pixels outside the same edge, so the two samples lie on either side of the boundary
        // that has to be seen.
        const QPointF beside =
            face->mapToScene(track ? QPointF(face->width() + 4, face->height() / 2)
                                   : QPointF(-4, face->height() / 2));
        const double scale = picture.width() / double(window->width());
        for (const QColor desktop : {QColor(Qt::black), QColor(Qt::white)}) {
            // The panel's colour is taken over the same desktop as the shape's, since both may be
            // translucent and must be compared as they would appear together.
            const QColor panel = QuillmereThemeColors::composite(
                picture.pixelColor((beside * scale).toPoint()), desktop);
            // The outline's pixel column, wherever the edge falls between pixels.
            double ratio = 0;
            QColor shape;
            // With a scaled picture the outline can fall one pixel to either side of the computed
            // point. Of the three neighbours the one with the strongest contrast counts as the
            // outline.
            for (const int dx : {-1, 0, 1}) {
                const QColor seen = QuillmereThemeColors::composite(
                    picture.pixelColor((on * scale).toPoint() + QPoint(dx, 0)), desktop);
                if (const double r = QuillmereThemeColors::contrastRatio(seen, panel); r > ratio) {
                    ratio = r;
                    shape = seen;
                }
            }
            // The message names both colours and the ratio reached, as a bare number would not
            // tell which side to change.
            QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1 against %2: %3:1")
                                                  .arg(shape.name(), panel.name())
                                                  .arg(ratio, 0, 'f', 2)));
        }
    }

    // The focus ring shows for the keyboard only: Tab brings it, a click does not.
    void theFocusRingShowsForTheKeyboardOnly() {
        QVERIFY(build(QStringLiteral("QuillmereWindow.qml"), {"model", "windows", "theme"}));
        auto* window = qobject_cast<QQuickWindow*>(root_.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Looks for the ring within the named control. If the control is missing, the inner search
        // gives null and so does the outer one.
        const auto ringOf = [&](const QString& name) {
            return qobject_cast<QQuickItem*>(
                findNamed(findNamed(root_.get(), name), QStringLiteral("focusRing")));
        };
        QQuickItem* settingsRing = ringOf(QStringLiteral("settingsButton"));
        QVERIFY(settingsRing);
        QVERIFY(!settingsRing->isVisible());
        auto* pin = qobject_cast<QQuickItem*>(findNamed(root_.get(), QStringLiteral("pinButton")));
        QTest::mouseClick(window, Qt::LeftButton, {},
                          pin->mapToScene(QPointF(20, pin->height() / 2)).toPoint());
        // The click has reached the button, but its ring stays hidden because the focus did not
        // come from the keyboard.
        QVERIFY(!ringOf(QStringLiteral("pinButton"))->isVisible());
        QTest::keyClick(window, Qt::Key_Tab);
        // A single Tab after the click brings the ring to the settings button, the same ring that
        // was hidden at the start.
        QTRY_VERIFY(settingsRing->isVisible());
        // The colour belongs to the grouped property border, which QObject::property() cannot read
        // by a dotted name. QQmlProperty can.
        QCOMPARE(QQmlProperty(settingsRing, QStringLiteral("border.color")).read().value<QColor>(),
                 stub("theme")->property("accent").value<QColor>());
        // Ctrl+W closes the window that has the keyboard.
        stubs_->setProperty("calls", QVariantList{});
        // The shortcut has to end in the same operation as the window's close button, and in
        // nothing else, which is why the whole list is compared.
        QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(stubs_->property("calls").toList(), QVariantList{"closeMainWindow"});
    }

    // Opened from the keyboard, the menu starts on its first row; Down skips
    // what cannot be chosen, Return runs the row.
    void theMenuFromTheKeyboard() {
        // Set before the window is built and shown, because it decides where the focus is when the
        // menu opens.
        stub("menu")->setProperty("openedFromKeyboard", true);
        QVERIFY(build(QStringLiteral("StatusMenuWindow.qml"), {"menu", "theme"}));
        auto* window = qobject_cast<QQuickWindow*>(root_.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The named entry only loads the row, and the focus is on the loaded item, so that is what
        // is returned. It is null as long as the entry does not exist.
        const auto row = [&](int index) {
            auto* entry = findNamed(root_.get(), QStringLiteral("menuRow%1").arg(index));
            return entry ? entry->property("item").value<QQuickItem*>() : nullptr;
        };
        // The loaded row and the active focus may arrive a little after the window is exposed, so
        // both are waited for.
        QTRY_VERIFY(row(0) && row(0)->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Down);
        // One press goes from row 0 to row 4. Rows 1 to 3 cannot be chosen and must not stop the
        // focus on the way.
        QTRY_VERIFY(row(4)->hasActiveFocus());
        stubs_->setProperty("calls", QVariantList{});
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(stubs_->property("calls").toList(), QVariantList{"activate:4"});
        // Going up skips the same rows and leads back from row 4 to row 0.
        QTest::keyClick(window, Qt::Key_Up);
        QTRY_VERIFY(row(0)->hasActiveFocus());
    }

    // With more cards than fit, the chosen one is scrolled into view, even the
    // last, and the row shows that it scrolls.
    void theChosenCardIsInView_data() {
        QTest::addColumn<int>("chosen");
        // Each of the four positions gets a row, so the ends of the list are tried as well as the
        // middle.
        for (int chosen = 0; chosen < 4; ++chosen) {
            QTest::addRow("card %d of 4", chosen + 1) << chosen;
        }
    }

    void theChosenCardIsInView() {
        QFETCH(int, chosen);
        QVariantList displays;
        // Four displays with the ids 1 to 4, of which only the one at the chosen position is
        // selected. They replace the stub's own list before the window is built.
        for (int i = 0; i < 4; ++i) {
            displays << QVariantMap{{"id", QString::number(i + 1)},
                                    {"name", QStringLiteral("Display %1").arg(i + 1)},
                                    {"isBuiltIn", i == 0},
                                    {"isSelected", i == chosen},
                                    {"roleLabel", QStringLiteral("Role")},
                                    {"fallbackLabel", QStringLiteral("Display")}};
        }
        stub("model")->setProperty("displays", displays);
        QVERIFY(build(QStringLiteral("QuillmereWindow.qml"), {"model", "windows", "theme"}));
        auto* window = qobject_cast<QQuickWindow*>(root_.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* card = qobject_cast<QQuickItem*>(
            findNamed(root_.get(), QStringLiteral("displayCard%1").arg(chosen)));
        auto* bar = qobject_cast<QQuickItem*>(findNamed(root_.get(), "displayScrollBar"));
        QVERIFY(card && bar);
        // The bar is a child of the scrolling row of cards, so its parent is the area that the
        // card has to lie in.
        auto* picker = bar->parentItem();
        // Both upper corners are tested, the right one at width - 1, the last column that belongs
        // to the card. One corner alone would accept a card that is half cut off. Scrolling may
        // take time, so the check is repeated.
        QTRY_VERIFY(picker->contains(card->mapToItem(picker, QPointF(0, 0))) &&
                    picker->contains(card->mapToItem(picker, QPointF(card->width() - 1, 0))));
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->property("policy").toInt(), 2); // ScrollBar.AlwaysOn

        // The chosen card's badge is on screen in the picture, not only in the tree.
        const QPointF badge = card->mapToScene(QPointF(card->width() - 18, 11));
        const QColor accent = stub("theme")->property("accentFill").value<QColor>();
        // Equal colours have a contrast of 1:1, so a value under 1.2 means that the pixel has
        // practically the accent's brightness. A new picture is taken at each attempt until the
        // badge has been drawn.
        QTRY_VERIFY2(QuillmereThemeColors::contrastRatio(
                         window->grabWindow().pixelColor(badge.toPoint()), accent) < 1.2,
                     "the chosen card's badge is not on screen");
    }

    // Every notice under the pin panel's title shows whole, in both languages.
    void theNoticesAreShownWhole_data() {
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("notice");
        // Four notices in two languages give 8 rows. The property column names the field of the
        // stub model that the notice is set on.
        for (const bool chinese : {false, true}) {
            const auto t = [chinese](std::string_view english, std::string_view zh) {
                return std::string(chinese ? zh : english);
            };
            const char* language = chinese ? "zh" : "en";
            QTest::addRow("no dock, %s", language)
                << chinese << "dockNotice"
                << QString::fromStdString(t("No dock found: Quillmere takes it to be at the bottom",
                                            "未找到 Dock：Quillmere 按其位于底部处理"));
            QTest::addRow("waiting for the pinned display, %s", language)
                << chinese << "pinNotice"
                << QString::fromStdString(ContentViewText::pinNotice(
                       PinWait::forPinnedDisplay, "Very Long Display Name U2720Q", t));
            QTest::addRow("guard failed, %s", language)
                << chinese << "pinNotice"
                << QString::fromStdString(guardFailureText(GuardEventKind::runawayStop,
                                                           platform::TrustGrant::nothing, t));
            QTest::addRow("one display, %s", language)
                << chinese << "pinNotice"
                << QString::fromStdString(
                       ContentViewText::pinNotice(PinWait::forSecondDisplay, "", t));
        }
    }
    void theNoticesAreShownWhole() {
        QFETCH(bool, chinese);
        QFETCH(QString, property);
        QFETCH(QString, notice);
        InterfaceFont::use(chinese);
        stub("model")->setProperty("isChinese", chinese);
        // The name is turned into a C string only for this call. The temporary buffer lives until
        // the statement ends.
        stub("model")->setProperty(property.toLatin1().constData(), notice);
        QVERIFY(build(QStringLiteral("QuillmereWindow.qml"), {"model", "windows", "theme"}));
        auto* window = qobject_cast<QQuickWindow*>(root_.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Once the window has come in.
        const auto find = [&]() -> QQuickItem* {
            // The texts are collected anew at each call, since a text counts only when it and its
            // parents are no longer transparent, which changes while the window comes in.
            std::vector<QQuickItem*> texts;
            collectTexts(window->contentItem(), texts);
            for (QQuickItem* text : texts) {
                // Compared with the text as it was written. The displayed text can hold invisible
                // joiners between characters, so it need not be equal.
                if (text->property("plainText").toString() == notice) {
                    return text;
                }
            }
            return nullptr;
        };
        QQuickItem* shown = nullptr;
        // The assignment inside the condition keeps the item found by the last attempt for the
        // checks that follow.
        QTRY_VERIFY((shown = find()) != nullptr);
        // A text cut short with an ellipsis reports itself as truncated. The next check catches
        // the other way to lose text, running out past the window's right edge.
        QVERIFY(!shown->property("truncated").toBool());
        QVERIFY(shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height())).right() <=
                window->width());
    }

    // Quotes take the widths of the interface's language: a full em in
    // Chinese, narrow in English, also in a window shown before the language
    // changed.
    void quotesTakeTheWidthOfTheLanguage_data() {
        // The first column is the language in which the window is shown, the second the one it
        // ends up in. Where they differ, the change happens while the window is open.
        QTest::addColumn<bool>("shownInChinese");
        QTest::addColumn<bool>("chinese");
        QTest::newRow("Chinese") << true << true;
        QTest::newRow("English") << false << false;
        QTest::newRow("English, then Chinese") << false << true;
        QTest::newRow("Chinese, then English") << true << false;
    }

    void quotesTakeTheWidthOfTheLanguage() {
        QFETCH(bool, shownInChinese);
        QFETCH(bool, chinese);
        const auto text = [](bool zh) {
            return zh ? QStringLiteral("扩展") : QStringLiteral("Dock");
        };
        // The same two code points serve as quotes in both languages. Only the font chosen for the
        // language decides how wide they are.
        const auto quoted = [](const QString& plain) { return u'\u201c' + plain + u'\u201d'; };
        QObject* model = stub("model");
        InterfaceFont::use(shownInChinese);
        model->setProperty("isChinese", shownInChinese);
        // The words are already those of the final language, so that between the two measurements
        // nothing but the quotes changes.
        model->setProperty("dockNotice", quoted(text(chinese)));
        QVERIFY(build(QStringLiteral("QuillmereWindow.qml"), {"model", "windows", "theme"}));
        auto* window = qobject_cast<QQuickWindow*>(root_.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* notice =
            qobject_cast<QQuickItem*>(findNamed(root_.get(), QStringLiteral("pinSubtitle")));
        QVERIFY(notice);
        QTRY_COMPARE(notice->property("plainText").toString(), quoted(text(chinese)));

        // In the rows with two equal languages this repeats the present setting. In the others it
        // is the change that an open window has to follow.
        InterfaceFont::use(chinese);
        model->setProperty("isChinese", chinese);
        // Lets the events caused by the new font and language arrive before the text is measured.
        QCoreApplication::processEvents();
        const double withQuotes = notice->property("contentWidth").toDouble();
        model->setProperty("dockNotice", text(chinese));
        // The width with both quotes, less the width without, is two quotes. For example 120 and
        // 96 pixels make one quote 12 pixels wide.
        const double quote = (withQuotes - notice->property("contentWidth").toDouble()) / 2;
        const double em = notice->property("font").value<QFont>().pixelSize();
        // The em equals the font's pixel size. At 12 pixels a Chinese quote has to be wider than
        // 10.8 and an English one narrower than 6, so a width in between fails in either language.
        QVERIFY2(chinese ? quote > 0.9 * em : quote < 0.5 * em,
                 qPrintable(QStringLiteral("a quote %1 px wide at %2 px").arg(quote).arg(em)));
    }

    // Chinese lines break between words, never inside one, at the width each
    // wrapping text has and at narrower ones; a screen reader reads the text
    // as written.
    void chineseLinesBreakBetweenWords_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("properties");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("grant");
        const QStringList windowProperties{"model", "windows", "theme"};
        // The states that need something done before or after build() are recognised by their
        // keyword, as in the contrast test. Only Chinese is tried, so the state is the keyword
        // alone.
        const WindowState windows[] = {
            {"alert", "QuillmereAlertPanel.qml", {"texts", "theme"}, ""},
            {"guide waiting", "QuillmerePermissionGuidePanel.qml", {"texts", "theme"}, "checking"},
            {"guide timed out", "QuillmerePermissionGuidePanel.qml", {"texts", "theme"}, "timeout"},
            {"settings", "QuillmereSettingsWindow.qml", windowProperties, ""},
            {"settings, nothing opened the addresses", "QuillmereSettingsWindow.qml",
             windowProperties, "unopened"},
            {"main, pin waiting for its display", "QuillmereWindow.qml", windowProperties,
             "pinWaiting"},
            {"main, one display", "QuillmereWindow.qml", windowProperties, "oneDisplay"},
            {"main, guard failed", "QuillmereWindow.qml", windowProperties, "guardFailed"},
            {"main, no dock", "QuillmereWindow.qml", windowProperties, "noDock"},
        };
        // Some texts depend on how the permission is granted in the session, so each window is
        // tried with the texts of all three kinds.
        const std::pair<const char*, platform::TrustGrant> grants[] = {
            {"GNOME", platform::TrustGrant::shellExtension},
            {"X11", platform::TrustGrant::nothing},
            {"unguarded", platform::TrustGrant::unavailable},
        };
        // 9 windows and 3 kinds of session give 27 rows. The kind is stored as an int and cast
        // back in the test.
        for (const auto& window : windows) {
            for (const auto& [session, grant] : grants) {
                QTest::addRow("%s, %s", window.name, session)
                    << QString::fromLatin1(window.file) << window.properties
                    << QString::fromLatin1(window.state) << static_cast<int>(grant);
            }
        }
    }

    void chineseLinesBreakBetweenWords() {
        QFETCH(QString, file);
        QFETCH(QStringList, properties);
        QFETCH(QString, state);
        QFETCH(int, grant);
        using namespace Qt::StringLiterals;
        // Words a line must not split, among them those the texts were seen split in.
        const QStringList words{u"显示器"_s, u"开启"_s, u"没有"_s,   u"扩展"_s, u"注销"_s,
                                u"登录"_s,   u"会话"_s, u"设置"_s,   u"鼠标"_s, u"权限"_s,
                                u"阻挡"_s,   u"弹出"_s, u"快捷键"_s, u"固定"_s, u"等待"_s,
                                u"重新"_s,   u"屏幕"_s, u"边缘"_s,   u"隐藏"_s, u"程序"_s,
                                u"浏览器"_s, u"邮件"_s, u"地址"_s,   u"问题"_s, u"反馈"_s};
        const auto trust = static_cast<platform::TrustGrant>(grant);
        // The texts for this kind of session are put on both the model and the texts stub, because
        // some windows are given one and some the other.
        const QVariantMap texts = platformTextPairs(trust);
        QObject* model = stub("model");
        for (QObject* holder : {model, stub("texts")}) {
            holder->setProperty("platformTexts", texts);
            holder->setProperty("isChinese", true);
        }
        InterfaceFont::use(true);
        // Takes the Chinese wording always, as this test has no English rows.
        const auto t = [](std::string_view, std::string_view zh) { return std::string(zh); };
        if (state == QStringLiteral("pinWaiting")) {
            setWaitingPin(PinWait::forPinnedDisplay, t);
        } else if (state == QStringLiteral("oneDisplay")) {
            setWaitingPin(PinWait::forSecondDisplay, t);
        } else if (state == QStringLiteral("guardFailed")) {
            model->setProperty("pinNotice", QString::fromStdString(guardFailureText(
                                                GuardEventKind::runawayStop, trust, t)));
        } else if (state == QStringLiteral("noDock")) {
            model->setProperty("dockNotice", u"未找到 Dock：Quillmere 按其位于底部处理"_s);
        }
        // True in all states but one, so that the notices about unopened addresses show up only
        // where they are wanted.
        model->setProperty("opens", state != QStringLiteral("unopened"));
        QVERIFY(build(file, properties));
        auto* window = qobject_cast<QQuickWindow*>(root_.get());
        if (state == QStringLiteral("unopened")) {
            emitFrom(QStringLiteral("privacyPolicyButton"), QStringLiteral("clicked"));
            emitFrom(QStringLiteral("contactSupportButton"), QStringLiteral("clicked"));
        }
        if (file.contains(QStringLiteral("Guide"))) {
            window->setProperty("guideState", state);
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::qWait(700);

        std::vector<QQuickItem*> shown;
        collectTexts(window->contentItem(), shown);
        int wrapping = 0;
        for (QQuickItem* item : shown) {
            // An item without this property gives an empty string and is skipped. The others keep
            // the text as written apart from the text they display.
            const QString plain = item->property("plainText").toString();
            if (plain.isEmpty()) {
                continue;
            }
            ++wrapping;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
            QVERIFY(accessible);
            // A screen reader has to get the text as written, without the joiners that the
            // displayed text carries for the sake of line breaks.
            QCOMPARE(accessible->text(QAccessible::Name), plain);

            // The displayed text, joiners included, is what gets laid out here, with the item's
            // own font and wrapping. Otherwise the breaks found would not be those on screen.
            const QString text = item->property("text").toString();
            const QFont font = item->property("font").value<QFont>();
            QTextOption option;
            option.setWrapMode(
                static_cast<QTextOption::WrapMode>(item->property("wrapMode").toInt()));
            const double own = item->width();
            // Starts at the item's real width and goes down to half of it in steps of 3 pixels. A
            // width of 300 is thus tried at 300, 297 and so on to 150, which finds breaks that
            // another font size or window might bring.
            for (double width = own; width >= own / 2; width -= 3) {
                QTextLayout layout(text, font);
                layout.setTextOption(option);
                layout.beginLayout();
                int lines = 0;
                // createLine() returns an invalid line once the whole text is used up, which ends
                // the loop. Each line needs its width before the next one is asked for, since that
                // fixes where it stops.
                for (QTextLine line = layout.createLine(); line.isValid();
                     line = layout.createLine()) {
                    line.setLineWidth(width);
                    ++lines;
                    // The first line begins where the text begins, and that is no break.
                    if (line.textStart() == 0) {
                        continue;
                    }
                    // Where the line starts, in the text as written.
                    const qsizetype at = text.left(line.textStart()).remove(QChar(0x2060)).size();
                    for (const QString& word : words) {
                        // Goes through all occurrences of the word, as a text can contain it more
                        // than once.
                        for (qsizetype start = plain.indexOf(word); start >= 0;
                             start = plain.indexOf(word, start + 1)) {
                            // A break may fall before the word or after it. For a word of three
                            // characters at index 4, breaks at 4 and 7 pass, while 5 and 6 lie
                            // inside it and fail. The message shows the text on both sides of the
                            // break.
                            QVERIFY2(
                                at <= start || at >= start + word.size(),
                                qPrintable(QStringLiteral("%1 px: %2|%3")
                                               .arg(width)
                                               .arg(plain.left(at).right(12), plain.mid(at, 12))));
                        }
                    }
                }
                layout.endLayout();
                // The item lays its text out the same way.
                if (width == own) {
                    // The item may stop at a maximum number of lines, while the layout here runs
                    // on to the end, so the smaller number is compared. Agreement shows that the
                    // widths below the real one are a fair test too.
                    const int most = item->property("maximumLineCount").toInt();
                    QCOMPARE(std::min(lines, most), item->property("lineCount").toInt());
                }
            }
        }
        // If no item had a plain text, the loop would have skipped them all and the test would
        // pass without having looked at a single line.
        QVERIFY(wrapping > 0);
    }

    // A menu title too long for its row is shortened and offered whole in a tooltip.
    void longMenuTitlesKeepTheirWholeText() {
        QVariantList rows = stub("menu")->property("rows").toList();
        // The list is a copy, so the changed row goes back into it and the list is set again
        // before the window is built.
        QVariantMap row = rows.last().toMap();
        row.insert("title", QStringLiteral("Prevent Dock Pop-Up on Every Display at Once"));
        rows.last() = row;
        stub("menu")->setProperty("rows", rows);
        QVERIFY(build(QStringLiteral("StatusMenuWindow.qml"), {"menu", "theme"}));
        auto* window = qobject_cast<QQuickWindow*>(root_.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem* title = nullptr;
        std::vector<QQuickItem*> texts;
        collectTexts(window->contentItem(), texts);
        for (QQuickItem* text : texts) {
            // The item's text property stays whole when the display is shortened, so the row can
            // be found by how its title begins.
            if (text->objectName() == QStringLiteral("menuRowTitle") &&
                text->property("text").toString().startsWith(QStringLiteral("Prevent"))) {
                title = text;
            }
        }
        QVERIFY(title);
        QVERIFY(title->property("truncated").toBool());
        // The tooltip's text is an attached property, which is resolved through the imports of the
        // item's own QML context. That is why the context is passed along.
        QCOMPARE(QQmlProperty(title, QStringLiteral("ToolTip.text"), qmlContext(title)).read(),
                 QVariant(QStringLiteral("Prevent Dock Pop-Up on Every Display at Once")));
        QVERIFY(title->mapRectToScene(QRectF(0, 0, title->width(), title->height())).right() <=
                window->width());
    }

private:
    // The stubs are properties of the root object in Stubs.qml. A name that does not exist there
    // gives null, which the callers do not check.
    QObject* stub(const char* name) const { return stubs_->property(name).value<QObject*>(); }

    // What the application's theme derives for GNOME's blue accent.
    void useGnomeBlue(bool dark) {
        QObject* theme = stub("theme");
        theme->setProperty("dark", dark);
        theme->setProperty("accent", QColor(0x35, 0x84, 0xe4));
        theme->setProperty("accentFill", QuillmereThemeColors::readableOn(QColor(0x35, 0x84, 0xe4),
                                                                          Qt::white, 5.0));
        theme->setProperty(
            "accentText", QuillmereThemeColors::readableOn(QColor(0x35, 0x84, 0xe4),
                                                           QuillmereTheme::textSurface(dark), 5.5));
    }

    // The model's texts for a pin that waits, as the application words them.
    void setWaitingPin(PinWait wait, const ContentViewText::Localize& t) {
        QObject* model = stub("model");
        model->setProperty("pinSet", true);
        model->setProperty("lockStatusText",
                           QString::fromStdString(ContentViewText::lockStatusText(false, wait, t)));
        model->setProperty("lockButtonTitle",
                           QString::fromStdString(ContentViewText::lockButtonTitle(true, t)));
        model->setProperty("pinNotice", QString::fromStdString(
                                            ContentViewText::pinNotice(wait, "DELL U2720Q", t)));
    }

    // Creates a window from the module's resources and keeps it in root_, in place of an earlier
    // one. On failure it prints the QML errors and returns false, so callers wrap it in QVERIFY.
    // Stub values the window should start with have to be set before.
    bool build(const QString& file, const QStringList& properties) {
        QVariantMap initial;
        for (const QString& name : properties) {
            // The stubs are handed over at creation and not afterwards, so the bindings find their
            // objects the first time they are evaluated.
            initial.insert(name, QVariant::fromValue(stub(name.toLatin1().constData())));
        }
        QQmlComponent component(engine_.get(), QUrl(QStringLiteral("qrc:/Quillmere/") + file));
        // Qt 6.4 crashes creating a component that did not compile.
        if (!component.isReady()) {
            qWarning("%s", qPrintable(component.errorString()));
            return false;
        }
        root_.reset(component.createWithInitialProperties(initial));
        if (!root_) {
            qWarning("%s", qPrintable(component.errorString()));
        }
        return root_ != nullptr;
    }

    // Emits a signal of the named control by its name, without a mouse and without regard to
    // whether the control is enabled. QVERIFY returns only from this helper: the test is marked as
    // failed, but its caller goes on.
    void emitFrom(const QString& control, const QString& signal) {
        QObject* object = findNamed(root_.get(), control);
        QVERIFY2(object, qPrintable(control));
        QVERIFY(QMetaObject::invokeMethod(object, signal.toLatin1().constData()));
    }

    // Empties the record first, so the answer belongs to this signal alone. It returns the last
    // call, or an empty string if there was none, which then fails the comparison in the caller.
    QString lastCallAfter(const QString& control, const QString& signal) {
        stubs_->setProperty("calls", QVariantList{});
        emitFrom(control, signal);
        const QVariantList calls = stubs_->property("calls").toList();
        return calls.isEmpty() ? QString() : calls.constLast().toString();
    }

    // Members are destroyed in reverse order, so the window goes first, then the stubs, then the
    // engine, the same order that cleanup() follows.
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QObject> stubs_;
    std::unique_ptr<QObject> root_;
};

} // namespace quillmere

// Supplies main() with the application object and runs the test class. The class is declared in
// this source file and not in a header, so its generated meta-object code has to be included
// below.
QTEST_MAIN(quillmere::ViewsTest)
#include "ViewsTest.moc"
