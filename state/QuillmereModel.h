#pragma once

#include "QuillmereStatus.h"
#include "engine/DisplaySnapshot.h"
#include "engine/DockMouseGuard.h"
#include "engine/QuillmereLanguage.h"
#include "engine/QuillmereModifier.h"
#include "platform/Platform.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

class QuillmereAccessibilityPermission;

// Why a pin the user turned on blocks nothing at the moment.
enum class PinWait {
    none,
    // The pinned display is not connected; the pin comes back with it.
    forPinnedDisplay,
    // Only one display is connected, and there is no other edge to block.
    forSecondDisplay,
};

// What the guard does, as the user chooses it: nothing, keep the dock to the
// selected display, or keep it from popping up anywhere.
enum class Mode { off, pin, preventPopUp };

// The published fields, named for observers.
enum class ModelField {
    displays,
    selectedDisplayID,
    hasAccessibilityPermission,
    isTemporarilyUnlocked,
    // The guard's state, and with it the derived status, may have changed:
    // after every refresh, start or stop by the model, guard report and dock change.
    guardState,
    appLanguage,
    temporaryUnlockModifier,
    hidesDockOnAllDisplays,
    launchAtLoginEnabled,
    // The guard failed while a mode was on, or runs again.
    guardFailure,
};

// The one observable object behind every view and menu. Observers hear of
// every assignment of a published field, also of an equal value, after the new
// value is in place.
class QuillmereModel : public std::enable_shared_from_this<QuillmereModel> {
public:
    using Observer = std::function<void(ModelField)>;

    // The platform and the permission flow must outlive the model.
    static std::shared_ptr<QuillmereModel> create(platform::Platform& platform,
                                                  QuillmereAccessibilityPermission& permission);
    ~QuillmereModel();
    QuillmereModel(const QuillmereModel&) = delete;
    QuillmereModel& operator=(const QuillmereModel&) = delete;

    std::unique_ptr<platform::Subscription> observe(Observer observer);

    // Published fields.
    const std::vector<DisplaySnapshot>& displays() const { return displays_; }
    const std::optional<std::string>& selectedDisplayID() const { return selectedDisplayID_; }
    bool hasAccessibilityPermission() const { return hasAccessibilityPermission_; }
    bool isTemporarilyUnlocked() const { return isTemporarilyUnlocked_; }
    QuillmereLanguage appLanguage() const { return appLanguage_; }
    QuillmereModifier temporaryUnlockModifier() const { return temporaryUnlockModifier_; }
    bool hidesDockOnAllDisplays() const { return hidesDockOnAllDisplays_; }
    bool launchAtLoginEnabled() const { return launchAtLoginEnabled_; }

    // Assignments views may make, with their side effects.
    void setAppLanguage(QuillmereLanguage language);
    void setTemporaryUnlockModifier(QuillmereModifier modifier);
    void setHidesDockOnAllDisplays(bool hides);
    void setHasAccessibilityPermission(bool has);

    // Derived, computed on every read.
    QuillmereStatus status() const;
    std::optional<DisplaySnapshot> selectedDisplay() const;
    PinWait pinWait() const;
    // Why the guard stopped by itself, or could not start, while a mode is on:
    // untrusted, tapFailed or runawayStop. Nothing once it runs again or the
    // user turns the mode off.
    std::optional<GuardEventKind> guardFailure() const { return guardFailure_; }
    // The selected display's name as last seen in this run; empty when it never was.
    const std::string& selectedDisplayName() const { return selectedDisplayName_; }
    // "isQuillmereEnabled": a mode is on as far as the user is concerned.
    bool isLockEnabled() const { return isLockEnabled_; }
    bool isGuardRunning() const { return guardService_->isRunning(); }
    GuardState guardState() const { return guardService_->state(); }
    // The dock whose edge the zones follow; nothing when no dock was found.
    std::optional<platform::DockState> foundDock() const { return platform_.dock.current(); }
    // A display whose docks and panels all always show, so that it needs no zone.
    struct ShownDockDisplay {
        std::size_t displayIndex; // in displays()
        std::string displayName;
        std::vector<std::string> docks; // as the user knows them
        friend bool operator==(const ShownDockDisplay&, const ShownDockDisplay&) = default;
    };
    // Those displays, in the order of displays().
    std::vector<ShownDockDisplay> displaysWithShownDocks() const;
    DockMouseGuard& guardService() { return *guardService_; }
    // Texts in the model's language.
    std::string localized(std::string_view english, std::string_view chinese) const;

    // The mode the guard runs in; off while it does not run (also when it
    // stopped itself or paused for a missing display).
    Mode mode() const;
    // Turns the mode on, over from the other one, asking for the permission
    // first where it is missing; off stops the guard and forgets the mode.
    void setMode(Mode mode);

    void refreshDisplays();
    void selectDisplay(const std::string& id);
    // "Pin Dock": pin, or off while pinned or while the pin waits for a display.
    void toggleSelectedDisplayLock();
    // "Prevent Dock Pop-Up": prevent pop-up, or off while it runs or failed.
    void toggleHideDockOnAllDisplays();
    // Off while the guard runs, else on in the chosen mode.
    void toggleLock();
    void restoreLockIfNeeded();
    void openAccessibilitySettings();
    // The privacy policy or support, where the platform keeps them: true when
    // the address was well formed and opened.
    bool openAddress(const std::string& url);
    void refreshLaunchAtLoginStatus();
    void setLaunchAtLoginEnabled(bool enabled);
    void openDesktopAndDockSettings();

private:
    QuillmereModel(platform::Platform& platform, QuillmereAccessibilityPermission& permission);
    void connect();

    // Whether a stop leaves prevent pop-up chosen for the next start.
    enum class StoppedMode { kept, forgotten };

    void restartGuardIfRunning();
    void stopActiveLockIfNeeded();
    void stopGuard(StoppedMode stopped);
    // Turns the chosen mode on, or asks for the permission first.
    void turnOn();
    // The permission flow, continued once it is granted into prevent pop-up
    // or, with none, into the mode chosen by then.
    void requestPermissionFor(std::optional<Mode> mode);
    void startGuardWithCurrentSettings();
    // The end of turning a mode on, also run by the permission continuation.
    void startRequestedMode();
    void handleScreenChange();
    // A mode on for the user that cannot guard without the grant: the views
    // say why, and its guard starts once the grant comes, however it comes.
    void waitForGrant();
    // Whether a mode that waited for the grant has it now and was taken up.
    bool startIfGranted();
    bool isSelectedDisplayPresent() const;
    void publish(ModelField field);
    template <typename T> void assign(T& field, T value, ModelField name);
    void announceGuardState();
    // Assigns the selection and writes it, removing the key for none.
    void storeSelectedDisplayID(std::optional<std::string> id);
    void storeLockEnabled(bool enabled);
    void rememberSelectedDisplayName();
    // A dock at an edge no zone follows.
    static bool isEdgeUnknown(const platform::DockState& dock);
    void noteGuardEvent(const GuardEvent& event);
    // The mode the user turned on, whose guard failed and does not run.
    bool failedMode() const;

    platform::Platform& platform_;
    QuillmereAccessibilityPermission& permission_;
    std::vector<DisplaySnapshot> displays_;
    std::optional<std::string> selectedDisplayID_;
    bool hasAccessibilityPermission_ = false;
    bool isTemporarilyUnlocked_ = false;
    QuillmereLanguage appLanguage_ = QuillmereLanguage::system;
    QuillmereModifier temporaryUnlockModifier_ = QuillmereModifier::option;
    bool hidesDockOnAllDisplays_ = false;
    bool launchAtLoginEnabled_ = false;
    bool isLockEnabled_ = false;
    std::optional<GuardEventKind> guardFailure_;
    std::string selectedDisplayName_;
    std::shared_ptr<DockMouseGuard> guardService_;
    std::unique_ptr<platform::Subscription> screenObserver_;
    std::unique_ptr<platform::Subscription> dockObserver_;
    std::unique_ptr<platform::RepeatingTimer> grantWatch_;
    struct ObserverSlot;
    std::vector<std::weak_ptr<ObserverSlot>> observers_;
};

} // namespace quillmere
