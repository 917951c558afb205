/*
 * Settles once, at construction, whether session and server support guarding; afterwards only
 * losing the connection changes the answer.
 */
#include "X11AccessibilityTrust.h"

#include <cstdlib>
#include <string_view>

namespace quillmere::x11 {

bool isWaylandSession(const char* waylandDisplay, const char* sessionType) {
    // An empty WAYLAND_DISPLAY counts as unset.
    return (waylandDisplay != nullptr && *waylandDisplay != '\0') ||
           (sessionType != nullptr && std::string_view(sessionType) == "wayland");
}

X11AccessibilityTrust::X11AccessibilityTrust(const X11Connection& connection)
    : connection_(connection),
      supported_(
          !isWaylandSession(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE")) &&
          !connection.isXWayland() && connection.hasBarrierEvents() && connection.hasBarriers()) {}

} // namespace quillmere::x11
