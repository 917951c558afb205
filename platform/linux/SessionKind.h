#pragma once

#include <string>

namespace quillmere::desktop {

enum class SessionKind {
    x11,          // an X server of the session's own, GNOME's included
    gnomeWayland, // GNOME Shell as the Wayland compositor
    otherWayland, // any other Wayland compositor
};

// From the session's environment: XDG_SESSION_TYPE, WAYLAND_DISPLAY and
// XDG_CURRENT_DESKTOP (a colon-separated list).
SessionKind sessionKind(const std::string& sessionType, const std::string& waylandDisplay,
                        const std::string& currentDesktop);
// The same for this process's environment.
SessionKind currentSessionKind();

const char* sessionKindName(SessionKind kind);

} // namespace quillmere::desktop
