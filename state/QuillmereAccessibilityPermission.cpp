#include "QuillmereAccessibilityPermission.h"

#include "QuillmereModalPanelDelegate.h"
#include "engine/QuillmereUrl.h"

#include <string>
#include <utility>

namespace quillmere {

namespace {

// What the panel's callbacks reach; cleared once the modal loop is over, so
// that a late callback from a panel being torn down does nothing.
struct AlertSession {
    QuillmereModalPanelDelegate* delegate = nullptr;
    ModalPanel* panel = nullptr;

    void finish(int code) const {
        if (panel == nullptr) {
            return;
        }
        delegate->stopModalOnce(*panel, code);
        panel->close();
    }
    void willClose() const {
        if (panel != nullptr) {
            delegate->windowWillClose(*panel);
        }
    }
};

} // namespace

std::shared_ptr<QuillmereAccessibilityPermission> QuillmereAccessibilityPermission::create(
    platform::Platform& platform, AlertPresenter& alerts,
    std::shared_ptr<QuillmerePermissionGuideWindowController> guide) {
    return std::shared_ptr<QuillmereAccessibilityPermission>(
        new QuillmereAccessibilityPermission(platform, alerts, std::move(guide)));
}

QuillmereAccessibilityPermission::QuillmereAccessibilityPermission(
    platform::Platform& platform, AlertPresenter& alerts,
    std::shared_ptr<QuillmerePermissionGuideWindowController> guide)
    : platform_(platform), alerts_(alerts), guide_(std::move(guide)) {}

void QuillmereAccessibilityPermission::check(std::function<void()> onGranted) {
    if (platform_.trust.isProcessTrusted()) {
        if (onGranted) {
            onGranted();
        }
        return;
    }
    if (isChecking_) {
        return;
    }
    isChecking_ = true;
    std::weak_ptr<QuillmereAccessibilityPermission> weak = weak_from_this();
    platform_.queue.submitAfter(checkingDebounce, [weak] {
        if (auto self = weak.lock()) {
            self->isChecking_ = false;
        }
    });
    showPermissionAlert(std::move(onGranted));
}

void QuillmereAccessibilityPermission::showPermissionAlert(std::function<void()> onGranted) {
    std::weak_ptr<QuillmereAccessibilityPermission> weak = weak_from_this();
    platform_.queue.submit([weak, onGranted = std::move(onGranted)]() mutable {
        if (auto self = weak.lock()) {
            self->runPermissionAlert(std::move(onGranted));
        }
    });
}

void QuillmereAccessibilityPermission::runPermissionAlert(std::function<void()> onGranted) {
    alerts_.activateApplication();
    QuillmereModalPanelDelegate delegate;
    auto session = std::make_shared<AlertSession>();
    std::unique_ptr<ModalPanel> panel = alerts_.createAlertPanel(
        [session] { session->finish(modalResponseOpenSettings); },
        [session] { session->finish(modalResponseNotNow); }, [session] { session->willClose(); });
    session->delegate = &delegate;
    session->panel = panel.get();

    const int code = panel->runModal();

    *session = {};
    panel.reset();
    if (code != modalResponseOpenSettings) {
        return;
    }
    openSystemSettings();
    std::weak_ptr<QuillmerePermissionGuideWindowController> guide = guide_;
    platform_.queue.submitAfter(guideDelay, [guide, onGranted = std::move(onGranted)]() mutable {
        if (auto controller = guide.lock()) {
            controller->show(std::move(onGranted));
        }
    });
}

void QuillmereAccessibilityPermission::openSystemSettings() {
    for (std::string_view location : settingsLocations) {
        const std::string url(location);
        if (QuillmereUrl::isValidUrl(url) && platform_.opener.openUrl(url)) {
            return;
        }
    }
    platform_.opener.openFile(std::string(systemSettingsApplication));
}

} // namespace quillmere
