#pragma once

#include "RemoteCommand.h"
#include "platform/AccessibilityTrust.h"
#include "state/QuillmereModel.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// What Quillmere does now, as a later quillmere and D-Bus report it.
struct QuillmereStatusReport {
    struct Display {
        // Counted from one, as quillmere-diag displays counts them.
        std::size_t number = 0;
        std::string id;
        std::string name;
        bool isMain = false;
        bool isSelected = false;
        // Its dock edge is blocked now.
        bool isBlocked = false;
    };
    struct Pinned {
        std::string id;
        // As last seen; empty when it never was in this run.
        std::string name;
        bool isConnected = false;
    };

    // The mode the user has on, as the menu and the window show it: "off",
    // "pin" (also while it waits for a display or after it failed) or "prevent".
    std::string mode;
    std::optional<Pinned> pinned;
    std::vector<Display> displays;
    bool isGuarding = false;
    // Empty while guarding, else one of "off", "permissionRequired",
    // "waitingForPinnedDisplay", "waitingForSecondDisplay", "untrusted",
    // "tapFailed", "runawayStop", "notRunning".
    std::string notGuardingReason;
    bool isTemporarilyUnlocked = false;
    // A line a person reads, in the application's language.
    std::string text;
    // What the tray icon shows: its symbol and its tooltip.
    std::string traySymbol;
    std::string trayToolTip;
};

// The commands a later quillmere and D-Bus callers give the running instance,
// each doing what the same click in the tray menu does; a command that names
// a display that does not exist changes nothing.
class QuillmereRemoteControl final {
public:
    struct Hooks {
        // The display under the pointer, by identifier.
        std::function<std::optional<std::string>()> displayUnderPointer;
        // After a command changed something: the menu and the tray icon follow at once.
        std::function<void()> changed;
        std::function<void()> reopen;
        // Ends the application once the reply is out.
        std::function<void()> quit;
        // The tray icon's symbol and tooltip now.
        std::function<std::pair<std::string, std::string>()> trayIcon;
    };

    // The model must outlive the control.
    QuillmereRemoteControl(QuillmereModel& model, platform::TrustGrant grant, Hooks hooks);

    RemoteReply run(const RemoteCommand& command);
    QuillmereStatusReport report() const;
    static std::string json(const QuillmereStatusReport& report);

    // The identifier of the display given by its number, identifier or name,
    // or of the pinned display while it is disconnected; otherwise the one
    // line that says why not.
    struct Resolution {
        std::optional<std::string> id;
        std::string problem;
    };
    Resolution resolveDisplay(const std::string& given) const;

    // Each a click in the menu (or, for pin, a display row and the switch).
    void pin(const std::string& id);
    void unpin();
    void prevent(RemoteCommand::Prevent how);

private:
    // The Pin Dock switch is on: pinned, waiting for a display, or failed.
    bool pinIsOn() const;
    bool failedWithPreventOn() const;
    void changed();
    RemoteReply afterTurningOn() const;

    QuillmereModel& model_;
    platform::TrustGrant grant_;
    Hooks hooks_;
};

} // namespace quillmere
