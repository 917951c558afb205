#pragma once

#include "GuardedTap.h"
#include "TapRequests.h"

#include <cstdint>
#include <memory>
#include <span>

namespace quillmere::x11 {

// Alt (Mod1), Control, Shift and Super (Mod4) of an X modifier mask.
platform::ModifierKeys modifierKeysOf(unsigned int modifierMask);

// What a look at the pointer found.
struct PointerLook {
    bool inZone = false; // the pointer stood in a guarding tap's zone
    bool nudged = false; // a filter moved it out
    // In a zone and let stay there: the unlock key is held.
    bool passedInZone() const { return inZone && !nudged; }
};

// The pointer check and nudge: shows the pointer to every guarding tap's
// filter as a movement to where it stands, and warps it where a filter
// answers with another location.
class PointerNudge {
public:
    explicit PointerNudge(PointerRequests& requests) : requests_(requests) {}

    // Filters may turn taps off or change their zones while they are asked.
    PointerLook look(const PointerState& pointer,
                     std::span<const std::shared_ptr<GuardedTap>> taps);
    // Asks a tap's filter about a movement to a root point; whether it blocked.
    bool blocks(GuardedTap& tap, desktop::PixelPoint rootPoint, unsigned int modifiers);
    // Whether the modifiers differ, in the keys the filter sees, from those
    // of the last look or question.
    bool modifiersChanged(unsigned int modifiers) const {
        return modifierKeysOf(modifiers) != lastKeys_;
    }

private:
    PointerRequests& requests_;
    platform::ModifierKeys lastKeys_;
};

} // namespace quillmere::x11
