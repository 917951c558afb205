#pragma once

#include "LinuxDocks.h"
#include "gnome-extension/ShellContract.h"
#include "platform/AccessibilityTrust.h"
#include "platform/Opener.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which programs open the settings places the guard and the permission flow
// ask for on a Linux desktop: plain rules, no system call.
namespace quillmere::desktop {

using platform::SettingsPlace;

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
