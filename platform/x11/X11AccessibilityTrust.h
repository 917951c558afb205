#pragma once

#include "X11Connection.h"
#include "platform/AccessibilityTrust.h"

namespace quillmere::x11 {

// Guarding works only where this process sees the real pointer: an X11 session
// (as the session chooser judged it) whose server is not XWayland and has
// pointer barriers and their events.
class X11AccessibilityTrust final : public platform::AccessibilityTrust {
public:
    X11AccessibilityTrust(const X11Connection& connection, bool x11Session);
    bool isProcessTrusted() const override { return supported_ && connection_.usable(); }
    // Pointer barriers are for any client to ask: no permission stands in the way.
    platform::TrustGrant grant() const override { return platform::TrustGrant::nothing; }

private:
    const X11Connection& connection_;
    bool supported_;
};

} // namespace quillmere::x11
