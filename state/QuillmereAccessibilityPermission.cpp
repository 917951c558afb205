/*
 * Runs a caller's action once the process is trusted, and asks the user when it is not. An
 * untrusted check() queues an alert; its settings button opens the system settings and, after a
 * delay, hands the action to the guide window. While an alert is open or an action is due for the
 * guide, a repeating timer calls recheck(), which runs the waiting actions itself as soon as trust
 * appears. These paths share openAlerts_ and dueForGuide_, and each change to either must be
 * followed by updateGrantWatch().
 */
#include "QuillmereAccessibilityPermission.h"

#include <string>
#include <utility>
#include <vector>

namespace quillmere {

// The object must be owned by a shared_ptr: otherwise weak_from_this() is empty and the deferred
// steps silently do nothing.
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
    // A repeated call within the debounce is dropped together with its action.
    if (isChecking_) {
        return;
    }
    isChecking_ = true;
    std::weak_ptr<QuillmereAccessibilityPermission> weak = weak_from_this();
    // The flag clears after a fixed time, not on the user's answer, so a later check can open a
    // second alert beside the first. That is why alerts are numbered.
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
    const unsigned alert = ++alertsMade_;
    std::weak_ptr<QuillmereAccessibilityPermission> weak = weak_from_this();
    // Shared between the settings button and recheck(), so that whichever comes first takes the
    // action.
    auto granted = std::make_shared<std::function<void()>>(std::move(onGranted));
    std::unique_ptr<AlertPanel> panel = alerts_.createAlertPanel(
        [weak, alert, granted] {
            // endAlert() is false when recheck() has already ended this alert; the settings then
            // stay closed and the action does not run twice.
            if (auto self = weak.lock(); self && self->endAlert(alert)) {
                self->openSettingsThenGuide(std::move(*granted));
            }
        },
        [weak, alert] {
            // "Not Now": the action is dropped.
            if (auto self = weak.lock()) {
                self->endAlert(alert);
            }
        });
    // The panel moves into the map before it is shown, so an answer given during show() already
    // finds its entry.
    AlertPanel& shown = *panel;
    openAlerts_.emplace(alert, OpenAlert{std::move(panel), granted});
    updateGrantWatch();
    shown.show();
}

bool QuillmereAccessibilityPermission::endAlert(unsigned alert) {
    const auto found = openAlerts_.find(alert);
    if (found == openAlerts_.end()) {
        return false;
    }
    std::shared_ptr<AlertPanel> panel = std::move(found->second.panel);
    openAlerts_.erase(found);
    updateGrantWatch();
    panel->close();
    // The callback that answered runs inside the panel: it goes once that returns.
    platform_.queue.submit([panel] {});
    return true;
}

void QuillmereAccessibilityPermission::openSettingsThenGuide(std::function<void()> onGranted) {
    openSystemSettings();
    auto due = std::make_shared<DueAction>(DueAction{std::move(onGranted)});
    // Replaces an earlier due action as the watched one; the earlier delayed call still owns its
    // action and passes it to the guide.
    dueForGuide_ = due;
    updateGrantWatch();
    std::weak_ptr<QuillmereAccessibilityPermission> weak = weak_from_this();
    std::weak_ptr<QuillmerePermissionGuideWindowController> guide = guide_;
    platform_.queue.submitAfter(guideDelay, [weak, guide, due] {
        // Only the call that is still current may clear the member, or an older one would end the
        // watch for a newer action.
        if (auto self = weak.lock(); self && self->dueForGuide_ == due) {
            self->dueForGuide_.reset();
            self->updateGrantWatch();
        }
        // Shown all the same when the grant came first, with nothing left to run.
        if (auto controller = guide.lock()) {
            controller->show(std::move(due->action));
        }
    });
}

void QuillmereAccessibilityPermission::recheck() {
    if (!platform_.trust.isProcessTrusted()) {
        return;
    }
    std::vector<std::function<void()>> actions;
    while (!openAlerts_.empty()) {
        const unsigned alert = openAlerts_.begin()->first;
        // This copy of the pointer keeps the action alive, as endAlert() erases the entry.
        const auto granted = openAlerts_.begin()->second.onGranted;
        endAlert(alert);
        if (*granted) {
            actions.push_back(std::move(*granted));
            *granted = nullptr;
        }
    }
    if (dueForGuide_) {
        if (dueForGuide_->action) {
            actions.push_back(std::move(dueForGuide_->action));
            dueForGuide_->action = nullptr;
        }
        dueForGuide_.reset();
    }
    updateGrantWatch();
    if (guide_) {
        guide_->checkNow();
    }
    // Run last and from a local list, so an action that calls check() again finds the alerts and
    // the watch already settled.
    for (auto& action : actions) {
        action();
    }
}

// Keeps the polling timer alive exactly while something waits; a timer already running is left as
// it is.
void QuillmereAccessibilityPermission::updateGrantWatch() {
    const bool waiting = !openAlerts_.empty() || dueForGuide_;
    if (!waiting) {
        grantWatch_.reset();
    } else if (!grantWatch_) {
        std::weak_ptr<QuillmereAccessibilityPermission> weak = weak_from_this();
        grantWatch_ = platform_.queue.startRepeating(
            QuillmerePermissionGuideWindowController::checkInterval, [weak] {
                if (auto self = weak.lock()) {
                    self->recheck();
                }
            });
    }
}

void QuillmereAccessibilityPermission::openSystemSettings() {
    platform_.opener.openSettings(platform::SettingsPlace::permission);
}

} // namespace quillmere
