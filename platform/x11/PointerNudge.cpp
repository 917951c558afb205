/*
 * Presents a pointer position to tap filters as if it were a movement, and turns a filter's answer
 * into a pointer warp. The tap's origin is subtracted from root coordinates on the way in and
 * added back on the way out. Both ways of asking a filter first record the modifier keys shown to
 * it, which is what modifiersChanged later compares against.
 */
#include "PointerNudge.h"

#include <X11/X.h>
#include <algorithm>
#include <cmath>

namespace quillmere::x11 {
namespace {

platform::PointerEvent movementAt(desktop::PixelPoint rootPoint, desktop::PixelPoint origin,
                                  unsigned int modifiers) {
    return {Point{double(rootPoint.x - origin.x), double(rootPoint.y - origin.y)},
            modifierKeysOf(modifiers)};
}

} // namespace

platform::ModifierKeys modifierKeysOf(unsigned int modifierMask) {
    platform::ModifierKeys keys;
    if (modifierMask & Mod1Mask) {
        keys.add(platform::ModifierKey::alt);
    }
    if (modifierMask & ControlMask) {
        keys.add(platform::ModifierKey::control);
    }
    if (modifierMask & ShiftMask) {
        keys.add(platform::ModifierKey::shift);
    }
    if (modifierMask & Mod4Mask) {
        keys.add(platform::ModifierKey::super);
    }
    return keys;
}

bool PointerNudge::blocks(GuardedTap& tap, desktop::PixelPoint rootPoint, unsigned int modifiers) {
    lastKeys_ = modifierKeysOf(modifiers);
    return tap.filter(movementAt(rootPoint, tap.origin, modifiers)).has_value();
}

PointerLook PointerNudge::look(const PointerState& pointer,
                               std::span<const std::shared_ptr<GuardedTap>> taps) {
    lastKeys_ = modifierKeysOf(pointer.modifiers);
    PointerLook found;
    for (const auto& tap : taps) {
        if (!tap->guarding()) {
            continue;
        }
        const Point global{double(pointer.at.x - tap->origin.x),
                           double(pointer.at.y - tap->origin.y)};
        // Zones are tested before the filter runs, since the filter may change them.
        found.inZone = found.inZone || std::ranges::any_of(tap->zones, [&](const TriggerZone& z) {
                           return z.rect.contains(global);
                       });
        const auto nudged = tap->filter(movementAt(pointer.at, tap->origin, pointer.modifiers));
        if (nudged) {
            // Rounding comes before the origin is added: with origin.x 1920, an answer of 99.6
            // warps to x 2020. The pointer argument is not updated, so later taps are still asked
            // about the position before the warp.
            requests_.warpPointer({static_cast<int>(std::lround(nudged->x)) + tap->origin.x,
                                   static_cast<int>(std::lround(nudged->y)) + tap->origin.y});
            found.nudged = true;
        }
    }
    return found;
}

} // namespace quillmere::x11
