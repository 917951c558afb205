/*
 * Works out the kind of desktop session from four environment variables. The rule itself works on
 * plain strings, and currentSessionKind() feeds it this process's variables, read afresh on each
 * call. The window system is settled first; the desktop's name counts only once that is Wayland.
 */
#include "SessionKind.h"

#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <string_view>

namespace quillmere::desktop {
namespace {

// An unset variable and an empty one come out the same, so the rules need only test for empty.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// Names must match whole and in the same case: "ubuntu:GNOME" is tried as "ubuntu", then as
// "GNOME".
bool lists(const std::string& desktops, std::initializer_list<std::string_view> names) {
    std::istringstream list(desktops);
    std::string desktop;
    while (std::getline(list, desktop, ':')) {
        for (const std::string_view name : names) {
            if (desktop == name) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

SessionKind sessionKind(const std::string& sessionType, const std::string& waylandDisplay,
                        const std::string& currentDesktop, const std::string& kdeSessionVersion) {
    // WAYLAND_DISPLAY decides only when the session type is empty: "x11" with a Wayland display
    // set stays x11, and so does "tty".
    const bool wayland =
        sessionType == "wayland" || (sessionType.empty() && !waylandDisplay.empty());
    if (!wayland) {
        return SessionKind::x11;
    }
    // Asked before KDE, so a list naming both desktops counts as GNOME.
    if (isGnomeDesktop(currentDesktop)) {
        return SessionKind::gnomeWayland;
    }
    if (lists(currentDesktop, {"KDE"})) {
        // Plasma 5 set no version before 5.x's last releases either: only 5 is told apart.
        return kdeSessionVersion == "5" ? SessionKind::plasma5Wayland : SessionKind::kdeWayland;
    }
    return SessionKind::otherWayland;
}

SessionKind currentSessionKind() {
    return sessionKind(environment("XDG_SESSION_TYPE"), environment("WAYLAND_DISPLAY"),
                       environment("XDG_CURRENT_DESKTOP"), environment("KDE_SESSION_VERSION"));
}

bool isGnomeDesktop(const std::string& currentDesktop) {
    return lists(currentDesktop, {"GNOME", "GNOME-Classic", "ubuntu"});
}

const char* sessionKindName(SessionKind kind) {
    switch (kind) {
    case SessionKind::x11:
        return "x11";
    case SessionKind::gnomeWayland:
        return "gnome-wayland";
    case SessionKind::kdeWayland:
        return "kde-wayland";
    case SessionKind::plasma5Wayland:
        return "plasma5-wayland";
    case SessionKind::otherWayland:
        return "other-wayland";
    }
    return "x11";
}

} // namespace quillmere::desktop
