/*
 * Keeps the state behind the views and menus, writes the user's choices to the settings and
 * decides when the dock guard starts, stops, restarts or waits. User calls set the choices and
 * start or stop the guard. Guard reports, screen and dock changes and a repeating timer come in
 * through callbacks and end in the same few start and stop methods. The lock flag says that a mode
 * is wanted while the guard service says whether one runs, and the waiting and failure handling
 * lives in the gap between the two. Observers are told by field name and read the new value back
 * from the model.
 */
#include "QuillmereModel.h"

#include "QuillmereAccessibilityPermission.h"
#include "QuillmereLoginItem.h"
#include "engine/DockUtils.h"
#include "engine/QuillmerePreferences.h"
#include "engine/QuillmereUrl.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace quillmere {

namespace {

// The user may grant the permission right after the settings open.
constexpr double accessibilityRecheckDelay = 1.0;
// How often a mode that waits for the grant looks for it where the session
// does not tell of it.
constexpr double grantCheckInterval = 1.0;

// Holds the only lasting strong reference to an observer's slot. The model keeps weak ones, so
// destroying this object is all it takes to unsubscribe.
class ObserverSubscription final : public platform::Subscription {
public:
    explicit ObserverSubscription(std::shared_ptr<void> slot) : slot_(std::move(slot)) {}

private:
    std::shared_ptr<void> slot_;
};

// Looks through all the identifiers a display answers to and not just its current id, so a
// selection stored under another of them still finds its display.
bool matches(const DisplaySnapshot& display, const std::string& identifier) {
    return display.matchingIdentifiers.contains(identifier);
}

} // namespace

// Gives each observer a heap object of its own, whose lifetime tells whether it is still
// subscribed.
struct QuillmereModel::ObserverSlot {
    Observer observer;
};

// Connecting is a separate step because weak_from_this yields an empty pointer until a shared_ptr
// owns the object. Called from the constructor, connect would give every callback a pointer that
// never locks.
std::shared_ptr<QuillmereModel>
QuillmereModel::create(platform::Platform& platform, QuillmereAccessibilityPermission& permission) {
    std::shared_ptr<QuillmereModel> model(new QuillmereModel(platform, permission));
    model->connect();
    return model;
}

// Loads the stored choices without publishing, as nobody can observe yet. The display list stays
// empty until the first refreshDisplays, so until then a stored selection counts as not present.
QuillmereModel::QuillmereModel(platform::Platform& platform,
                               QuillmereAccessibilityPermission& permission)
    : platform_(platform), permission_(permission),
      selectedDisplayID_(platform.settings.readString(QuillmerePreferences::selectedDisplayIDKey)),
      hasAccessibilityPermission_(platform.trust.isProcessTrusted()),
      appLanguage_(QuillmerePreferences::appLanguage(platform.settings)),
      temporaryUnlockModifier_(QuillmerePreferences::temporaryUnlockModifier(platform.settings)),
      hidesDockOnAllDisplays_(
          platform.settings.readBool(QuillmerePreferences::hidesDockOnAllDisplaysKey)
              .value_or(false)),
      launchAtLoginEnabled_(platform.loginItem.status() == platform::LoginItemStatus::enabled),
      isLockEnabled_(
          platform.settings.readBool(QuillmerePreferences::isQuillmereEnabledKey).value_or(false)),
      guardService_(DockMouseGuard::create(platform)) {}

// Every callback holds a weak pointer and locks it for the length of the call. A strong one in the
// guard's callbacks would form a cycle, since the model owns the guard, and the model would never
// be destroyed.
void QuillmereModel::connect() {
    std::weak_ptr<QuillmereModel> weak = weak_from_this();
    // The report itself is for the views to word; the model only tells them.
    guardService_->onEvent = [weak](const GuardEvent& event) {
        if (auto self = weak.lock()) {
            // The event is noted before the announcement so that observers who read guardFailure
            // on hearing of the guard state find it up to date.
            self->noteGuardEvent(event);
            self->announceGuardState();
        }
    };
    guardService_->onStateChanged = [weak](GuardState) {
        if (auto self = weak.lock()) {
            self->announceGuardState();
        }
    };
    guardService_->onTemporaryUnlockChanged = [weak](bool unlocked) {
        if (auto self = weak.lock()) {
            self->assign(self->isTemporarilyUnlocked_, unlocked, ModelField::isTemporarilyUnlocked);
        }
    };
    // The guard follows the change itself first; the model's own step runs as
    // a separate task after it.
    screenObserver_ = platform_.displays.subscribe([weak] {
        if (auto self = weak.lock()) {
            // The inner task locks the weak pointer again, because the model may be gone by the
            // time the queue runs it.
            self->platform_.queue.submit([weak] {
                if (auto model = weak.lock()) {
                    model->handleScreenChange();
                }
            });
        }
    });
    // A moved or another dock changes the status and what the window says of it.
    dockObserver_ = platform_.dock.subscribe([weak] {
        if (auto self = weak.lock()) {
            self->announceGuardState();
        }
    });
}

QuillmereModel::~QuillmereModel() {
    screenObserver_.reset();
    dockObserver_.reset();
}

// The caller must keep the returned subscription, since dropping it ends the observation at once.
// Slots of ended subscriptions are swept out here, on the next call, and until then publish skips
// them.
std::unique_ptr<platform::Subscription> QuillmereModel::observe(Observer observer) {
    auto slot = std::make_shared<ObserverSlot>(ObserverSlot{std::move(observer)});
    std::erase_if(observers_, [](const std::weak_ptr<ObserverSlot>& s) { return s.expired(); });
    observers_.push_back(slot);
    return std::make_unique<ObserverSubscription>(slot);
}

void QuillmereModel::publish(ModelField field) {
    // A snapshot: observers may subscribe or unsubscribe while being told.
    const auto snapshot = observers_;
    for (const auto& weak : snapshot) {
        // The lock keeps the slot alive through the call, so an observer may drop its own
        // subscription while it runs. One that another observer unsubscribes before its turn is no
        // longer called, and one added meanwhile first hears the next publication.
        if (auto slot = weak.lock()) {
            slot->observer(field);
        }
    }
}

// T is deduced from both the field and the value, so the two types must match exactly. That is why
// callers wrap a guard event kind in std::optional before they assign it to guardFailure_.
template <typename T> void QuillmereModel::assign(T& field, T value, ModelField name) {
    field = std::move(value);
    publish(name);
}

void QuillmereModel::announceGuardState() {
    publish(ModelField::guardState);
}

void QuillmereModel::setAppLanguage(QuillmereLanguage language) {
    appLanguage_ = language;
    // Written before the refresh below, because the display list is built from the platform and is
    // not given this object's language field.
    QuillmerePreferences::setAppLanguage(platform_.settings, language);
    publish(ModelField::appLanguage);
    // Display names depend on the language.
    refreshDisplays();
}

void QuillmereModel::setTemporaryUnlockModifier(QuillmereModifier modifier) {
    temporaryUnlockModifier_ = modifier;
    QuillmerePreferences::setTemporaryUnlockModifier(platform_.settings, modifier);
    publish(ModelField::temporaryUnlockModifier);
    // The modifier goes to the guard as an argument of start, so a running guard has to be started
    // again to take it up.
    restartGuardIfRunning();
}

void QuillmereModel::setHidesDockOnAllDisplays(bool hides) {
    hidesDockOnAllDisplays_ = hides;
    platform_.settings.writeBool(QuillmerePreferences::hidesDockOnAllDisplaysKey, hides);
    publish(ModelField::hidesDockOnAllDisplays);
    if (hasAccessibilityPermission_) {
        // Does nothing while the guard is stopped. Callers that switch modes rely on this: they
        // stop the guard first, change the flag, and then start it once themselves.
        restartGuardIfRunning();
    }
}

void QuillmereModel::setHasAccessibilityPermission(bool has) {
    assign(hasAccessibilityPermission_, has, ModelField::hasAccessibilityPermission);
}

void QuillmereModel::storeSelectedDisplayID(std::optional<std::string> id) {
    selectedDisplayID_ = std::move(id);
    if (selectedDisplayID_) {
        platform_.settings.writeString(QuillmerePreferences::selectedDisplayIDKey,
                                       *selectedDisplayID_);
    } else {
        platform_.settings.remove(QuillmerePreferences::selectedDisplayIDKey);
    }
    publish(ModelField::selectedDisplayID);
}

// Does not publish. Both callers announce the guard state afterwards, which is how observers learn
// of the change.
void QuillmereModel::storeLockEnabled(bool enabled) {
    isLockEnabled_ = enabled;
    platform_.settings.writeBool(QuillmerePreferences::isQuillmereEnabledKey, enabled);
}

// Turns guard reports into the failure the views explain. A missing grant starts the wait for it,
// the two other failures are recorded only while a mode is on, and a start clears whatever was
// recorded.
void QuillmereModel::noteGuardEvent(const GuardEvent& event) {
    switch (event.kind) {
    case GuardEventKind::untrusted:
        waitForGrant();
        return;
    case GuardEventKind::tapFailed:
    case GuardEventKind::runawayStop:
        if (isLockEnabled_) {
            assign(guardFailure_, std::optional(event.kind), ModelField::guardFailure);
        }
        return;
    case GuardEventKind::started:
        grantWatch_.reset();
        // The check avoids a needless notification, since assign publishes even when the value
        // stays the same.
        if (guardFailure_) {
            assign(guardFailure_, std::optional<GuardEventKind>(), ModelField::guardFailure);
        }
        return;
    case GuardEventKind::noZones:
    case GuardEventKind::targetMissing:
    case GuardEventKind::blocked:
        return;
    }
}

// Pairs each entry computed from the present screens with the stored display at the same index, so
// both lists must have the same length and order.
std::vector<QuillmereModel::ShownDockDisplay> QuillmereModel::displaysWithShownDocks() const {
    std::vector<ShownDockDisplay> shown;
    const auto screens = platform_.displays.screens();
    // The displays as last read; a change since is announced and read again.
    if (screens.size() != displays_.size()) {
        // With three screens now and two displays last read, index 2 would lie past the end of
        // displays_, so nothing is reported until the next refresh.
        return shown;
    }
    const auto docks = DockUtils::dockOnEachDisplay(platform_.dock.current(), screens);
    for (std::size_t i = 0; i < docks.size(); ++i) {
        if (docks[i].isAlwaysShown) {
            shown.push_back({i, displays_[i].name, docks[i].sources});
        }
    }
    return shown;
}

// Without placements the dock's overall edge decides, and both top and unrecognized count as
// unknown. With placements the overall edge is ignored: one that hides at an unrecognized edge is
// enough, while one that does not hide never counts.
bool QuillmereModel::isEdgeUnknown(const platform::DockState& dock) {
    if (dock.placements.empty()) {
        return dock.edge == DockPosition::top || dock.edge == DockPosition::unrecognized;
    }
    return std::ranges::any_of(dock.placements, [](const platform::DockPlacement& p) {
        return p.hides && p.edge == DockPosition::unrecognized;
    });
}

// Has three outcomes: a connected selection updates the name, no selection clears it, and a
// selection that is not connected keeps the last name so that the views can still say which
// display is missing.
void QuillmereModel::rememberSelectedDisplayName() {
    if (const auto display = selectedDisplay()) {
        selectedDisplayName_ = display->name;
    } else if (!selectedDisplayID_) {
        selectedDisplayName_.clear();
    }
}

// Applies to a pin that is on, permitted and not failed, yet has no running guard. With A
// selected, a list of only B gives forPinnedDisplay, only A gives forSecondDisplay, and A with B
// gives none.
PinWait QuillmereModel::pinWait() const {
    if (!isLockEnabled_ || hidesDockOnAllDisplays_ || !hasAccessibilityPermission_ ||
        !selectedDisplayID_ || isGuardRunning() || guardFailure_) {
        return PinWait::none;
    }
    if (!isSelectedDisplayPresent()) {
        return PinWait::forPinnedDisplay;
    }
    return displays_.size() == 1 ? PinWait::forSecondDisplay : PinWait::none;
}

// The first condition that holds wins, so the order is the priority. A dock at an unknown edge,
// for example, yields needsCheck even while the guard is temporarily unlocked. A missing target is
// reported whether or not a mode is on, because the lock flag is not consulted.
QuillmereStatus QuillmereModel::status() const {
    if (!hasAccessibilityPermission_) {
        return QuillmereStatus::permissionRequired;
    }
    if (!hidesDockOnAllDisplays_ && selectedDisplayID_ && !isSelectedDisplayPresent()) {
        return QuillmereStatus::targetMissing;
    }
    if (const auto dock = platform_.dock.current(); dock && isEdgeUnknown(*dock)) {
        return QuillmereStatus::needsCheck;
    }
    if (isTemporarilyUnlocked_) {
        return QuillmereStatus::temporarilyUnlocked;
    }
    return isGuardRunning() ? QuillmereStatus::locked : QuillmereStatus::unlocked;
}

std::optional<DisplaySnapshot> QuillmereModel::selectedDisplay() const {
    if (!selectedDisplayID_) {
        return std::nullopt;
    }
    auto it = std::find_if(displays_.begin(), displays_.end(), [&](const DisplaySnapshot& d) {
        return matches(d, *selectedDisplayID_);
    });
    return it == displays_.end() ? std::nullopt : std::optional(*it);
}

bool QuillmereModel::isSelectedDisplayPresent() const {
    return selectedDisplay().has_value();
}

std::string QuillmereModel::localized(std::string_view english, std::string_view chinese) const {
    return quillmere::localized(appLanguage_, english, chinese, platform_.languages);
}

// Reads the displays again and makes sure one is selected if there is any. With no selection, a
// main display M and another display E, E is chosen and stored; with M alone, M is. A selection
// that matches no connected display is left untouched, so it holds again when that display
// returns.
void QuillmereModel::refreshDisplays() {
    assign(displays_, DockMouseGuard::displays(platform_), ModelField::displays);
    if (!selectedDisplayID_) {
        auto chosen = std::find_if(displays_.begin(), displays_.end(),
                                   [](const DisplaySnapshot& d) { return !d.isMain; });
        if (chosen == displays_.end()) {
            chosen = displays_.begin();
        }
        storeSelectedDisplayID(chosen == displays_.end() ? std::nullopt
                                                         : std::optional(chosen->id));
    } else if (auto current = selectedDisplay(); current && current->id != *selectedDisplayID_) {
        // An identifier from an earlier arrangement: keep the display's current one.
        storeSelectedDisplayID(current->id);
    }
    rememberSelectedDisplayName();
    // Read afresh because the grant can change outside the application. This updates the field and
    // tells observers, but neither starts nor stops the guard.
    setHasAccessibilityPermission(platform_.trust.isProcessTrusted());
    announceGuardState();
}

void QuillmereModel::selectDisplay(const std::string& id) {
    if (selectedDisplayID_ == id) {
        return;
    }
    storeSelectedDisplayID(id);
    // Cleared first because rememberSelectedDisplayName keeps the old name when the new selection
    // is not in the list, which would leave the previous display's name on it.
    selectedDisplayName_.clear();
    rememberSelectedDisplayName();
    // Only a running pin depends on the selection. When pop-up is prevented everywhere the new
    // choice is just stored.
    if (isGuardRunning() && !hidesDockOnAllDisplays_) {
        restartGuardIfRunning();
    }
}

// Callers first make sure that a display is selected, or that the dock is hidden on all displays,
// so the fallback for a missing selection is reached only in the latter mode.
void QuillmereModel::startGuardWithCurrentSettings() {
    guardService_->start(selectedDisplayID_.value_or(std::string()), temporaryUnlockModifier_,
                         hidesDockOnAllDisplays_);
}

Mode QuillmereModel::mode() const {
    if (!isGuardRunning()) {
        return Mode::off;
    }
    return hidesDockOnAllDisplays_ ? Mode::preventPopUp : Mode::pin;
}

void QuillmereModel::setMode(Mode mode) {
    switch (mode) {
    case Mode::off:
        if (isGuardRunning()) {
            stopGuard(StoppedMode::forgotten);
        }
        return;
    case Mode::pin:
        // Stopped before the flag changes, so that the setter does not restart the guard in
        // between and turnOn starts it just once.
        stopActiveLockIfNeeded();
        if (hidesDockOnAllDisplays_) {
            setHidesDockOnAllDisplays(false);
        }
        turnOn();
        return;
    case Mode::preventPopUp:
        if (!hidesDockOnAllDisplays_) {
            refreshDisplays();
            setHasAccessibilityPermission(platform_.trust.isProcessTrusted());
            // Checked before anything is stopped or stored: if the user dismisses the request, a
            // running pin and the stored choice stay as they were. When prevent pop-up is already
            // chosen this is skipped, and turnOn asks instead.
            if (!hasAccessibilityPermission_) {
                requestPermissionFor(Mode::preventPopUp);
                return;
            }
        }
        stopActiveLockIfNeeded();
        if (!hidesDockOnAllDisplays_) {
            setHidesDockOnAllDisplays(true);
        }
        turnOn();
        return;
    }
}

void QuillmereModel::toggleLock() {
    if (isGuardRunning()) {
        setMode(Mode::off);
    } else {
        turnOn();
    }
}

void QuillmereModel::toggleSelectedDisplayLock() {
    // A pin that waits for a display, or whose guard failed, is on for the
    // user, who turns it off here.
    if (pinWait() != PinWait::none || (failedMode() && !hidesDockOnAllDisplays_)) {
        // Calls stopGuard directly because setMode's off case does nothing unless the guard runs,
        // and here it does not.
        stopGuard(StoppedMode::kept);
        return;
    }
    setMode(mode() == Mode::pin ? Mode::off : Mode::pin);
}

bool QuillmereModel::failedMode() const {
    return guardFailure_ && isLockEnabled_ && !isGuardRunning();
}

void QuillmereModel::toggleHideDockOnAllDisplays() {
    if (failedMode() && hidesDockOnAllDisplays_) {
        // The failed mode is forgotten along with the stop, so the hide flag goes off too and the
        // next toggle asks for the mode anew.
        stopGuard(StoppedMode::forgotten);
        return;
    }
    setMode(mode() == Mode::preventPopUp ? Mode::off : Mode::preventPopUp);
}

// Reads the displays and the trust again before deciding, so that it acts on the present state and
// not on what was last published.
void QuillmereModel::turnOn() {
    refreshDisplays();
    setHasAccessibilityPermission(platform_.trust.isProcessTrusted());
    if (!hasAccessibilityPermission_) {
        requestPermissionFor(std::nullopt);
        return;
    }
    startRequestedMode();
}

void QuillmereModel::startRequestedMode() {
    // Since turnOn has just refreshed, a pin without a selection means there was no display to
    // choose, and nothing is recorded as on. Only a selection is required here, not that its
    // display is connected.
    if (!hidesDockOnAllDisplays_ && !selectedDisplayID_) {
        return;
    }
    // Recorded as on even when the start fails: the next launch tries again.
    startGuardWithCurrentSettings();
    storeLockEnabled(true);
    announceGuardState();
}

// The continuation may run inside check, much later or not at all, so it captures the wanted mode
// by value and the model weakly.
void QuillmereModel::requestPermissionFor(std::optional<Mode> mode) {
    std::weak_ptr<QuillmereModel> weak = weak_from_this();
    permission_.check([weak, mode] {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        self->setHasAccessibilityPermission(true);
        self->refreshDisplays();
        if (mode == Mode::preventPopUp) {
            // Whatever runs by now gives way to preventing pop-up.
            self->stopActiveLockIfNeeded();
            self->setHidesDockOnAllDisplays(true);
            // The guard was stopped just above, so this toggle takes its turn-on branch.
            self->toggleLock();
        } else {
            self->startRequestedMode();
        }
    });
}

void QuillmereModel::stopActiveLockIfNeeded() {
    if (isGuardRunning()) {
        stopGuard(StoppedMode::kept);
    }
}

// The order matters: the guard is stopped before the hide flag is cleared, since clearing it under
// a running guard would restart that guard as a pin.
void QuillmereModel::stopGuard(StoppedMode stopped) {
    guardService_->stop();
    grantWatch_.reset();
    storeLockEnabled(false);
    if (guardFailure_) {
        assign(guardFailure_, std::optional<GuardEventKind>(), ModelField::guardFailure);
    }
    if (stopped == StoppedMode::forgotten && hidesDockOnAllDisplays_) {
        setHidesDockOnAllDisplays(false);
    }
    assign(isTemporarilyUnlocked_, false, ModelField::isTemporarilyUnlocked);
    announceGuardState();
}

// Has three outcomes for a running guard: without the grant it stops and waits for it, with a
// usable target it starts again with the current settings, and with the pinned display gone it
// stops while the mode stays on. Trust is asked of the platform because the published field may be
// out of date.
void QuillmereModel::restartGuardIfRunning() {
    if (!isGuardRunning()) {
        return;
    }
    if (!platform_.trust.isProcessTrusted()) {
        // The grant went (the extension turned off): the tap that stays
        // guards nothing, and the views must not say that it does.
        guardService_->stop();
        assign(isTemporarilyUnlocked_, false, ModelField::isTemporarilyUnlocked);
        waitForGrant();
        announceGuardState();
        return;
    }
    if (hidesDockOnAllDisplays_ || isSelectedDisplayPresent()) {
        startGuardWithCurrentSettings();
        announceGuardState();
        return;
    }
    // "isQuillmereEnabled" stays as it is: the next launch starts the guard
    // again if the display is back by then.
    guardService_->stop();
    assign(isTemporarilyUnlocked_, false, ModelField::isTemporarilyUnlocked);
}

void QuillmereModel::restoreLockIfNeeded() {
    if (!isLockEnabled_) {
        return;
    }
    refreshDisplays();
    if (!platform_.trust.isProcessTrusted()) {
        // No alert at launch: the mode starts when the grant comes.
        waitForGrant();
        return;
    }
    if (!hidesDockOnAllDisplays_ && !isSelectedDisplayPresent()) {
        // The lock flag stays on, and handleScreenChange starts the pin once its display is
        // connected.
        return;
    }
    startGuardWithCurrentSettings();
    announceGuardState();
}

// May be called repeatedly: the failure is published only when it changes, and an existing timer
// is kept, so there is one watch at most.
void QuillmereModel::waitForGrant() {
    if (!isLockEnabled_) {
        return;
    }
    if (guardFailure_ != GuardEventKind::untrusted) {
        assign(guardFailure_, std::optional(GuardEventKind::untrusted), ModelField::guardFailure);
    }
    // Where nothing can grant it, there is nothing to look for.
    if (!grantWatch_ && platform_.trust.grant() != platform::TrustGrant::unavailable) {
        std::weak_ptr<QuillmereModel> weak = weak_from_this();
        grantWatch_ = platform_.queue.startRepeating(grantCheckInterval, [weak] {
            if (auto self = weak.lock()) {
                self->startIfGranted();
            }
        });
    }
}

// Called by the timer and on screen changes. Once nothing waits for the grant any more it drops
// the timer; while the grant is still missing it leaves the timer running for the next look.
bool QuillmereModel::startIfGranted() {
    if (!isLockEnabled_ || isGuardRunning() || guardFailure_ != GuardEventKind::untrusted) {
        grantWatch_.reset();
        return false;
    }
    if (!platform_.trust.isProcessTrusted()) {
        return false;
    }
    grantWatch_.reset();
    setHasAccessibilityPermission(true);
    // Cleared before the start, so that a failure reported by the new start is not wiped out.
    assign(guardFailure_, std::optional<GuardEventKind>(), ModelField::guardFailure);
    // A pin whose display is away waits for it, as at a launch.
    if (hidesDockOnAllDisplays_ || isSelectedDisplayPresent()) {
        startGuardWithCurrentSettings();
    }
    announceGuardState();
    return true;
}

// Whether the guard ran is read first, because the recheck below may run a waiting action that
// starts it, and a guard just started that way needs no restart.
void QuillmereModel::handleScreenChange() {
    // A guard paused by the change (its target gone) counts as not running.
    const bool wasRunning = isGuardRunning();
    refreshDisplays();
    // Where the session tells of the grant along with the displays, whatever
    // waits for it goes on at once.
    permission_.recheck();
    if (wasRunning) {
        restartGuardIfRunning();
        return;
    }
    if (startIfGranted()) {
        return;
    }
    // A pin whose display was missing at the launch has no guard following
    // the screens: it comes back with the display all the same.
    if (isLockEnabled_ && !hidesDockOnAllDisplays_ && hasAccessibilityPermission_ &&
        !guardService_->isObservingScreens() && isSelectedDisplayPresent()) {
        startGuardWithCurrentSettings();
        announceGuardState();
    }
}

// Looks at the trust now and once more after a second. Both looks only update the published field;
// taking up a waiting mode is left to startIfGranted.
void QuillmereModel::openAccessibilitySettings() {
    permission_.openSystemSettings();
    setHasAccessibilityPermission(platform_.trust.isProcessTrusted());
    std::weak_ptr<QuillmereModel> weak = weak_from_this();
    platform_.queue.submitAfter(accessibilityRecheckDelay, [weak] {
        if (auto self = weak.lock()) {
            self->setHasAccessibilityPermission(self->platform_.trust.isProcessTrusted());
        }
    });
}

// The opener is not called at all when the address fails the check, and false then covers both a
// malformed address and one that did not open.
bool QuillmereModel::openAddress(const std::string& url) {
    return QuillmereUrl::isValidUrl(url) && platform_.opener.openUrl(url);
}

// Any status other than enabled is shown as off.
void QuillmereModel::refreshLaunchAtLoginStatus() {
    assign(launchAtLoginEnabled_,
           platform_.loginItem.status() == platform::LoginItemStatus::enabled,
           ModelField::launchAtLoginEnabled);
}

void QuillmereModel::setLaunchAtLoginEnabled(bool enabled) {
    // A refusal is not shown: the refresh shows what the system really did.
    QuillmereLoginItem::setEnabled(platform_.loginItem, enabled);
    refreshLaunchAtLoginStatus();
}

void QuillmereModel::openDesktopAndDockSettings() {
    DockMouseGuard::openDesktopAndDockSettings(platform_.opener);
}

} // namespace quillmere
