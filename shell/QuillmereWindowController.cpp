/*
 * Builds the main and settings windows from QML on demand, places them, and keeps the settings
 * window at a remembered offset from the main one. Positions requested here are queued in
 * settingsMoves_, so that a reported move can be told from one made by the user, which changes the
 * offset instead. Closing ends in windowWillClose, which clears the pointer and schedules the
 * deletion.
 */
#include "QuillmereWindowController.h"

#include "FramelessWindowShape.h"
#include "QmlSignalRelay.h"
#include "QmlWindowFactory.h"
#include "QuillmereWindowControllerBridge.h"
#include "platform/qt/DesktopSpace.h"
#include "state/QuillmereWindowPlacement.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QScreen>
#include <algorithm>

namespace quillmere {

namespace {

// The screen of the window that has the keyboard, else the primary one.
const QScreen* mainScreen() {
    if (const QWindow* focus = QGuiApplication::focusWindow(); focus && focus->screen()) {
        return focus->screen();
    }
    return QGuiApplication::primaryScreen();
}

std::optional<Rect> mainScreenVisibleFrame() {
    const QScreen* screen = mainScreen();
    if (!screen) {
        // Without a screen, show leaves the main window where it is, and showSettings passes the
        // empty value on to the placement.
        return std::nullopt;
    }
    return DesktopSpace::visibleFrame(*screen);
}

void restoreIfMinimized(QWindow& window) {
    if (window.windowStates() & Qt::WindowMinimized) {
        // Clears only the minimized bit, so a maximized window comes back maximized.
        window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
    }
}

constexpr std::size_t maximumPendingMoves = 64;

// Inner layouts first, so that each outer one sees its children's sizes.
void polishTree(QQuickItem* item) {
    if (!item) {
        return;
    }
    for (QQuickItem* child : item->childItems()) {
        polishTree(child);
    }
    item->ensurePolished();
}

} // namespace

// The bridge is a child of this object, so it is deleted only after the destructor body has
// deleted the windows whose QML uses it.
QuillmereWindowController::QuillmereWindowController(QmlWindowFactory& factory, QObject* model,
                                                     QObject* theme, QObject* parent)
    : QObject(parent), factory_(factory), model_(model), theme_(theme),
      bridge_(new QuillmereWindowControllerBridge(*this, this)) {}

QuillmereWindowController::~QuillmereWindowController() {
    // The settings window goes first, while the main window, its transient parent, still exists.
    // Either pointer may be null here.
    delete settingsWindow_;
    delete window_;
}

QQuickWindow* QuillmereWindowController::build(const QString& fileName) {
    QQuickWindow* window = factory_.create(
        fileName, {{QStringLiteral("model"), QVariant::fromValue(model_)},
                   {QStringLiteral("windows"), QVariant::fromValue<QObject*>(bridge_)},
                   {QStringLiteral("theme"), QVariant::fromValue(theme_)}});
    if (window) {
        // QQuickCloseEvent is a private Qt type, so the signal is named by its string signature.
        QmlSignalRelay::connect(window, SIGNAL(closing(QQuickCloseEvent*)), window,
                                [this, window] { windowWillClose(window); });
    }
    return window;
}

void QuillmereWindowController::show() {
    // Read before the window is built or shown, because afterwards a new window looks like one
    // that was already open. A window already visible keeps its place, and so does a minimized
    // one, which still counts as visible.
    const bool place = !window_ || !window_->isVisible();
    if (!window_) {
        window_ = build(QStringLiteral("QuillmereWindow.qml"));
        if (!window_) {
            return;
        }
    }
    if (place) {
        if (const auto visible = mainScreenVisibleFrame()) {
            const Point origin = QuillmereWindowPlacement::mainWindowOrigin(*visible);
            FramelessWindowShape::moveSurfaceTo(
                *window_,
                DesktopSpace::toQt(origin, FramelessWindowShape::surfaceGeometry(*window_).size()));
        }
    }
    restoreIfMinimized(*window_);
    bringToFront(window_);
}

void QuillmereWindowController::showSettings() {
    // The main window must exist first: the settings window is centred on its geometry and takes
    // it as transient parent.
    show();
    if (!window_) {
        return;
    }
    if (!settingsWindow_) {
        settingsWindow_ = build(QStringLiteral("QuillmereSettingsWindow.qml"));
        if (!settingsWindow_) {
            return;
        }
        // Its size follows its sections' layout, which Qt lays out only
        // before the first frame: lay it out now, to centre it at its size.
        polishTree(settingsWindow_->contentItem());
    }
    const QSize size = FramelessWindowShape::surfaceGeometry(*settingsWindow_).size();
    const auto origin = QuillmereWindowPlacement::settingsWindowOrigin(
        DesktopSpace::fromQt(FramelessWindowShape::surfaceGeometry(*window_)),
        mainScreenVisibleFrame(),
        {static_cast<double>(size.width()), static_cast<double>(size.height())});
    if (origin) {
        // The origin is meant for the visible surface, which lies inside the window by the shadow
        // margin. A surface wanted at (300, 200) with a margin of 20 puts the window at (280,
        // 180).
        const int margin = FramelessWindowShape::shadowMargin(*settingsWindow_);
        const QPoint position = DesktopSpace::toQt(*origin, size) - QPoint(margin, margin);
        settingsOffset_ = position - window_->position();
        if (settingsWindow_->position() != position) {
            // Queued before the call, since setPosition may report the move at once and
            // settingsWindowMoved must then find it here.
            settingsMoves_.push_back(position);
            settingsWindow_->setPosition(position);
        }
    }
    // Attached once per settings window, and before it is brought to the front, so that it already
    // has its transient parent when it first appears.
    if (!settingsAttached_) {
        attachSettingsWindow();
    }
    restoreIfMinimized(*settingsWindow_);
    bringToFront(settingsWindow_);
}

void QuillmereWindowController::closeMainWindow() {
    if (QQuickWindow* window = window_) {
        // When the closing signal arrives, windowWillClose has cleared window_ before close
        // returns, so the check below does not do the work twice.
        window->close();
        // A window without a native window closes without telling anyone.
        if (window_ == window) {
            windowWillClose(window);
        }
    }
}

void QuillmereWindowController::minimizeMainWindow() {
    if (window_) {
        window_->showMinimized();
    }
}

// Also reached from windowWillClose when the main window closes. Does nothing when there is no
// settings window.
void QuillmereWindowController::closeSettingsWindow() {
    if (QQuickWindow* window = settingsWindow_) {
        window->close();
        if (settingsWindow_ == window) {
            windowWillClose(window);
        }
    }
}

void QuillmereWindowController::bringToFront(QQuickWindow* window) {
    window->show();
    window->raise();
    window->requestActivate();
}

void QuillmereWindowController::attachSettingsWindow() {
    settingsAttached_ = true;
    // The present position counts as seen, so a late report of it is not taken for a move by the
    // user.
    settingsSeen_ = settingsWindow_->position();
    settingsWindow_->setTransientParent(window_);
    // The main window may outlive several settings windows and be attached each time; the unique
    // connection keeps one move from being followed twice. The settings window is new at each
    // attachment and needs no such guard.
    connect(window_, &QWindow::xChanged, this, &QuillmereWindowController::followMainWindow,
            Qt::UniqueConnection);
    connect(window_, &QWindow::yChanged, this, &QuillmereWindowController::followMainWindow,
            Qt::UniqueConnection);
    connect(settingsWindow_, &QWindow::xChanged, this,
            &QuillmereWindowController::settingsWindowMoved);
    connect(settingsWindow_, &QWindow::yChanged, this,
            &QuillmereWindowController::settingsWindowMoved);
}

void QuillmereWindowController::followMainWindow() {
    if (!settingsAttached_ || !settingsWindow_ || !window_) {
        return;
    }
    const QPoint position = window_->position() + settingsOffset_;
    // No move would follow, so an entry queued for it would wait for a report that does not come.
    if (settingsWindow_->position() == position) {
        return;
    }
    // Bounds the queue when reports lag behind a long drag; the oldest request is given up first.
    if (settingsMoves_.size() >= maximumPendingMoves) {
        settingsMoves_.pop_front();
    }
    settingsMoves_.push_back(position);
    settingsWindow_->setPosition(position);
}

void QuillmereWindowController::settingsWindowMoved() {
    if (!settingsWindow_ || !window_) {
        return;
    }
    const QPoint position = settingsWindow_->position();
    // x and y of one move are reported one after the other.
    if (position == settingsSeen_) {
        return;
    }
    settingsSeen_ = position;
    const auto ours = std::find(settingsMoves_.begin(), settingsMoves_.end(), position);
    if (ours != settingsMoves_.end()) {
        // Earlier requests may have been merged into this one and never be reported, so they go
        // too. With (10, 0), (20, 0) and (30, 0) pending, a report of (20, 0) leaves only (30, 0).
        settingsMoves_.erase(settingsMoves_.begin(), ours + 1);
        return;
    }
    // The user moved the settings window: it keeps its new place relative to the main window.
    settingsMoves_.clear();
    // With the main window at (100, 100), a settings window dragged to (400, 250) gets the offset
    // (300, 150), kept until the next drag or the next showSettings that places it.
    settingsOffset_ = position - window_->position();
}

// Reached from the closing signal or from the fallback in the close methods. A window that matches
// neither pointer is ignored, so a repeated call does nothing.
void QuillmereWindowController::windowWillClose(QQuickWindow* window) {
    if (window == settingsWindow_) {
        settingsAttached_ = false;
        settingsMoves_.clear();
        settingsWindow_ = nullptr;
        // Deletion waits for the event loop, because this can run inside the window's own closing
        // signal.
        window->deleteLater();
    } else if (window == window_) {
        // Its own close runs the branch above first.
        closeSettingsWindow();
        window_ = nullptr;
        window->deleteLater();
    }
}

} // namespace quillmere
