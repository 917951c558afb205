#pragma once

#include "TapRequests.h"
#include "ZoneShields.h"
#include "platform/EventTap.h"
#include "platform/linux/BarrierLayout.h"

#include <optional>
#include <vector>

namespace quillmere::x11 {

// What one installed tap guards, in root coordinates unless said otherwise.
struct GuardedTap {
    GuardedTap(platform::TapHandlers handlers, ShieldRequests& shieldRequests)
        : filter(std::move(handlers.filter)), unlockKey(handlers.unlockKey),
          shields(shieldRequests) {}

    bool guarding() const { return alive && enabled; }

    platform::PointerFilter filter;
    std::optional<platform::ModifierKey> unlockKey;
    // The unlock key is held: no barrier stands, so that a push goes through
    // from its first motion on.
    bool standingAside = false;
    bool alive = true;
    bool enabled = true;
    std::vector<TriggerZone> zones; // global display space
    desktop::PixelPoint origin;     // the global origin when the zones were laid out
    std::vector<desktop::BarrierLine> lines;
    std::vector<XResource> barriers;
    ZoneShields shields;
};

} // namespace quillmere::x11
