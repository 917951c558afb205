#pragma once

#include <string>

namespace quillmere::desktop {

enum class SessionKind {
    x11,            // an X server of the session's own, GNOME's included
    gnomeWayland,   // GNOME Shell as the Wayland compositor
    kdeWayland,     // KDE Plasma 6 (KWin 6) as the Wayland compositor
    plasma5Wayland, // KDE Plasma 5 on Wayland: no KWin plugin of ours
    otherWayland,   // any other Wayland compositor
};

// From the session's environment: XDG_SESSION_TYPE, WAYLAND_DISPLAY,
// XDG_CURRENT_DESKTOP (a colon-separated list) and KDE_SESSION_VERSION.
SessionKind sessionKind(const std::string& sessionType, const std::string& waylandDisplay,
                        const std::string& currentDesktop, const std::string& kdeSessionVersion);
// The same for this process's environment.
SessionKind currentSessionKind();

const char* sessionKindName(SessionKind kind);

// Whether XDG_CURRENT_DESKTOP's list names GNOME Shell's desktop (GNOME,
// GNOME Classic or Ubuntu's), on either window system.
bool isGnomeDesktop(const std::string& currentDesktop);

} // namespace quillmere::desktop
