/*
 * Runs the window controller with real QML windows and checks when it reuses, centres, moves or
 * destroys them. The tests open and close windows through the controller, then look at position,
 * visibility and lifetime. Closing clears the controller's pointer at once, but the window object
 * goes later through the event loop, so tests of its destruction flush the deferred deletes first.
 * The settings window depends on the main one: closing main takes settings along, while closing
 * settings leaves main open.
 */
#include "QmlWindowFactory.h"
#include "QuillmereModelBridge.h"
#include "QuillmereWindowController.h"
#include "ShellTestSupport.h"
#include "platform/qt/QuillmereTheme.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>

namespace quillmere::test {

namespace {

// Member order matters: the controller is built from the factory, the bridge and the theme, so it
// is declared last and destroyed first.
struct WindowsFixture : ModelFixture {
    WindowsFixture() : bridge(*model, fake.trust), windows(factory, &bridge, &theme) {}

    // Where a window of that size stands centred in the primary screen's available area.
    static QPoint centred(QSize size) {
        // With an available area of 1920 x 1040 at the origin, the centre is (959, 519), and a 700
        // x 516 window lands at (610, 262). QRect does the integer rounding.
        QRect frame(QPoint(), size);
        frame.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
        return frame.topLeft();
    }
    static QPoint centredOver(const QWindow& window, QSize size) {
        QRect frame(QPoint(), size);
        frame.moveCenter(window.geometry().center());
        return frame.topLeft();
    }

    QuillmereTheme theme;
    QmlWindowFactory factory;
    QuillmereModelBridge bridge;
    QuillmereWindowController windows;
};

// Closed windows go with the next turns of the event loop.
void letClosedWindowsGo() {
    // processEvents alone can leave deferred deletes in the queue, so they are sent by type first,
    // for all receivers. The second call handles whatever the deletions posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class QuillmereWindowControllerTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showTwiceKeepsOneWindowWhereItIs() {
        WindowsFixture f;
        f.windows.show();
        // A QPointer turns null when its window is deleted, so a replaced window would show up as
        // a failure and not as a dangling pointer.
        QPointer<QQuickWindow> first = f.windows.mainWindow();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QCOMPARE(first->size(), QSize(700, 516));
        QCOMPARE(first->position(), WindowsFixture::centred({700, 516}));
        // Moved off centre, so a second show() that centred again would be noticed.
        first->setPosition(first->position() + QPoint(30, 20));
        const QPoint moved = first->position();
        f.windows.show();
        QCOMPARE(f.windows.mainWindow(), first.data());
        QCOMPARE(first->position(), moved);
    }

    void showAfterCloseBuildsAFreshCentredWindow() {
        WindowsFixture f;
        f.windows.show();
        QPointer<QQuickWindow> first = f.windows.mainWindow();
        first->setPosition(10, 10);
        f.windows.closeMainWindow();
        // Gone for the controller immediately; the object itself is checked only after the flush.
        QVERIFY(!f.windows.mainWindow());
        letClosedWindowsGo();
        QVERIFY(first.isNull());
        f.windows.show();
        QVERIFY(f.windows.mainWindow());
        QCOMPARE(f.windows.mainWindow()->position(), WindowsFixture::centred({700, 516}));
    }

    void hiddenWindowIsReusedAndCentredAgain() {
        WindowsFixture f;
        f.windows.show();
        QQuickWindow* window = f.windows.mainWindow();
        window->setPosition(5, 5);
        // Hiding keeps the object, unlike closing, so the same window must come back. Its position
        // is not kept: showing a hidden window centres it.
        window->hide();
        f.windows.show();
        QCOMPARE(f.windows.mainWindow(), window);
        QCOMPARE(window->position(), WindowsFixture::centred({700, 516}));
    }

    void settingsOpenCentredOverTheMainWindowAndFollowIt() {
        WindowsFixture f;
        // No main window exists yet; asking for settings has to open both.
        f.windows.showSettings();
        QQuickWindow* main = f.windows.mainWindow();
        QQuickWindow* settings = f.windows.settingsWindow();
        QVERIFY(main && settings);
        QVERIFY(settings->isVisible());
        // On Linux it opens as large as its sections need, and no narrower than 420.
        QVERIFY(settings->width() >= 420 && settings->height() >= 400);
        QCOMPARE(settings->transientParent(), main);
        // Its last texts may settle on its first frame, a few pixels taller.
        QVERIFY((settings->position() - WindowsFixture::centredOver(*main, settings->size()))
                    .manhattanLength() <= 8);
        // The offset is measured, not computed, so the few pixels tolerated above do not matter
        // for following.
        const QPoint offset = settings->position() - main->position();
        main->setPosition(main->position() + QPoint(-40, 25));
        // The main window's move is followed through events, hence the wait.
        QTRY_COMPARE(settings->position() - main->position(), offset);
    }

    void showSettingsTwiceKeepsOneSettingsWindowRecentred() {
        WindowsFixture f;
        f.windows.showSettings();
        QQuickWindow* settings = f.windows.settingsWindow();
        settings->setPosition(settings->position() + QPoint(50, 50));
        // Delivers the move before settings are asked for again.
        QCoreApplication::processEvents();
        // A visible settings window is centred again, whereas a visible main window stays where
        // the user put it.
        f.windows.showSettings();
        QCOMPARE(f.windows.settingsWindow(), settings);
        QVERIFY((settings->position() -
                 WindowsFixture::centredOver(*f.windows.mainWindow(), settings->size()))
                    .manhattanLength() <= 8);
    }

    void closingTheMainWindowClosesBoth() {
        WindowsFixture f;
        f.windows.showSettings();
        QPointer<QQuickWindow> main = f.windows.mainWindow();
        QPointer<QQuickWindow> settings = f.windows.settingsWindow();
        f.windows.closeMainWindow();
        QVERIFY(!f.windows.mainWindow());
        QVERIFY(!f.windows.settingsWindow());
        // Both pointers are already cleared; this is about the objects. The QML engine may need
        // further turns, so it is waited for.
        letClosedWindowsGo();
        QVERIFY(main.isNull());
        QVERIFY(settings.isNull());
        // Their QML goes with them.
        QTRY_VERIFY(!f.factory.hasEngine());
    }

    void closingTheSettingsWindowLeavesTheMainWindow() {
        WindowsFixture f;
        f.windows.showSettings();
        QQuickWindow* main = f.windows.mainWindow();
        f.windows.closeSettingsWindow();
        QVERIFY(!f.windows.settingsWindow());
        QCOMPARE(f.windows.mainWindow(), main);
        QVERIFY(main->isVisible());
        // No longer followed.
        main->setPosition(main->position() + QPoint(10, 10));
        letClosedWindowsGo();
        // The main window still needs the engine, so closing settings alone must not release it.
        QVERIFY(f.factory.hasEngine());
    }

    void showRestoresAMinimizedWindow() {
        WindowsFixture f;
        f.windows.show();
        QQuickWindow* window = f.windows.mainWindow();
        f.windows.minimizeMainWindow();
        // Window states are flags and may be combined, so only the minimized bit is tested.
        QVERIFY(window->windowStates() & Qt::WindowMinimized);
        f.windows.show();
        QVERIFY(!(window->windowStates() & Qt::WindowMinimized));
    }

    void windowOperationsWithoutWindowsDoNothing() {
        WindowsFixture f;
        f.windows.closeMainWindow();
        f.windows.minimizeMainWindow();
        f.windows.closeSettingsWindow();
        QVERIFY(!f.windows.mainWindow());
        // The engine is created on demand, and none of these calls may cause that.
        QVERIFY(!f.factory.hasEngine());
    }
};

namespace {
const bool registered = registerTest<QuillmereWindowControllerTests>();
}

} // namespace quillmere::test

#include "QuillmereWindowControllerTests.moc"
