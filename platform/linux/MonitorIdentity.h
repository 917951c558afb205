#pragma once

#include "Edid.h"

#include <optional>
#include <string>

namespace quillmere::desktop {

// A monitor's identity as GNOME's display configuration names it: the
// EDID's manufacturer, its name text or else its product code (0x%04x), its
// serial text or else its serial number (0x%08x); "unknown" without an EDID.
struct MonitorIdentity {
    std::string vendor;
    std::string product;
    std::string serial;
};

MonitorIdentity monitorIdentity(const Edid& edid);

// The monitor's UUID text, the same under every backend that sees the same
// identity: X11 reads it from the EDID, GNOME's Wayland session from its
// display configuration. Nothing when the identity is unknown.
std::optional<std::string> monitorUuid(const MonitorIdentity& identity);

} // namespace quillmere::desktop
