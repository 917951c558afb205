/*
 * Shows the permission guide in a QML window that is built on demand. The panel remembers its
 * state and position whether or not a window exists: orderFrontRegardless() builds the window and
 * applies both to it, and close() drops the window while the panel stays ready for the next show.
 * Positions and sizes cross between the application's coordinates and Qt's through DesktopSpace.
 * The presenter also tells a caller where the pointer is and which display holds the focused
 * window.
 */
#include "QtGuidePresenter.h"

#include "FramelessWindowShape.h"
#include "QmlSignalRelay.h"
#include "QmlWindowFactory.h"
#include "QuillmereTextLanguage.h"
#include "platform/qt/DesktopSpace.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <cmath>

namespace quillmere {

namespace {

// Answers frameSize() while there is no window, so that an origin can be worked out before the
// first show. It has to agree with the surface the QML root draws, or that origin is off by the
// difference.
const QSize guideSize(360, 500);

// Tolerates less than one unit in each component, since the two frames are computed separately and
// may round differently: an x of 1919.6 matches 1920, but 1919 does not.
bool sameFrame(const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) < 1 && std::abs(a.y - b.y) < 1 && std::abs(a.width - b.width) < 1 &&
           std::abs(a.height - b.height) < 1;
}

class QtGuidePanel final : public GuidePanel {
public:
    QtGuidePanel(QmlWindowFactory& factory, QObject* theme, const platform::SettingsStore& settings,
                 const platform::LanguageSource& languages, platform::TrustGrant grant,
                 std::function<void()> onClose, std::function<void()> onOpenPermissionPlace)
        : factory_(factory), theme_(theme), context_(std::make_unique<QObject>()),
          texts_(new QuillmereTextLanguage(settings, languages, grant, context_.get())),
          onClose_(std::move(onClose)), onOpenPermissionPlace_(std::move(onOpenPermissionPlace)) {}

    // The factory leaves the window to C++ ownership, so nothing else would destroy it with the
    // panel.
    ~QtGuidePanel() override { close(); }

    // Without a window the state is only stored; the next window receives it when it is built.
    void setState(PermissionGuideState state) override {
        state_ = state;
        if (window_) {
            window_->setProperty("guideState", guideStateName(state_));
        }
    }

    // Measures the same surface that applyPosition() places, so a size read here and an origin set
    // later describe one rectangle.
    Size frameSize() const override {
        const QSizeF size = DesktopSpace::deviceSize(
            window_ ? FramelessWindowShape::surfaceGeometry(*window_).size() : guideSize);
        return {size.width(), size.height()};
    }

    // The origin outlasts the window: a reopened guide returns to it until center() clears it.
    void setFrameOrigin(Point origin) override {
        origin_ = origin;
        applyPosition();
    }

    void center() override {
        origin_.reset();
        applyPosition();
    }

    void orderFrontRegardless() override {
        if (!window_) {
            // The texts object is shared by successive windows, so it is brought up to date before
            // a new one binds to it.
            texts_->refresh();
            window_ =
                factory_.create(QStringLiteral("QuillmerePermissionGuidePanel.qml"),
                                {{QStringLiteral("texts"), QVariant::fromValue<QObject*>(texts_)},
                                 {QStringLiteral("theme"), QVariant::fromValue(theme_)}});
            // The factory has already reported the QML errors. The panel stays usable, and the
            // next call tries to build again.
            if (!window_) {
                return;
            }
            window_->setProperty("guideState", guideStateName(state_));
            // It opens beside the settings it points to, which keep the focus;
            // a click gives it the focus for its keys.
            window_->setProperty("_q_showWithoutActivating", true);
            window_->setProperty("appFileUrl", QtGuidePresenter::applicationFileUrl());
            // The window is the relay's context, so connections go with it and a reopened guide
            // does not answer twice. The callback is copied, not moved, because the next window
            // needs it too.
            QmlSignalRelay::connect(window_, SIGNAL(closeRequested()), window_, onClose_);
            // Calling an empty std::function throws, so the button's signal stays unconnected when
            // no handler was given.
            if (onOpenPermissionPlace_) {
                QmlSignalRelay::connect(window_, SIGNAL(openPermissionPlaceRequested()), window_,
                                        onOpenPermissionPlace_);
            }
            // Placed while still hidden, so it does not appear elsewhere first and then jump.
            applyPosition();
        }
        window_->show();
        window_->raise();
    }

    // The guide never takes the keyboard from the settings the user works in.
    void makeKeyWindow() override {}

    void close() override {
        if (QQuickWindow* window = window_) {
            // Cleared first, so a call arriving during hide() finds no window and a second close()
            // does nothing. Deletion is deferred because closing may be running inside a signal
            // the window itself emitted.
            window_ = nullptr;
            window->hide();
            window->deleteLater();
        }
    }

private:
    void applyPosition() {
        if (!window_) {
            return;
        }
        const QSize surface = FramelessWindowShape::surfaceGeometry(*window_).size();
        if (origin_) {
            FramelessWindowShape::moveSurfaceTo(*window_, DesktopSpace::toQt(*origin_, surface));
        } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // For a 360x500 surface and an available area of 1920x1040 at the origin, the top left
            // corner becomes (780, 270).
            QRect frame(QPoint(), surface);
            frame.moveCenter(screen->availableGeometry().center());
            FramelessWindowShape::moveSurfaceTo(*window_, frame.topLeft());
        }
    }

    QmlWindowFactory& factory_;
    QObject* theme_;
    // Owns texts_ and must stay declared before it, because the constructor passes context_.get()
    // as the parent of the texts.
    std::unique_ptr<QObject> context_;
    QuillmereTextLanguage* texts_;
    std::function<void()> onClose_;
    std::function<void()> onOpenPermissionPlace_;
    // Becomes null by itself if the window is destroyed elsewhere, and the next show then builds a
    // new one.
    QPointer<QQuickWindow> window_;
    PermissionGuideState state_ = PermissionGuideState::checking;
    // Empty means centered on the primary screen.
    std::optional<Point> origin_;
};

} // namespace

QString guideStateName(PermissionGuideState state) {
    switch (state) {
    case PermissionGuideState::checking:
        return QStringLiteral("checking");
    case PermissionGuideState::success:
        return QStringLiteral("success");
    case PermissionGuideState::timeout:
        return QStringLiteral("timeout");
    }
    return QStringLiteral("checking");
}

QtGuidePresenter::QtGuidePresenter(QmlWindowFactory& factory, QObject* theme,
                                   const platform::SettingsStore& settings,
                                   const platform::LanguageSource& languages,
                                   const platform::DisplayList& displays,
                                   platform::TrustGrant grant)
    : factory_(factory), theme_(theme), settings_(settings), languages_(languages),
      displays_(displays), grant_(grant) {}

// The handler is copied at this moment, so onOpenPermissionPlace has to be set before the panel is
// created; a later assignment does not reach it.
std::unique_ptr<GuidePanel> QtGuidePresenter::createGuidePanel(std::function<void()> onClose) {
    return std::make_unique<QtGuidePanel>(factory_, theme_, settings_, languages_, grant_,
                                          std::move(onClose), onOpenPermissionPlace);
}

std::optional<Point> QtGuidePresenter::pointerLocation() const {
    if (!QGuiApplication::primaryScreen()) {
        return std::nullopt;
    }
    // Only the screen is needed: its middle stands for the pointer.
    if (const auto screen = displays_.screenUnderPointer()) {
        return DesktopSpace::fromGlobal({screen->frame.midX(), screen->frame.midY()});
    }
    // Falls back to Qt's own cursor position when the display list names no screen under the
    // pointer.
    return DesktopSpace::fromQt(QCursor::pos());
}

// The index refers to displays_.screens(), not to Qt's screen list, so the focused window's screen
// is looked up there by its frame. If two displays have the same frame, the lower index is
// returned.
std::optional<std::size_t> QtGuidePresenter::keyWindowScreenIndex() const {
    const QWindow* focus = QGuiApplication::focusWindow();
    if (!focus || !focus->screen()) {
        return std::nullopt;
    }
    const Rect frame = DesktopSpace::globalFrame(*focus->screen());
    const auto screens = displays_.screens();
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (sameFrame(screens[i].frame, frame)) {
            return i;
        }
    }
    return std::nullopt;
}

QString QtGuidePresenter::applicationFileUrl() {
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation,
                                                 QStringLiteral("quillmere.desktop"));
    return QUrl::fromLocalFile(entry.isEmpty() ? QCoreApplication::applicationFilePath() : entry)
        .toString();
}

} // namespace quillmere
