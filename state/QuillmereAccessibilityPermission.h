#pragma once

#include "PermissionPanels.h"
#include "QuillmerePermissionGuideWindowController.h"
#include "platform/Platform.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

namespace quillmere {

// The single entry to the permission flow: runs an action at once when the
// process is trusted, otherwise explains the need in an alert, opens the
// accessibility settings on request and hands the action to the guide, which
// runs it once the grant is detected. The alert's answer continues the flow
// from the alert's own callbacks; nothing waits for it.
class QuillmereAccessibilityPermission
    : public std::enable_shared_from_this<QuillmereAccessibilityPermission> {
public:
    static constexpr double checkingDebounce = 1.0;
    static constexpr double guideDelay = 2.0;

    // The platform and the presenter must outlive the permission flow.
    static std::shared_ptr<QuillmereAccessibilityPermission>
    create(platform::Platform& platform, AlertPresenter& alerts,
           std::shared_ptr<QuillmerePermissionGuideWindowController> guide);
    QuillmereAccessibilityPermission(const QuillmereAccessibilityPermission&) = delete;
    QuillmereAccessibilityPermission& operator=(const QuillmereAccessibilityPermission&) = delete;

    // The action runs before this returns, later from the guide, or never
    // (alert dismissed, or dropped because an alert was requested less than a
    // second ago).
    void check(std::function<void()> onGranted);
    void openSystemSettings();

    bool isChecking() const { return isChecking_; }

private:
    QuillmereAccessibilityPermission(
        platform::Platform& platform, AlertPresenter& alerts,
        std::shared_ptr<QuillmerePermissionGuideWindowController> guide);

    void showPermissionAlert(std::function<void()> onGranted);
    void runPermissionAlert(std::function<void()> onGranted);
    // Takes the alert down at its first answer; false for any later one.
    bool endAlert(unsigned alert);
    void openSettingsThenGuide(std::function<void()> onGranted);

    platform::Platform& platform_;
    AlertPresenter& alerts_;
    std::shared_ptr<QuillmerePermissionGuideWindowController> guide_;
    bool isChecking_ = false;
    // The alerts up and not yet answered (one more may follow the debounce).
    std::map<unsigned, std::unique_ptr<AlertPanel>> openAlerts_;
    unsigned alertsMade_ = 0;
};

} // namespace quillmere
