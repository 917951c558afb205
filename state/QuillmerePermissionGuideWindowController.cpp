/*
 * Shows a guide panel, polls whether the process is trusted, and once it is, runs the stored
 * action and closes the panel after a short delay. Each show restarts the polling and its time-out
 * clock; a tick leads to the success path or to the time-out state, which leaves the timer
 * running. The callbacks given to the panel and the queue hold weak pointers, so the controller
 * must be owned by a shared_ptr, and none of them keeps it alive.
 */
#include "QuillmerePermissionGuideWindowController.h"

#include "QuillmereWindowPlacement.h"
#include "engine/QuillmereScreen.h"

#include <utility>
#include <vector>

namespace quillmere {

std::shared_ptr<QuillmerePermissionGuideWindowController>
QuillmerePermissionGuideWindowController::create(platform::Platform& platform,
                                                 GuidePresenter& presenter) {
    // The constructor is private, so make_shared could not reach it.
    return std::shared_ptr<QuillmerePermissionGuideWindowController>(
        new QuillmerePermissionGuideWindowController(platform, presenter));
}

QuillmerePermissionGuideWindowController::QuillmerePermissionGuideWindowController(
    platform::Platform& platform, GuidePresenter& presenter)
    : platform_(platform), presenter_(presenter) {}

void QuillmerePermissionGuideWindowController::show(std::function<void()> onGranted) {
    if (!panel_) {
        std::weak_ptr<QuillmerePermissionGuideWindowController> weak = weak_from_this();
        panel_ = presenter_.createGuidePanel([weak] {
            if (auto self = weak.lock()) {
                self->close();
            }
        });
    }
    ++showCount_;
    onGranted_ = std::move(onGranted);
    setState(PermissionGuideState::checking);
    // Placed before it is ordered front, so that it does not appear elsewhere and then jump.
    positionGuideWindow();
    panel_->orderFrontRegardless();
    panel_->makeKeyWindow();
    startChecking();
}

void QuillmerePermissionGuideWindowController::close() {
    if (panel_) {
        panel_->close();
    }
    checkTimer_.reset();
    onGranted_ = nullptr;
}

void QuillmerePermissionGuideWindowController::startChecking() {
    checkTimer_.reset();
    startTime_ = platform_.queue.now();
    std::weak_ptr<QuillmerePermissionGuideWindowController> weak = weak_from_this();
    checkTimer_ = platform_.queue.startRepeating(checkInterval, [weak] {
        if (auto self = weak.lock()) {
            self->checkTick();
        }
    });
}

void QuillmerePermissionGuideWindowController::checkNow() {
    // After a success or a close there is no timer, so a late call cannot run the action again.
    if (checkTimer_) {
        checkTick();
    }
}

void QuillmerePermissionGuideWindowController::checkTick() {
    if (platform_.trust.isProcessTrusted()) {
        handleSuccess();
    } else if (startTime_ && platform_.queue.now() - *startTime_ > timeoutInterval) {
        // The comparison is strict: a tick at exactly 10.0 s still counts as checking, one at 11 s
        // reports the time-out. Polling goes on, so a later grant still succeeds.
        setState(PermissionGuideState::timeout);
    }
}

void QuillmerePermissionGuideWindowController::handleSuccess() {
    checkTimer_.reset();
    setState(PermissionGuideState::success);
    // Read before the action runs: if the action calls show, showCount_ goes from, say, 1 to 2,
    // and the delayed close, still holding 1, leaves the new guide open.
    const std::uint64_t succeededShow = showCount_;
    // A copy: the action may show the guide again, which replaces the stored one.
    if (auto onGranted = onGranted_) {
        onGranted();
    }
    std::weak_ptr<QuillmerePermissionGuideWindowController> weak = weak_from_this();
    platform_.queue.submitAfter(closeDelayAfterSuccess, [weak, succeededShow] {
        if (auto self = weak.lock(); self && self->showCount_ == succeededShow) {
            self->close();
        }
    });
}

void QuillmerePermissionGuideWindowController::positionGuideWindow() {
    if (!panel_) {
        return;
    }
    const std::vector<platform::ScreenDescription> screens = platform_.displays.screens();
    std::vector<QuillmereWindowPlacement::ScreenArea> areas;
    for (const auto& screen : screens) {
        // Kept in the order of screens, as the key window's screen is given by its index.
        areas.push_back({quillmereDesktopRect(screen.frame, screens),
                         quillmereDesktopRect(screen.visibleFrame, screens), screen.isMain});
    }
    const auto origin = QuillmereWindowPlacement::guideWindowOrigin(
        areas, presenter_.pointerLocation(), presenter_.keyWindowScreenIndex(),
        panel_->frameSize());
    if (origin) {
        panel_->setFrameOrigin(*origin);
    } else {
        panel_->center();
    }
}

void QuillmerePermissionGuideWindowController::setState(PermissionGuideState state) {
    state_ = state;
    if (panel_) {
        panel_->setState(state);
    }
}

} // namespace quillmere
