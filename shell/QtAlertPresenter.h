#pragma once

#include "platform/AccessibilityTrust.h"
#include "platform/LanguageSource.h"
#include "platform/SettingsStore.h"
#include "state/PermissionPanels.h"

#include <QObject>
#include <functional>
#include <memory>

namespace quillmere {

class QmlWindowFactory;

// The permission alert as a QML window (QuillmereAlertPanel.qml) above the
// others; showing it returns at once, and its buttons answer later.
class QtAlertPresenter final : public AlertPresenter {
public:
    // Everything given must outlive the presenter and its panels.
    QtAlertPresenter(QmlWindowFactory& factory, QObject* theme,
                     const platform::SettingsStore& settings,
                     const platform::LanguageSource& languages, platform::TrustGrant grant);

    // Runs before each alert: the application closes what would stand in its
    // way (the status menu holds the pointer).
    std::function<void()> onWillShowAlert;

    // X11 has no application to bring forward; the panel asks for the focus
    // when it is shown.
    void activateApplication() override;
    std::unique_ptr<AlertPanel> createAlertPanel(std::function<void()> onOpenSettings,
                                                 std::function<void()> onCancel) override;

private:
    QmlWindowFactory& factory_;
    QObject* theme_;
    const platform::SettingsStore& settings_;
    const platform::LanguageSource& languages_;
    platform::TrustGrant grant_;
};

} // namespace quillmere
