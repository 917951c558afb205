#pragma once

#include "PermissionPanels.h"
#include "platform/Platform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace quillmere {

// The floating guide shown after the user opened the accessibility settings:
// polls the trust once a second, reports a time-out after 10 s without giving
// up, and on success runs the action the user had asked for, then closes.
class QuillmerePermissionGuideWindowController
    : public std::enable_shared_from_this<QuillmerePermissionGuideWindowController> {
public:
    static constexpr double checkInterval = 1.0;
    static constexpr double timeoutInterval = 10.0;
    static constexpr double closeDelayAfterSuccess = 1.5;

    // The platform and the presenter must outlive the controller. The panel is
    // made on the first show.
    static std::shared_ptr<QuillmerePermissionGuideWindowController>
    create(platform::Platform& platform, GuidePresenter& presenter);
    QuillmerePermissionGuideWindowController(const QuillmerePermissionGuideWindowController&) =
        delete;
    QuillmerePermissionGuideWindowController&
    operator=(const QuillmerePermissionGuideWindowController&) = delete;

    // A new action replaces one not yet run.
    void show(std::function<void()> onGranted);
    // Hides the panel, stops polling and drops the action.
    void close();
    // Checks at once rather than at the next poll, while polling.
    void checkNow();

    PermissionGuideState state() const { return state_; }
    bool isPolling() const { return checkTimer_ != nullptr; }

private:
    QuillmerePermissionGuideWindowController(platform::Platform& platform,
                                             GuidePresenter& presenter);

    void startChecking();
    void checkTick();
    void handleSuccess();
    void positionGuideWindow();
    void setState(PermissionGuideState state);

    platform::Platform& platform_;
    GuidePresenter& presenter_;
    std::unique_ptr<platform::RepeatingTimer> checkTimer_;
    std::optional<double> startTime_;
    std::function<void()> onGranted_;
    PermissionGuideState state_ = PermissionGuideState::checking;
    std::unique_ptr<GuidePanel> panel_;
    // Counts shows, so that the close after one success cannot hide a later show.
    std::uint64_t showCount_ = 0;
};

} // namespace quillmere
