#pragma once

#include "state/PermissionPanels.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <functional>
#include <memory>

namespace quillmere {

class QmlWindowFactory;
class WindowCamera;

// The permission alert and guide as the application builds them, from the
// same QML roots; showing the alert photographs it and answers "Open Privacy
// Settings", so that the flow carries on into the guide.
class ShotAlertPresenter final : public AlertPresenter {
public:
    ShotAlertPresenter(QmlWindowFactory& factory, QObject* texts, QObject* theme,
                       WindowCamera& camera)
        : factory_(factory), texts_(texts), theme_(theme), camera_(camera) {}

    // The file name of the next photograph of the alert.
    void setShotName(QString name) { shotName_ = std::move(name); }

    void activateApplication() override {}
    std::unique_ptr<AlertPanel> createAlertPanel(std::function<void()> onOpenSettings,
                                                 std::function<void()> onCancel) override;

private:
    QmlWindowFactory& factory_;
    QObject* texts_;
    QObject* theme_;
    WindowCamera& camera_;
    QString shotName_;
};

class ShotGuidePresenter final : public GuidePresenter {
public:
    ShotGuidePresenter(QmlWindowFactory& factory, QObject* texts, QObject* theme)
        : factory_(factory), texts_(texts), theme_(theme) {}

    std::unique_ptr<GuidePanel> createGuidePanel(std::function<void()> onClose) override;
    std::optional<Point> pointerLocation() const override { return std::nullopt; }
    std::optional<std::size_t> keyWindowScreenIndex() const override { return std::nullopt; }

    // The guide's window while it exists.
    QQuickWindow* window() const { return window_; }

private:
    QmlWindowFactory& factory_;
    QObject* texts_;
    QObject* theme_;
    QPointer<QQuickWindow> window_;
};

} // namespace quillmere
