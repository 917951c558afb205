#include "QtAlertPresenter.h"

#include "QmlSignalRelay.h"
#include "QmlWindowFactory.h"
#include "QuillmereTextLanguage.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QScreen>

namespace quillmere {

namespace {

class QtModalPanel final : public ModalPanel {
public:
    QtModalPanel(QmlWindowFactory& factory, QObject* theme, const platform::SettingsStore& settings,
                 const platform::LanguageSource& languages, platform::TrustGrant grant,
                 std::function<void()> onOpenSettings, std::function<void()> onCancel,
                 std::function<void()> onWillClose)
        : context_(std::make_unique<QObject>()), onWillClose_(std::move(onWillClose)) {
        auto* texts = new QuillmereTextLanguage(settings, languages, grant, context_.get());
        window_ = factory.create(QStringLiteral("QuillmereAlertPanel.qml"),
                                 {{QStringLiteral("texts"), QVariant::fromValue<QObject*>(texts)},
                                  {QStringLiteral("theme"), QVariant::fromValue(theme)}});
        if (!window_) {
            return;
        }
        QmlSignalRelay::connect(window_, SIGNAL(openSettingsRequested()), context_.get(),
                                std::move(onOpenSettings));
        QmlSignalRelay::connect(window_, SIGNAL(cancelRequested()), context_.get(),
                                std::move(onCancel));
        QmlSignalRelay::connect(window_, SIGNAL(closing(QQuickCloseEvent*)), context_.get(),
                                [this] { willClose(); });
    }

    ~QtModalPanel() override { destroyWindow(); }

    int runModal() override {
        if (!window_) {
            // Nothing to show: as if the user had said "Not Now".
            willClose();
            stopModal(modalResponseNotNow);
        }
        if (stopped_) {
            return code_;
        }
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), window_->size());
            frame.moveCenter(screen->availableGeometry().center());
            window_->setPosition(frame.topLeft());
        }
        window_->show();
        window_->raise();
        window_->requestActivate();
        QEventLoop loop;
        loop_ = &loop;
        loop.exec();
        loop_ = nullptr;
        return code_;
    }

    void stopModal(int code) override {
        if (stopped_) {
            return;
        }
        stopped_ = true;
        code_ = code;
        if (loop_) {
            loop_->exit(code);
        }
    }

    void close() override {
        willClose();
        destroyWindow();
    }

private:
    void willClose() {
        if (closed_) {
            return;
        }
        closed_ = true;
        if (onWillClose_) {
            onWillClose_();
        }
    }

    void destroyWindow() {
        if (QQuickWindow* window = window_) {
            window_ = nullptr;
            window->hide();
            window->deleteLater();
        }
    }

    std::unique_ptr<QObject> context_;
    std::function<void()> onWillClose_;
    QPointer<QQuickWindow> window_;
    QEventLoop* loop_ = nullptr;
    bool stopped_ = false;
    bool closed_ = false;
    int code_ = modalResponseNotNow;
};

} // namespace

QtAlertPresenter::QtAlertPresenter(QmlWindowFactory& factory, QObject* theme,
                                   const platform::SettingsStore& settings,
                                   const platform::LanguageSource& languages,
                                   platform::TrustGrant grant)
    : factory_(factory), theme_(theme), settings_(settings), languages_(languages), grant_(grant) {}

void QtAlertPresenter::activateApplication() {}

std::unique_ptr<ModalPanel> QtAlertPresenter::createAlertPanel(std::function<void()> onOpenSettings,
                                                               std::function<void()> onCancel,
                                                               std::function<void()> onWillClose) {
    if (onWillShowAlert) {
        onWillShowAlert();
    }
    return std::make_unique<QtModalPanel>(factory_, theme_, settings_, languages_, grant_,
                                          std::move(onOpenSettings), std::move(onCancel),
                                          std::move(onWillClose));
}

} // namespace quillmere
