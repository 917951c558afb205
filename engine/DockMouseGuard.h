#pragma once

#include "DisplaySnapshot.h"
#include "GuardEvent.h"
#include "QuillmereModifier.h"
#include "RecentBlockTimestamps.h"
#include "platform/Platform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// Keeps the pointer out of the trigger zones of every blocked display. One per
// process, owned by the model; everything runs on the main thread.
class DockMouseGuard : public std::enable_shared_from_this<DockMouseGuard> {
public:
    static constexpr double rapidBlockingWindow = 2.0;
    static constexpr std::size_t rapidBlockingLimit = 180;
    static constexpr double messageInterval = 1.0;

    // The platform must outlive the guard.
    static std::shared_ptr<DockMouseGuard> create(platform::Platform& platform);
    ~DockMouseGuard();
    DockMouseGuard(const DockMouseGuard&) = delete;
    DockMouseGuard& operator=(const DockMouseGuard&) = delete;

    void start(const std::string& targetDisplayID, QuillmereModifier modifier,
               bool blocksAllDisplays);
    void stop();
    // Running exactly while a tap is installed.
    bool isRunning() const { return eventTap_ != nullptr; }
    GuardState state() const;

    // Called from tasks on the main queue, never from inside the filter.
    std::function<void(const GuardEvent&)> onEvent;
    std::function<void(bool)> onTemporaryUnlockChanged;
    // After every change of state(), with the new state.
    std::function<void(GuardState)> onStateChanged;

    // The filter: the location the event travels on with, or nothing to pass it unchanged.
    // Inline, as it runs for every pointer movement; the rare paths are out of line.
    std::optional<Point> eventTapCallback(const platform::PointerEvent& event) {
        const bool isUnlockKeyHeld = event.modifiers.contains(overrideKey_);
        if (isUnlockKeyHeld != isTemporarilyUnlocked_) [[unlikely]] {
            return filterUnlockChange(event, isUnlockKeyHeld);
        }
        return isUnlockKeyHeld ? std::nullopt : passOrBlock(event.location);
    }
    // The system disabled the tap (too slow, or the user's input): on again.
    void handleTapDisabledBySystem();

    const std::vector<TriggerZone>& cachedTriggerZones() const { return cachedTriggerZones_; }
    std::int64_t blockedCount() const { return blockedCount_; }
    bool isTemporarilyUnlocked() const { return isTemporarilyUnlocked_; }
    bool blocksAllDisplays() const { return blocksAllDisplays_; }
    const std::string& lockedDisplayIdentifier() const { return lockedDisplayIdentifier_; }
    QuillmereModifier overrideModifier() const { return overrideModifier_; }
    bool isObservingScreens() const { return screenObserver_ != nullptr; }
    bool isObservingDock() const { return dockObserver_ != nullptr; }
    std::size_t recentBlockCount() const { return recentBlockTimestamps_.size(); }

    static std::vector<DisplaySnapshot> displays(const platform::Platform& platform);
    static void openDesktopAndDockSettings(platform::Opener& opener);

private:
    explicit DockMouseGuard(platform::Platform& platform);

    void refreshTriggerZones();
    // Replaces the zones and tells the installed tap.
    void setTriggerZones(std::vector<TriggerZone> zones);
    void setupEventTap();
    void removeEventTap();
    void observeScreenChanges();
    void handleScreenConfigChanged();
    void handleDockChanged();
    // Zones for the arrangement as it is now, with the tap to match.
    void applyFreshTriggerZones();
    bool isTargetMissing() const;
    void setTemporarilyUnlocked(bool value);
    // The filter's rare paths stay out of line, so that passing an event is a bare scan.
    [[gnu::noinline]] std::optional<Point> filterUnlockChange(const platform::PointerEvent& event,
                                                              bool isUnlockKeyHeld);
    std::optional<Point> passOrBlock(Point location) {
        for (const TriggerZone& zone : cachedTriggerZones_) {
            if (zone.rect.contains(location)) [[unlikely]] {
                return blockEvent(zone, location);
            }
        }
        return std::nullopt;
    }
    [[gnu::noinline]] std::optional<Point> blockEvent(const TriggerZone& zone, Point location);
    void recordBlockedEvent();
    void disableEventTapForRapidBlocking();
    void emit(GuardEvent event);
    // Tells the owner when state() differs from what it was last told.
    void reportState();

    platform::Platform& platform_;
    std::unique_ptr<platform::EventTap> eventTap_;
    std::vector<TriggerZone> cachedTriggerZones_;
    std::unique_ptr<platform::Subscription> screenObserver_;
    std::unique_ptr<platform::Subscription> dockObserver_;
    std::string lockedDisplayIdentifier_;
    QuillmereModifier overrideModifier_ = QuillmereModifier::option;
    platform::ModifierKey overrideKey_ = platform::ModifierKey::alt;
    bool blocksAllDisplays_ = false;
    std::int64_t blockedCount_ = 0;
    bool isTemporarilyUnlocked_ = false;
    RecentBlockTimestamps<rapidBlockingLimit> recentBlockTimestamps_;
    double lastBlockedEventLogAt_ = 0;
    GuardState reportedState_ = GuardState::idle;
};

} // namespace quillmere
