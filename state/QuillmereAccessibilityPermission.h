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
    // The grant may have come another way than through the guide (given
    // elsewhere while the alert is up or before the guide shows): the action
    // waiting for it runs now. Also checked every second while an alert is up
    // or the guide is due.
    void recheck();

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
    // Polls while an action waits outside the guide, and only then.
    void updateGrantWatch();

    platform::Platform& platform_;
    AlertPresenter& alerts_;
    std::shared_ptr<QuillmerePermissionGuideWindowController> guide_;
    bool isChecking_ = false;
    struct OpenAlert {
        std::unique_ptr<AlertPanel> panel;
        std::shared_ptr<std::function<void()>> onGranted;
    };
    // The alerts up and not yet answered (one more may follow the debounce).
    std::map<unsigned, OpenAlert> openAlerts_;
    unsigned alertsMade_ = 0;
    struct DueAction {
        std::function<void()> action;
    };
    // The action of an answered alert, until the guide takes it or the grant
    // comes first.
    std::shared_ptr<DueAction> dueForGuide_;
    std::unique_ptr<platform::RepeatingTimer> grantWatch_;
};

} // namespace quillmere
