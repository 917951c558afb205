#pragma once

#include "LinuxDocks.h"
#include "gnome-extension/ShellContract.h"
#include "platform/AccessibilityTrust.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the settings locations that the guard and the permission flow ask for
// (macOS's own addresses) lead on a Linux desktop: plain rules, no system call.
namespace quillmere::desktop {

enum class SettingsPlace {
    // The dock's edge and hiding ("Desktop & Dock").
    desktopAndDock,
    // What it takes for Quillmere to be trusted ("Privacy & Security > Accessibility").
    accessibility,
    // The settings application itself.
    settingsApplication,
};

// The place a location names; nothing for any other location (web, mail, files).
std::optional<SettingsPlace> settingsPlaceOf(std::string_view location);

// A program found on PATH and started with exactly these arguments, no shell.
struct Command {
    std::string program;
    std::vector<std::string> arguments;
    friend bool operator==(const Command&, const Command&) = default;
};

struct Desktop {
    // XDG_CURRENT_DESKTOP as given, for example "ubuntu:GNOME".
    std::string currentDesktop;
    // The dock whose edge counts, if any.
    std::optional<DockKind> dock;
    platform::TrustGrant grant = platform::TrustGrant::nothing;
};

inline constexpr const char* quillmereExtensionUuid = gnome::contract::extensionUuid;

// Tried in order: the first that starts is the place opened. When none does,
// or the list is empty because there is nothing to open (X11 needs no
// permission), the user is told so instead.
std::vector<Command> commandsFor(SettingsPlace place, const Desktop& desktop);

} // namespace quillmere::desktop
