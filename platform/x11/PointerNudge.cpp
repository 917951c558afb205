#include "PointerNudge.h"

#include <X11/X.h>
#include <algorithm>
#include <cmath>

namespace quillmere::x11 {
namespace {

platform::PointerEvent movementAt(desktop::PixelPoint rootPoint, desktop::PixelPoint origin,
                                  unsigned int modifiers) {
    return {pointerMovedEventType, eventFlagsOf(modifiers),
            Point{double(rootPoint.x - origin.x), double(rootPoint.y - origin.y)}};
}

} // namespace

std::uint64_t eventFlagsOf(unsigned int modifierMask) {
    std::uint64_t flags = 0;
    if (modifierMask & Mod1Mask) {
        flags |= 0x80000;
    }
    if (modifierMask & ControlMask) {
        flags |= 0x40000;
    }
    if (modifierMask & ShiftMask) {
        flags |= 0x20000;
    }
    if (modifierMask & Mod4Mask) {
        flags |= 0x100000;
    }
    return flags;
}

bool PointerNudge::blocks(GuardedTap& tap, desktop::PixelPoint rootPoint, unsigned int modifiers) {
    lastFlags_ = eventFlagsOf(modifiers);
    return tap.filter(movementAt(rootPoint, tap.origin, modifiers)).has_value();
}

PointerLook PointerNudge::look(const PointerState& pointer,
                               std::span<const std::shared_ptr<GuardedTap>> taps) {
    lastFlags_ = eventFlagsOf(pointer.modifiers);
    PointerLook found;
    for (const auto& tap : taps) {
        if (!tap->guarding()) {
            continue;
        }
        const Point global{double(pointer.at.x - tap->origin.x),
                           double(pointer.at.y - tap->origin.y)};
        found.inZone = found.inZone || std::ranges::any_of(tap->zones, [&](const TriggerZone& z) {
                           return z.rect.contains(global);
                       });
        const auto nudged = tap->filter(movementAt(pointer.at, tap->origin, pointer.modifiers));
        if (nudged) {
            requests_.warpPointer({static_cast<int>(std::lround(nudged->x)) + tap->origin.x,
                                   static_cast<int>(std::lround(nudged->y)) + tap->origin.y});
            found.nudged = true;
        }
    }
    return found;
}

} // namespace quillmere::x11
