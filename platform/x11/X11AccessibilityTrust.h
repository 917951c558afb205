#pragma once

#include "X11Connection.h"
#include "platform/AccessibilityTrust.h"

namespace quillmere::x11 {

// Guarding works only where this process sees the real pointer: an X11
// session whose server has pointer barriers and their events.
class X11AccessibilityTrust final : public platform::AccessibilityTrust {
public:
    explicit X11AccessibilityTrust(const X11Connection& connection);
    bool isProcessTrusted() const override { return supported_ && connection_.usable(); }
    // Pointer barriers are for any client to ask: no permission stands in the way.
    platform::TrustGrant grant() const override { return platform::TrustGrant::nothing; }

private:
    const X11Connection& connection_;
    bool supported_;
};

// WAYLAND_DISPLAY set or XDG_SESSION_TYPE "wayland"; either may be null.
bool isWaylandSession(const char* waylandDisplay, const char* sessionType);

} // namespace quillmere::x11
