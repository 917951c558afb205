/*
 * Derives the wanted events from the tap's state and sends a request only when they differ from
 * the last selection.
 */
#include "TapEventSelection.h"

namespace quillmere::x11 {

void TapEventSelection::update(bool guarding, bool pushHeld, bool shieldsStanding) {
    const TapEvents wanted{guarding && (!pushHeld || awaitingHit_), guarding, guarding,
                           guarding && shieldsStanding};
    if (wanted != selected_) {
        selected_ = wanted;
        requests_.select(wanted);
    }
}

} // namespace quillmere::x11
