/*
 * Shows the permission alert as a QML window and turns its buttons into two callbacks. The
 * presenter makes a new panel per call; the panel builds its hidden window in the constructor,
 * show() places and raises it, and close() takes it down for good. The window's signals all pass
 * through answer(), which stays silent once closed_ is set. A panel whose window could not be
 * built still exists, and its show() answers as a cancel, so the caller is not left waiting.
 */
#include "QtAlertPresenter.h"

#include "QmlSignalRelay.h"
#include "QmlWindowFactory.h"
#include "QuillmereTextLanguage.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

namespace quillmere {

namespace {

class QtAlertPanel final : public AlertPanel {
public:
    QtAlertPanel(QmlWindowFactory& factory, QObject* theme, const platform::SettingsStore& settings,
                 const platform::LanguageSource& languages, platform::TrustGrant grant,
                 std::function<void()> onOpenSettings, std::function<void()> onCancel)
        : context_(std::make_unique<QObject>()), onOpenSettings_(std::move(onOpenSettings)),
          onCancel_(std::move(onCancel)) {
        auto* texts = new QuillmereTextLanguage(settings, languages, grant, context_.get());
        window_ = factory.create(QStringLiteral("QuillmereAlertPanel.qml"),
                                 {{QStringLiteral("texts"), QVariant::fromValue<QObject*>(texts)},
                                  {QStringLiteral("theme"), QVariant::fromValue(theme)}});
        if (!window_) {
            return;
        }
        // The relays belong to context_, not to the window: they capture this, and context_ goes
        // with the panel, while the window may live on until its deleteLater() runs.
        QmlSignalRelay::connect(window_, SIGNAL(openSettingsRequested()), context_.get(),
                                [this] { answer(onOpenSettings_); });
        QmlSignalRelay::connect(window_, SIGNAL(cancelRequested()), context_.get(),
                                [this] { answer(onCancel_); });
        // The close button: "Not Now".
        QmlSignalRelay::connect(window_, SIGNAL(closing(QQuickCloseEvent*)), context_.get(),
                                [this] { answer(onCancel_); });
    }

    ~QtAlertPanel() override { close(); }

    void show() override {
        if (!window_) {
            // Nothing to show: as if the user had said "Not Now", from the loop.
            QTimer::singleShot(0, context_.get(), [this] { answer(onCancel_); });
            return;
        }
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), window_->size());
            frame.moveCenter(screen->availableGeometry().center());
            window_->setPosition(frame.topLeft());
        }
        window_->show();
        window_->raise();
        window_->requestActivate();
    }

    void close() override {
        // Set before the window is touched, so that neither a signal sent while it goes away nor
        // the answer queued by show() reaches a callback.
        closed_ = true;
        if (QQuickWindow* window = window_) {
            // Cleared first, so a second close(), such as the destructor's after an explicit one,
            // finds nothing to do. The window is deleted later because close() may run inside one
            // of its own signals.
            window_ = nullptr;
            window->hide();
            window->deleteLater();
        }
    }

private:
    void answer(const std::function<void()>& callback) const {
        if (!closed_ && callback) {
            callback();
        }
    }

    std::unique_ptr<QObject> context_;
    std::function<void()> onOpenSettings_;
    std::function<void()> onCancel_;
    QPointer<QQuickWindow> window_;
    bool closed_ = false;
};

} // namespace

QtAlertPresenter::QtAlertPresenter(QmlWindowFactory& factory, QObject* theme,
                                   const platform::SettingsStore& settings,
                                   const platform::LanguageSource& languages,
                                   platform::TrustGrant grant)
    : factory_(factory), theme_(theme), settings_(settings), languages_(languages), grant_(grant) {}

void QtAlertPresenter::activateApplication() {}

std::unique_ptr<AlertPanel> QtAlertPresenter::createAlertPanel(std::function<void()> onOpenSettings,
                                                               std::function<void()> onCancel) {
    // Runs before the panel is built, so whatever it closes is gone by the time the alert's window
    // exists.
    if (onWillShowAlert) {
        onWillShowAlert();
    }
    return std::make_unique<QtAlertPanel>(factory_, theme_, settings_, languages_, grant_,
                                          std::move(onOpenSettings), std::move(onCancel));
}

} // namespace quillmere
