/*
 * Classifies the desktop session from three environment variables. The rules sit in sessionKind,
 * which takes plain strings, while currentSessionKind feeds it the process environment on each
 * call.
 */
#include "SessionKind.h"

#include <cstdlib>
#include <sstream>

namespace quillmere::desktop {
namespace {

// An unset variable and an empty one become the same, so both fall back alike.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

bool listsGnome(const std::string& desktops) {
    std::istringstream list(desktops);
    std::string desktop;
    // Whole entries are compared, with case: "ubuntu:GNOME" matches at its first entry, "gnome"
    // does not.
    while (std::getline(list, desktop, ':')) {
        if (desktop == "GNOME" || desktop == "GNOME-Classic" || desktop == "ubuntu") {
            return true;
        }
    }
    return false;
}

} // namespace

SessionKind sessionKind(const std::string& sessionType, const std::string& waylandDisplay,
                        const std::string& currentDesktop) {
    // A session type that is set decides alone: "x11" with a Wayland display present is still X11.
    // The display name counts only when the type is empty.
    const bool wayland =
        sessionType == "wayland" || (sessionType.empty() && !waylandDisplay.empty());
    if (!wayland) {
        return SessionKind::x11;
    }
    return listsGnome(currentDesktop) ? SessionKind::gnomeWayland : SessionKind::otherWayland;
}

SessionKind currentSessionKind() {
    return sessionKind(environment("XDG_SESSION_TYPE"), environment("WAYLAND_DISPLAY"),
                       environment("XDG_CURRENT_DESKTOP"));
}

const char* sessionKindName(SessionKind kind) {
    switch (kind) {
    case SessionKind::x11:
        return "x11";
    case SessionKind::gnomeWayland:
        return "gnome-wayland";
    case SessionKind::otherWayland:
        return "other-wayland";
    }
    return "x11";
}

} // namespace quillmere::desktop
