#pragma once

#include "platform/DisplayList.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quillmere::kde {

// One output as the KWin plugin's GetOutputs gives it, in KWin's logical pixels.
struct KWinOutput {
    std::string connector;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> edid;
    friend bool operator==(const KWinOutput&, const KWinOutput&) = default;
};

// The displays, primary (KWin's first) first, in global display space: the
// primary's top-left corner at the origin.
struct KWinArrangement {
    std::vector<platform::ScreenDescription> screens;
    std::int32_t originX = 0; // the primary's corner in KWin's pixels
    std::int32_t originY = 0;
};

// Names from the EDID's monitor name, else the connector; identifiers from
// the EDID as every Linux backend makes them, so that a display keeps its
// identifier between X11, GNOME and KDE sessions.
KWinArrangement describeOutputs(std::span<const KWinOutput> outputs);

// The plugin's SetZones integers for these zones: x, y, width, height and
// the side each lies along (from the way it nudges the pointer), in KWin's
// pixels; zones too thin to hold a pixel are left out.
std::vector<std::int32_t> pluginZones(std::span<const TriggerZone> zones, std::int32_t originX,
                                      std::int32_t originY);

} // namespace quillmere::kde
