// The QML views against stand-ins for the application's objects: every
// window builds cleanly, each control calls the operation it stands for, and
// every symbol the views name is drawn by the icon font.

#include "ShadowImageProvider.h"
#include "SoftwareRendering.h"
#include "SymbolTable.h"

#include <QFontDatabase>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextLayout>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <memory>

Q_IMPORT_QML_PLUGIN(QuillmerePlugin)

namespace quillmere {

namespace {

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
    if (auto* item = qobject_cast<QQuickItem*>(root)) {
        for (QQuickItem* child : item->childItems()) {
            if (QObject* found = findNamed(child, name)) {
                return found;
            }
        }
    }
    if (auto* window = qobject_cast<QQuickWindow*>(root)) {
        return findNamed(window->contentItem(), name);
    }
    return nullptr;
}

} // namespace

class ViewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        useSoftwareRendering();
        QVERIFY(QFontDatabase::addApplicationFont(
                    QStringLiteral(":/Quillmere/MaterialIcons-Regular.ttf")) >= 0);
    }

    void init() {
        engine_ = std::make_unique<QQmlEngine>();
        engine_->addImportPath(QStringLiteral("qrc:/"));
        ShadowImageProvider::install(*engine_);
        QQmlComponent component(engine_.get(), QUrl::fromLocalFile(QStringLiteral(
                                                   QUILLMERE_VIEWS_TEST_DIR "/Stubs.qml")));
        stubs_.reset(component.create());
        QVERIFY2(stubs_, qPrintable(component.errorString()));
    }

    void cleanup() {
        root_.reset();
        stubs_.reset();
        engine_.reset();
    }

    void symbolsAreDrawnAsOneGlyph_data() {
        QTest::addColumn<QString>("symbol");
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
                                 "macwindow",
                                 "globe",
                                 "keyboard",
                                 "hand.raised",
                                 "lifepreserver",
                                 "envelope",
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

        QTextLayout layout(ligature, QFont(QStringLiteral("Material Icons"), 24));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        qsizetype glyphs = 0;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            QCOMPARE(run.rawFont().familyName(), QStringLiteral("Material Icons"));
            glyphs += run.glyphIndexes().size();
        }
        QCOMPARE(glyphs, 1);
    }

    void unknownSymbolsDrawNothing() {
        QVERIFY(materialIconLigature("no.such.symbol").empty());
        QVERIFY(materialIconLigature("").empty());
    }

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
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QVERIFY(build(file, properties));
    }

    void mainWindowControlsCallTheirOperations_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("call");
        QTest::newRow("close") << "closeButton"
                               << "action"
                               << "closeMainWindow";
        QTest::newRow("minimise") << "minimizeButton"
                                  << "action"
                                  << "minimizeMainWindow";
        QTest::newRow("settings") << "settingsButton"
                                  << "clicked"
                                  << "showSettings";
        QTest::newRow("first card") << "displayCard0"
                                    << "action"
                                    << "selectDisplay:1";
        QTest::newRow("second card") << "displayCard1"
                                     << "action"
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
        QCOMPARE(language->property("currentIndex").toInt(), 0);
        QCOMPARE(shortcut->property("currentIndex").toInt(), 0);

        QVERIFY(QMetaObject::invokeMethod(language, "picked", Q_ARG(QString, "chinese")));
        QVERIFY(QMetaObject::invokeMethod(shortcut, "picked", Q_ARG(QString, "command")));
        QCOMPARE(model->property("appLanguage").toString(), QStringLiteral("chinese"));
        QCOMPARE(model->property("temporaryUnlockModifier").toString(), QStringLiteral("command"));
        // The pickers follow the model, also when it changes elsewhere.
        QCOMPARE(language->property("currentIndex").toInt(), 2);
        model->setProperty("temporaryUnlockModifier", QStringLiteral("shift"));
        QCOMPARE(shortcut->property("currentIndex").toInt(), 2);
    }

    void pinButtonNeedsASelectedDisplay() {
        QVERIFY(build(QStringLiteral("QuillmereWindow.qml"), {"model", "windows", "theme"}));
        QObject* pin = findNamed(root_.get(), QStringLiteral("pinButton"));
        QVERIFY(pin);
        QVERIFY(pin->property("enabled").toBool());
        stub("model")->setProperty("hasSelectedDisplay", false);
        QVERIFY(!pin->property("enabled").toBool());
    }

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
        QSignalSpy open(root_.get(), SIGNAL(openSettingsRequested()));
        QSignalSpy cancel(root_.get(), SIGNAL(cancelRequested()));
        emitFrom(QStringLiteral("openSettingsButton"), QStringLiteral("clicked"));
        QCOMPARE(open.count(), 1);
        QCOMPARE(cancel.count(), 0);
        emitFrom(QStringLiteral("notNowButton"), QStringLiteral("clicked"));
        QCOMPARE(cancel.count(), 1);
    }

    void guideDoneCloses_andIsDisabledOnSuccess() {
        QVERIFY(build(QStringLiteral("QuillmerePermissionGuidePanel.qml"), {"texts", "theme"}));
        QSignalSpy close(root_.get(), SIGNAL(closeRequested()));
        emitFrom(QStringLiteral("doneButton"), QStringLiteral("clicked"));
        emitFrom(QStringLiteral("closeButton"), QStringLiteral("clicked"));
        QCOMPARE(close.count(), 2);

        QObject* done = findNamed(root_.get(), QStringLiteral("doneButton"));
        QVERIFY(done->property("enabled").toBool());
        root_->setProperty("guideState", QStringLiteral("success"));
        QVERIFY(!done->property("enabled").toBool());
        root_->setProperty("guideState", QStringLiteral("timeout"));
        QVERIFY(done->property("enabled").toBool());
    }

    // Only enabled action rows and the switches answer a click; a switch
    // row's own body does nothing.
    void menuRowsAnswerClicksByTheirKind() {
        QVERIFY(build(QStringLiteral("StatusMenuWindow.qml"), {"menu", "theme"}));
        auto* window = qobject_cast<QQuickWindow*>(root_.get());
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        const auto clickAt = [&](QQuickItem* item, qreal x) {
            stubs_->setProperty("calls", QVariantList{});
            const QPointF point = item->mapToScene(QPointF(x, item->height() / 2));
            QTest::mouseClick(window, Qt::LeftButton, {}, point.toPoint());
            return stubs_->property("calls").toList();
        };
        const auto row = [&](int index) {
            return qobject_cast<QQuickItem*>(
                findNamed(root_.get(), QStringLiteral("menuRow%1").arg(index)));
        };
        QQuickItem* switchRow = row(0);
        QQuickItem* disabledRow = row(3);
        QQuickItem* actionRow = row(4);
        QVERIFY(switchRow && disabledRow && actionRow);

        QCOMPARE(clickAt(switchRow, 60), QVariantList{});
        QCOMPARE(clickAt(switchRow, switchRow->width() - 20), QVariantList{"activate:0"});
        QCOMPARE(clickAt(disabledRow, 60), QVariantList{});
        QCOMPARE(clickAt(actionRow, 60), QVariantList{"activate:4"});
    }

private:
    QObject* stub(const char* name) const { return stubs_->property(name).value<QObject*>(); }

    bool build(const QString& file, const QStringList& properties) {
        QVariantMap initial;
        for (const QString& name : properties) {
            initial.insert(name, QVariant::fromValue(stub(name.toLatin1().constData())));
        }
        QQmlComponent component(engine_.get(), QUrl(QStringLiteral("qrc:/Quillmere/") + file));
        root_.reset(component.createWithInitialProperties(initial));
        if (!root_) {
            qWarning("%s", qPrintable(component.errorString()));
        }
        return root_ != nullptr;
    }

    void emitFrom(const QString& control, const QString& signal) {
        QObject* object = findNamed(root_.get(), control);
        QVERIFY2(object, qPrintable(control));
        QVERIFY(QMetaObject::invokeMethod(object, signal.toLatin1().constData()));
    }

    QString lastCallAfter(const QString& control, const QString& signal) {
        stubs_->setProperty("calls", QVariantList{});
        emitFrom(control, signal);
        const QVariantList calls = stubs_->property("calls").toList();
        return calls.isEmpty() ? QString() : calls.constLast().toString();
    }

    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QObject> stubs_;
    std::unique_ptr<QObject> root_;
};

} // namespace quillmere

QTEST_MAIN(quillmere::ViewsTest)
#include "ViewsTest.moc"
