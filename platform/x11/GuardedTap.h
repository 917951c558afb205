#pragma once

#include "TapRequests.h"
#include "ZoneShields.h"
#include "platform/EventTap.h"
#include "platform/linux/BarrierLayout.h"

#include <vector>

namespace quillmere::x11 {

// What one installed tap guards, in root coordinates unless said otherwise.
struct GuardedTap {
    GuardedTap(platform::PointerFilter pointerFilter, ShieldRequests& shieldRequests)
        : filter(std::move(pointerFilter)), shields(shieldRequests) {}

    bool guarding() const { return alive && enabled; }

    platform::PointerFilter filter;
    bool alive = true;
    bool enabled = true;
    std::vector<TriggerZone> zones; // global display space
    desktop::PixelPoint origin;     // the global origin when the zones were laid out
    std::vector<desktop::BarrierLine> lines;
    std::vector<XResource> barriers;
    ZoneShields shields;
};

} // namespace quillmere::x11
