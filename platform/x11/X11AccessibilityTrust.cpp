/*
 * Settles at construction whether the server can support guarding; only the connection's loss is
 * checked later.
 */
#include "X11AccessibilityTrust.h"

namespace quillmere::x11 {

X11AccessibilityTrust::X11AccessibilityTrust(const X11Connection& connection, bool x11Session)
    : connection_(connection),
      supported_(x11Session && !connection.isXWayland() && connection.hasBarrierEvents() &&
                 connection.hasBarriers()) {}

} // namespace quillmere::x11
