#include "QmlWindowFactory.h"
#include "QtAlertPresenter.h"
#include "QtGuidePresenter.h"
#include "ShellTestSupport.h"
#include "engine/QuillmerePreferences.h"
#include "platform/qt/QuillmereTheme.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace quillmere::test {

namespace {

// The visible window of ours that declares this QML signal.
QQuickWindow* windowWithSignal(const char* signature) {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->metaObject()->indexOfSignal(signature) >= 0) {
            return qobject_cast<QQuickWindow*>(window);
        }
    }
    return nullptr;
}

// Every text the item and its descendants show.
QStringList shownTexts(const QQuickItem* item) {
    QStringList texts;
    if (const QVariant text = item->property("text");
        text.isValid() && !text.toString().isEmpty()) {
        texts.append(text.toString());
    }
    for (const QQuickItem* child : item->childItems()) {
        texts.append(shownTexts(child));
    }
    return texts;
}

struct PresenterFixture {
    fake::FakePlatform fake;
    QuillmereTheme theme;
    QmlWindowFactory factory;
};

} // namespace

class PermissionPresenterTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void alertAnswers_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("willCloseCalls");
        QTest::newRow("open settings") << "openSettingsRequested" << modalResponseOpenSettings << 1;
        QTest::newRow("not now") << "cancelRequested" << modalResponseNotNow << 1;
        QTest::newRow("close button") << "close" << modalResponseNotNow << 1;
    }
    void alertAnswers() {
        QFETCH(QString, answer);
        QFETCH(int, code);
        QFETCH(int, willCloseCalls);
        PresenterFixture f;
        f.fake.settings.values[QuillmerePreferences::appLanguageKey] = std::string("chinese");
        QtAlertPresenter presenter(f.factory, &f.theme, f.fake.settings, f.fake.languages,
                                   platform::TrustGrant::shellExtension);
        int closes = 0;
        bool centred = false;
        bool chinese = false;
        QStringList shown;
        std::unique_ptr<ModalPanel> panel;
        // As the permission flow wires it: a button stops the loop, then closes the panel.
        const auto finish = [&panel](int withCode) {
            panel->stopModal(withCode);
            panel->close();
        };
        panel = presenter.createAlertPanel([&] { finish(modalResponseOpenSettings); },
                                           [&] { finish(modalResponseNotNow); },
                                           [&] {
                                               ++closes;
                                               panel->stopModal(modalResponseNotNow);
                                           });
        QTimer::singleShot(0, [&] {
            QQuickWindow* alert = windowWithSignal("openSettingsRequested()");
            QVERIFY(alert);
            QCOMPARE(alert->size(), QSize(480, 372));
            QRect expected(QPoint(), alert->size());
            expected.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
            centred = alert->position() == expected.topLeft();
            chinese = alert->property("texts").value<QObject*>()->property("isChinese").toBool();
            shown = shownTexts(alert->contentItem());
            if (answer == "close") {
                alert->close();
            } else {
                QMetaObject::invokeMethod(alert, answer.toLatin1().constData());
            }
        });
        QCOMPARE(panel->runModal(), code);
        QCOMPARE(closes, willCloseCalls);
        QVERIFY(centred);
        QVERIFY(chinese);
        // The session's grant picks the words: here GNOME's extension.
        QVERIFY(shown.contains(QStringLiteral("需要开启 Quillmere 的 GNOME Shell 扩展")));
        QVERIFY(shown.contains(QStringLiteral("开启扩展")));
        panel.reset();
        QTRY_VERIFY(!windowWithSignal("openSettingsRequested()"));
    }

    void guidePanelShowsItsStateWhereItIsPut() {
        PresenterFixture f;
        QtGuidePresenter presenter(f.factory, &f.theme, f.fake.settings, f.fake.languages,
                                   f.fake.displays, platform::TrustGrant::shellExtension);
        int closeRequests = 0;
        auto panel = presenter.createGuidePanel([&] { ++closeRequests; });
        QCOMPARE(panel->frameSize(), (Size{360, 500}));
        panel->setState(PermissionGuideState::timeout);
        // Desktop space: 100 from the left, its bottom edge 50 above the primary's.
        panel->setFrameOrigin({100, 50});
        panel->orderFrontRegardless();
        QQuickWindow* guide = windowWithSignal("closeRequested()");
        QVERIFY(guide);
        QCOMPARE(guide->property("guideState").toString(), "timeout");
        QVERIFY(
            shownTexts(guide->contentItem())
                .contains(QStringLiteral("Extension not detected yet. Make sure Quillmere is on "
                                         "in Extensions, or log out and back in once.")));
        QVERIFY(guide->property("appFileUrl").toString().startsWith("file:///"));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(guide->position(), QPoint(screen.x() + 100, screen.bottom() + 1 - 50 - 500));
        panel->setState(PermissionGuideState::success);
        QCOMPARE(guide->property("guideState").toString(), "success");
        QMetaObject::invokeMethod(guide, "closeRequested");
        QCOMPARE(closeRequests, 1);
        panel->close();
        QTRY_VERIFY(!windowWithSignal("closeRequested()"));
        // The panel lives on: the next show builds its window again, as it was left.
        panel->orderFrontRegardless();
        guide = windowWithSignal("closeRequested()");
        QVERIFY(guide);
        QCOMPARE(guide->property("guideState").toString(), "success");
        panel.reset();
        QTRY_VERIFY(!f.factory.hasEngine());
    }

    void pointerIsInDesktopSpace() {
        PresenterFixture f;
        QtGuidePresenter presenter(f.factory, &f.theme, f.fake.settings, f.fake.languages,
                                   f.fake.displays, platform::TrustGrant::nothing);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCursor::setPos(screen.topLeft() + QPoint(30, 40));
        const auto pointer = presenter.pointerLocation();
        QVERIFY(pointer);
        QCOMPARE(pointer->x, 30.0);
        QCOMPARE(pointer->y, static_cast<double>(screen.height() - 40));
    }
};

namespace {
const bool registered = registerTest<PermissionPresenterTests>();
}

} // namespace quillmere::test

#include "PermissionPresenterTests.moc"
