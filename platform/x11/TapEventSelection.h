#pragma once

#include "TapRequests.h"

namespace quillmere::x11 {

// Which events the tap listens to, and when:
//  - nothing while no tap guards;
//  - while one guards: barrier leaves (they end hit sequences) and modifier
//    changes (the unlock key) always; barrier hits except while a push the
//    barrier holds goes on, since its decision stands until the push leaves
//    the barrier or the modifiers change (after a change, until the next hit);
//  - restacking of other windows while shields stand, to keep them on top.
// Pointer motion is never listened to: barriers stop relative motion without
// the process, and shields report every other way into a zone.
class TapEventSelection {
public:
    explicit TapEventSelection(SelectionRequests& requests) : requests_(requests) {}

    void update(bool guarding, bool pushHeld, bool shieldsStanding);
    // The modifiers changed: hits count again until the next one.
    void modifiersChanged() { awaitingHit_ = true; }
    void hitSeen() { awaitingHit_ = false; }

    const TapEvents& selected() const { return selected_; }

private:
    SelectionRequests& requests_;
    TapEvents selected_;
    bool awaitingHit_ = false;
};

} // namespace quillmere::x11
