#include "QmlWindowFactory.h"
#include "QtAlertPresenter.h"
#include "QtGuidePresenter.h"
#include "ShellTestSupport.h"
#include "engine/QuillmerePreferences.h"
#include "platform/qt/QtMainQueue.h"
#include "platform/qt/QuillmereTheme.h"
#include "state/QuillmereModel.h"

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
    // The signature has to be in Qt's normalized form, parentheses included, or indexOfSignal()
    // finds nothing. Hidden windows are passed over, so a null result also serves the tests as
    // proof that a window has closed.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->metaObject()->indexOfSignal(signature) >= 0) {
            return qobject_cast<QQuickWindow*>(window);
        }
    }
    return nullptr;
}

// Every text the item and its descendants show, as a reader sees it: without
// the word joiners that keep Chinese words whole on their lines.
QStringList shownTexts(const QQuickItem* item) {
    QStringList texts;
    if (const QVariant text = item->property("text");
        text.isValid() && !text.toString().isEmpty()) {
        texts.append(text.toString().remove(QChar(0x2060)));
    }
    for (const QQuickItem* child : item->childItems()) {
        texts.append(shownTexts(child));
    }
    return texts;
}

// Knows whether an alert's show() is on the stack.
class ShowWatch final : public AlertPresenter {
public:
    // Both the wrapped presenter and this object are held by reference from here on, so they have
    // to outlive the panels made through them.
    explicit ShowWatch(AlertPresenter& presenter) : presenter_(presenter) {}

    void activateApplication() override { presenter_.activateApplication(); }
    std::unique_ptr<AlertPanel> createAlertPanel(std::function<void()> onOpenSettings,
                                                 std::function<void()> onCancel) override {
        // The callbacks go to the real panel untouched; the wrapper only brackets show(), so
        // answers take the same path as without it.
        return std::make_unique<Watched>(
            *this, presenter_.createAlertPanel(std::move(onOpenSettings), std::move(onCancel)));
    }

    // True just while the inner show() has not returned. A task that runs then can only have been
    // served by an event loop nested inside show().
    bool showing = false;
    int shows = 0;

private:
    class Watched final : public AlertPanel {
    public:
        Watched(ShowWatch& watch, std::unique_ptr<AlertPanel> panel)
            : watch_(watch), panel_(std::move(panel)) {}
        void show() override {
            ++watch_.shows;
            watch_.showing = true;
            panel_->show();
            watch_.showing = false;
        }
        void close() override { panel_->close(); }

    private:
        ShowWatch& watch_;
        std::unique_ptr<AlertPanel> panel_;
    };

    AlertPresenter& presenter_;
};

// Members are destroyed in reverse order, so the factory goes before the theme and the fakes.
// Presenters are declared after the fixture in each test and so go before all three.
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
        QTest::addColumn<bool>("opensSettings");
        QTest::newRow("open settings") << "openSettingsRequested" << true;
        QTest::newRow("not now") << "cancelRequested" << false;
        QTest::newRow("close button") << "close" << false;
    }
    void alertAnswers() {
        QFETCH(QString, answer);
        QFETCH(bool, opensSettings);
        PresenterFixture f;
        // The stored language is what the Chinese texts checked below come from.
        f.fake.settings.values[QuillmerePreferences::appLanguageKey] = std::string("chinese");
        QtAlertPresenter presenter(f.factory, &f.theme, f.fake.settings, f.fake.languages,
                                   platform::TrustGrant::shellExtension);
        int openings = 0;
        int cancels = 0;
        // Declared ahead of the assignment because both callbacks capture it by reference and
        // close the panel through it.
        std::unique_ptr<AlertPanel> panel;
        // As the permission flow wires it: the first answer closes the panel.
        panel = presenter.createAlertPanel(
            [&] {
                ++openings;
                panel->close();
            },
            [&] {
                ++cancels;
                panel->close();
            });
        panel->show();
        QQuickWindow* alert = windowWithSignal("openSettingsRequested()");
        QVERIFY(alert);
        // show() has to return with the question still open; a modal show would not come back
        // before an answer.
        QCOMPARE(openings + cancels, 0);
        QCOMPARE(alert->size(), QSize(480, 372));
        // Centred in the available area, which leaves out docks and bars. For an area of 1920x1080
        // at (0, 0) the centre is (959, 539), and a 480x372 window gets its top left at (720,
        // 354).
        QRect expected(QPoint(), alert->size());
        expected.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
        QCOMPARE(alert->position(), expected.topLeft());
        QVERIFY(alert->property("texts").value<QObject*>()->property("isChinese").toBool());
        // The session's grant picks the words: here GNOME's extension.
        const QStringList shown = shownTexts(alert->contentItem());
        QVERIFY(shown.contains(QStringLiteral("需要开启 Quillmere 的 GNOME Shell 扩展")));
        QVERIFY(shown.contains(QStringLiteral("开启扩展")));
        // Closing the window directly stands for the close button and has to count as a cancel.
        // The other two rows emit the QML signal named in the row, as its button would.
        if (answer == "close") {
            alert->close();
        } else {
            QMetaObject::invokeMethod(alert, answer.toLatin1().constData());
        }
        QCOMPARE(openings, opensSettings ? 1 : 0);
        QCOMPARE(cancels, opensSettings ? 0 : 1);
        QTRY_VERIFY(!windowWithSignal("openSettingsRequested()"));
        // Destroying a panel that was already answered must not report a second answer, hence the
        // sum of exactly one afterwards.
        panel.reset();
        QCOMPARE(openings + cancels, 1);
    }

    // The alert stays up without a loop of its own: what the main loop has to
    // do meanwhile (a display change, which the running guard and the model
    // both take) runs from the main loop after the alert was shown, never
    // inside it, and the alert's answer then carries on as before.
    void theLoopIsNotServedInsideTheAlert() {
        PresenterFixture f;
        QtMainQueue queue;
        platform::Platform services{queue,           f.fake.taps,      f.fake.displays,
                                    f.fake.dock,     f.fake.trust,     f.fake.opener,
                                    f.fake.settings, f.fake.languages, f.fake.loginItem};
        f.fake.displays.set(twoScreens());
        QtAlertPresenter shown(f.factory, &f.theme, f.fake.settings, f.fake.languages,
                               platform::TrustGrant::accessibilityPermission);
        ShowWatch alerts(shown);
        StubGuidePresenter guides;
        auto guide = QuillmerePermissionGuideWindowController::create(services, guides);
        auto permission = QuillmereAccessibilityPermission::create(services, alerts, guide);
        auto model = QuillmereModel::create(services, *permission);
        model->toggleSelectedDisplayLock();
        QVERIFY(model->isGuardRunning());

        f.fake.trust.trusted = false;
        model->toggleHideDockOnAllDisplays(); // asks for the permission: the alert comes from the
                                              // loop
        bool changed = false;
        bool changedInsideAlert = false;
        queue.submit([&] {
            changedInsideAlert = alerts.showing;
            // The left display, now smaller: the pinned one is still there.
            f.fake.displays.change(
                {screen({-1280, 0, 1280, 1024}, 1, "Left Monitor", leftDisplayID, false),
                 twoScreens()[1]});
            changed = true;
        });
        QTRY_VERIFY(changed);
        QCOMPARE(alerts.shows, 1);
        QVERIFY(!changedInsideAlert);
        QTRY_COMPARE(model->displays().front().frame.width, 1280.0);
        // The grant has gone: the pin guards nothing and says why.
        const auto stopped = std::optional(GuardEventKind::untrusted);
        QVERIFY(!model->isGuardRunning());
        QCOMPARE(model->guardFailure(), stopped);
        QQuickWindow* alert = windowWithSignal("openSettingsRequested()");
        QVERIFY(alert);

        QMetaObject::invokeMethod(alert, "cancelRequested");
        QTRY_VERIFY(!windowWithSignal("openSettingsRequested()"));
        QVERIFY(f.fake.opener.opened.empty());
        QCOMPARE(model->guardFailure(), stopped);
        QVERIFY(!model->hidesDockOnAllDisplays());
        model.reset();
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
        // Desktop y counts up from the bottom, Qt's counts down from the top. On a 1080 high
        // screen at (0, 0), bottom() is 1079, so the top edge lands at 1079 + 1 - 50 - 500 = 530,
        // with x at 100.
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
        // With the panel gone its window goes too, and the factory then has to let go of its QML
        // engine.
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

        // Where the display list knows the pointer's screen better (Wayland),
        // that screen's middle, whatever Qt's stale pointer says.
        f.fake.displays.setScreenUnderPointer(twoScreens()[0]);
        const auto onLeft = presenter.pointerLocation();
        QVERIFY(onLeft);
        QCOMPARE(onLeft->x, -960.0);
        QCOMPARE(onLeft->y,
                 screen.height() * QGuiApplication::primaryScreen()->devicePixelRatio() - 540.0);
    }
};

namespace {
// Registration happens as a side effect of initializing this constant, so the class needs no
// mention elsewhere in the file.
const bool registered = registerTest<PermissionPresenterTests>();
}

} // namespace quillmere::test

#include "PermissionPresenterTests.moc"
