/*
 * Supplies the panels for a permission flow that runs without a user. Showing the alert
 * photographs its window and then runs the open-settings callback, so the caller moves on to the
 * guide. Guide panels only forward state and visibility to their window, and pictures of them are
 * taken elsewhere through the window the presenter remembers. Panels delete their windows with
 * deleteLater, so an event loop or a flush of deferred deletes must follow.
 */
#include "ShotPresenters.h"

#include "QmlWindowFactory.h"
#include "QtGuidePresenter.h"
#include "WindowCamera.h"

#include <QVariantMap>

namespace quillmere {

namespace {

class ShotAlertPanel final : public AlertPanel {
public:
    ShotAlertPanel(QQuickWindow* window, WindowCamera& camera, QString shotName,
                   std::function<void()> onOpenSettings)
        : window_(window), camera_(camera), shotName_(std::move(shotName)),
          onOpenSettings_(std::move(onOpenSettings)) {}
    ~ShotAlertPanel() override { close(); }

    void show() override {
        if (window_) {
            window_->show();
            camera_.shoot(*window_, shotName_);
        }
        if (onOpenSettings_) {
            // The member is emptied before the call, so the callback runs once at most and stays
            // alive even if it closes this panel.
            std::exchange(onOpenSettings_, nullptr)();
        }
    }
    void close() override {
        // Dropping the callback first means a show() after close() does nothing.
        onOpenSettings_ = nullptr;
        if (window_) {
            window_->deleteLater();
            window_.clear();
        }
    }

private:
    QPointer<QQuickWindow> window_;
    WindowCamera& camera_;
    QString shotName_;
    std::function<void()> onOpenSettings_;
};

class ShotGuidePanel final : public GuidePanel {
public:
    explicit ShotGuidePanel(QQuickWindow* window) : window_(window) {}
    ~ShotGuidePanel() override {
        if (window_) {
            window_->deleteLater();
        }
    }

    void setState(PermissionGuideState state) override {
        if (window_) {
            // The name must match the property in the QML root; setProperty would otherwise just
            // attach a dynamic property that no binding reads.
            window_->setProperty("guideState", guideStateName(state));
        }
    }
    Size frameSize() const override {
        return window_ ? Size{double(window_->width()), double(window_->height())} : Size{};
    }
    void setFrameOrigin(Point) override {}
    void center() override {}
    void orderFrontRegardless() override {
        if (window_) {
            window_->show();
        }
    }
    void makeKeyWindow() override {}
    void close() override {
        if (window_) {
            // Hiding keeps the window for another orderFrontRegardless(); the destructor deletes
            // it.
            window_->hide();
        }
    }

private:
    QPointer<QQuickWindow> window_;
};

} // namespace

std::unique_ptr<AlertPanel>
ShotAlertPresenter::createAlertPanel(std::function<void()> onOpenSettings, std::function<void()>) {
    QQuickWindow* window =
        factory_.create(QStringLiteral("QuillmereAlertPanel.qml"),
                        {{QStringLiteral("texts"), QVariant::fromValue(texts_)},
                         {QStringLiteral("theme"), QVariant::fromValue(theme_)}});
    return std::make_unique<ShotAlertPanel>(window, camera_, shotName_, std::move(onOpenSettings));
}

std::unique_ptr<GuidePanel> ShotGuidePresenter::createGuidePanel(std::function<void()>) {
    QQuickWindow* window =
        factory_.create(QStringLiteral("QuillmerePermissionGuidePanel.qml"),
                        {{QStringLiteral("texts"), QVariant::fromValue(texts_)},
                         {QStringLiteral("theme"), QVariant::fromValue(theme_)},
                         {QStringLiteral("appFileUrl"),
                          QStringLiteral("file:///usr/share/applications/quillmere.desktop")}});
    // A second, non-owning pointer: the panel deletes the window, and this QPointer then turns
    // null by itself.
    window_ = window;
    return std::make_unique<ShotGuidePanel>(window);
}

} // namespace quillmere
