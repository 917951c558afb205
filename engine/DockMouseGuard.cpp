/*
 * Keeps a set of trigger zones in step with the screens and the dock, and holds an event tap only
 * while there are zones to watch. start computes the zones, installs the tap and then subscribes
 * to screen and dock changes, whose callbacks recompute the zones and add or drop the tap. The
 * tap's filter ends in blockEvent, which shifts the event and counts it. Callbacks to the owner
 * are queued as tasks, so none of them runs inside the filter.
 */
#include "DockMouseGuard.h"

#include "DockUtils.h"
#include "QuillmereDisplayNameLocalizer.h"
#include "QuillmereGeometry.h"
#include "QuillmereLanguage.h"
#include "QuillmerePreferences.h"
#include "QuillmereScreen.h"

#include <set>
#include <utility>

namespace quillmere {

std::shared_ptr<DockMouseGuard> DockMouseGuard::create(platform::Platform& platform) {
    // The constructor is private, so std::make_shared can't reach it. Shared ownership is required
    // all the same: the filter and the observers rely on weak_from_this, which is empty for an
    // object no shared_ptr owns.
    return std::shared_ptr<DockMouseGuard>(new DockMouseGuard(platform));
}

DockMouseGuard::DockMouseGuard(platform::Platform& platform) : platform_(platform) {}

DockMouseGuard::~DockMouseGuard() {
    stop();
}

void DockMouseGuard::start(const std::string& targetDisplayID, QuillmereModifier modifier,
                           bool blocksAllDisplays) {
    // Returns before any member changes, so a guard that was already running keeps its tap, zones
    // and settings.
    if (!platform_.trust.isProcessTrusted()) {
        emit({GuardEventKind::untrusted});
        return;
    }
    lockedDisplayIdentifier_ = targetDisplayID;
    overrideModifier_ = modifier;
    overrideKey_ = modifierKey(modifier);
    blocksAllDisplays_ = blocksAllDisplays;
    // The tap receives its unlock key when it is created, so a restart with another modifier needs
    // a new tap.
    removeEventTap();
    refreshTriggerZones();
    if (cachedTriggerZones_.empty()) {
        emit({GuardEventKind::noZones});
    } else {
        setupEventTap();
    }
    // Also after finding no zones, so a later arrangement that has some installs the tap.
    observeScreenChanges();
    // Reported once at the end: a restart from running to running queues no state change, though
    // the tap was briefly gone.
    reportState();
}

void DockMouseGuard::stop() {
    // Tap and observers must both be gone before reportState, because state() would otherwise
    // still give running or waiting instead of idle. blockedCount_ is not reset and goes on
    // counting after the next start.
    removeEventTap();
    screenObserver_.reset();
    dockObserver_.reset();
    setTriggerZones({});
    blocksAllDisplays_ = false;
    recentBlockTimestamps_.clear();
    lastBlockedEventLogAt_ = 0;
    setTemporarilyUnlocked(false);
    reportState();
}

GuardState DockMouseGuard::state() const {
    if (eventTap_) {
        return GuardState::running;
    }
    return screenObserver_ ? GuardState::waiting : GuardState::idle;
}

void DockMouseGuard::handleTapDisabledBySystem() {
    if (eventTap_) {
        eventTap_->setEnabled(true);
    }
}

std::optional<Point> DockMouseGuard::filterUnlockChange(const platform::PointerEvent& event,
                                                        bool isUnlockKeyHeld) {
    // The flag follows the key only when a pointer event arrives. The event that shows the key
    // released is itself tested against the zones, so it can already be blocked.
    setTemporarilyUnlocked(isUnlockKeyHeld);
    return isUnlockKeyHeld ? std::nullopt : passOrBlock(event.location);
}

std::optional<Point> DockMouseGuard::blockEvent(const TriggerZone& zone, Point location) {
    // Counted before recordBlockedEvent, whose message carries the new total.
    ++blockedCount_;
    // zone refers into cachedTriggerZones_ and is read again below, so nothing called here may
    // replace that list at once.
    recordBlockedEvent();
    return Point{location.x + zone.nudgeVector.dx, location.y + zone.nudgeVector.dy};
}

std::vector<DisplaySnapshot> DockMouseGuard::displays(const platform::Platform& platform) {
    const std::vector<platform::ScreenDescription> screens = platform.displays.screens();
    const QuillmereDisplayNameLocalizer localizer(platform.settings, platform.languages);
    std::vector<DisplaySnapshot> snapshots;
    snapshots.reserve(screens.size());
    for (const platform::ScreenDescription& screen : screens) {
        const auto displayID = quillmereDisplayID(screen);
        DisplaySnapshot snapshot;
        snapshot.id = quillmereIdentifier(screen);
        snapshot.matchingIdentifiers = quillmereMatchingIdentifiers(screen);
        // A screen without a display ID counts as neither main nor built-in. isBuiltIn has to be
        // set before the name, which is derived from it.
        snapshot.isMain = displayID && screen.isMain;
        snapshot.isBuiltIn = displayID && screen.isBuiltIn;
        snapshot.name = localizer.localizedDisplayName(screen.name, displayID, snapshot.isBuiltIn);
        snapshot.frame = quillmereDesktopRect(screen.frame, screens);
        snapshot.cgFrame = screen.frame;
        snapshots.push_back(std::move(snapshot));
    }
    return snapshots;
}

void DockMouseGuard::openDesktopAndDockSettings(platform::Opener& opener) {
    opener.openSettings(platform::SettingsPlace::dock);
}

void DockMouseGuard::refreshTriggerZones() {
    const std::vector<platform::ScreenDescription> screens = platform_.displays.screens();
    std::vector<Rect> frames;
    frames.reserve(screens.size());
    for (const platform::ScreenDescription& screen : screens) {
        frames.push_back(screen.frame);
    }
    // One entry per screen in the same order as frames, so edges[i] belongs to frames[i].
    std::vector<std::vector<DockPosition>> edges;
    for (DockUtils::DisplayDock& dock :
         DockUtils::dockOnEachDisplay(platform_.dock.current(), screens)) {
        edges.push_back(std::move(dock.edges));
    }
    // Indexes into screens. The set stays empty if not all displays are blocked and the locked
    // identifier is empty or matches no screen, or if fewer than two screens are connected.
    std::set<int> blocked;
    if (blocksAllDisplays_) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            blocked.insert(blocked.end(), static_cast<int>(i));
        }
    } else if (!lockedDisplayIdentifier_.empty() && screens.size() >= 2) {
        for (std::size_t i = 0; i < screens.size(); ++i) {
            if (quillmereMatchingIdentifiers(screens[i]).contains(lockedDisplayIdentifier_)) {
                blocked = QuillmereGeometry::everyDisplayBut(screens.size(), static_cast<int>(i));
                break;
            }
        }
    }
    setTriggerZones(QuillmereGeometry::calculateTriggerZones(frames, blocked, edges));
}

void DockMouseGuard::setTriggerZones(std::vector<TriggerZone> zones) {
    cachedTriggerZones_ = std::move(zones);
    if (eventTap_) {
        eventTap_->setZones(cachedTriggerZones_);
    }
}

void DockMouseGuard::setupEventTap() {
    // The tap may outlive the guard inside a backend; it then lets everything pass.
    // Checking the weak reference without locking it is enough on this one
    // thread: the filter calls nothing that could destroy the guard, and it
    // spares every pointer movement two atomic updates.
    auto tap = platform_.taps.create(
        {.filter =
             [weak = weak_from_this(), self = this](const platform::PointerEvent& event) {
                 return weak.expired() ? std::nullopt : self->eventTapCallback(event);
             },
         .unlockKey = overrideKey_,
         .onDisabledBySystem =
             [weak = weak_from_this()] {
                 if (const auto self = weak.lock()) {
                     self->handleTapDisabledBySystem();
                 }
             }});
    if (!tap) {
        // eventTap_ stays null, so the next screen or dock change that yields zones tries again.
        emit({GuardEventKind::tapFailed});
        return;
    }
    // The zones were computed while no tap was installed, so setTriggerZones had none to tell and
    // the new tap gets them here.
    tap->setZones(cachedTriggerZones_);
    eventTap_ = std::move(tap);
    emit({GuardEventKind::started, cachedTriggerZones_.size()});
}

void DockMouseGuard::removeEventTap() {
    if (eventTap_) {
        eventTap_->setEnabled(false);
    }
    eventTap_.reset();
}

void DockMouseGuard::observeScreenChanges() {
    // Dropped first because plain assignment would create the new subscription while the old one
    // still existed.
    screenObserver_.reset();
    screenObserver_ = platform_.displays.subscribe([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->handleScreenConfigChanged();
            self->reportState();
        }
    });
    // Where the platform follows the dock, a moved dock moves the zones at once.
    dockObserver_.reset();
    dockObserver_ = platform_.dock.subscribe([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->handleDockChanged();
            self->reportState();
        }
    });
}

bool DockMouseGuard::isTargetMissing() const {
    // With all displays blocked, or with no identifier set, there is no target that could be
    // missing.
    return !blocksAllDisplays_ && !lockedDisplayIdentifier_.empty() &&
           !quillmereFindScreen(lockedDisplayIdentifier_, platform_.displays);
}

void DockMouseGuard::handleScreenConfigChanged() {
    if (isTargetMissing()) {
        // The observers stay, so the state becomes waiting and a later screen change that brings
        // the display back restores zones and tap.
        setTriggerZones({});
        removeEventTap();
        emit({GuardEventKind::targetMissing});
        return;
    }
    applyFreshTriggerZones();
}

void DockMouseGuard::handleDockChanged() {
    // Paused for a missing target: the display's return computes the zones.
    if (!isTargetMissing()) {
        applyFreshTriggerZones();
    }
}

void DockMouseGuard::applyFreshTriggerZones() {
    refreshTriggerZones();
    // A tap already installed is kept, as setTriggerZones has just given it the new zones. This is
    // also the way back after a runaway stop.
    if (cachedTriggerZones_.empty()) {
        removeEventTap();
    } else if (!eventTap_) {
        setupEventTap();
    }
}

void DockMouseGuard::setTemporarilyUnlocked(bool value) {
    if (value == isTemporarilyUnlocked_) {
        return;
    }
    isTemporarilyUnlocked_ = value;
    // The task holds a copy of the callback and not the guard, so it can still run after the guard
    // is destroyed, and a callback assigned later doesn't affect it.
    platform_.queue.submit([callback = onTemporaryUnlockChanged, value] {
        if (callback) {
            callback(value);
        }
    });
}

void DockMouseGuard::recordBlockedEvent() {
    const double now = platform_.queue.now();
    // At 120 blocked events a second the limit of 180 is reached after about 1.5 seconds, inside
    // the two-second window. The event that reaches it sends no blocked message.
    if (recentBlockTimestamps_.record(now, rapidBlockingWindow) >= rapidBlockingLimit) {
        disableEventTapForRapidBlocking();
        return;
    }
    // With the last message at 1000.0, a block at 1000.5 is silent and one at 1001.0 reports; its
    // total includes the silent ones.
    if (now - lastBlockedEventLogAt_ < messageInterval) {
        return;
    }
    lastBlockedEventLogAt_ = now;
    emit({.kind = GuardEventKind::blocked, .blockedCount = blockedCount_});
}

void DockMouseGuard::disableEventTapForRapidBlocking() {
    if (eventTap_) {
        // Only disabled here, since this runs inside the tap's own filter and blockEvent still has
        // to read its zone. Removing the tap and clearing the zones wait for the queued task.
        eventTap_->setEnabled(false);
    }
    platform_.queue.submit([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->removeEventTap();
            self->setTriggerZones({});
            // Without clearing, blocks from before the stop could count against the next tap.
            self->recentBlockTimestamps_.clear();
            self->lastBlockedEventLogAt_ = 0;
            self->emit({GuardEventKind::runawayStop});
            self->reportState();
        }
    });
}

void DockMouseGuard::emit(GuardEvent event) {
    platform_.queue.submit([callback = onEvent, event] {
        if (callback) {
            callback(event);
        }
    });
}

void DockMouseGuard::reportState() {
    const GuardState now = state();
    if (now == reportedState_) {
        return;
    }
    // Updated when the task is queued, not when it runs, so later calls compare with the last
    // state queued.
    reportedState_ = now;
    platform_.queue.submit([callback = onStateChanged, now] {
        if (callback) {
            callback(now);
        }
    });
}

} // namespace quillmere
