/*
 * Keeps the running hit sequences in a vector, looked up by barrier and event number together.
 */
#include "BarrierHitSequences.h"

#include <algorithm>

namespace quillmere::x11 {

// The pointer leads into the vector, so use it before the next start(), end() or forget(), which
// may move the elements.
HitSequence* BarrierHitSequences::find(XResource barrier, std::uint32_t eventId) {
    const auto it = std::ranges::find_if(sequences_, [&](const HitSequence& s) {
        return s.barrier == barrier && s.eventId == eventId;
    });
    return it == sequences_.end() ? nullptr : &*it;
}

void BarrierHitSequences::end(XResource barrier, std::uint32_t eventId) {
    if (const HitSequence* sequence = find(barrier, eventId)) {
        // The pointer's distance from the start of the data is the element's index.
        sequences_.erase(sequences_.begin() + (sequence - sequences_.data()));
    }
}

void BarrierHitSequences::forget(std::span<const XResource> barriers) {
    std::erase_if(sequences_, [&](const HitSequence& s) {
        return std::ranges::find(barriers, s.barrier) != barriers.end();
    });
}

bool BarrierHitSequences::anyHeld() const {
    return std::ranges::any_of(sequences_, [](const HitSequence& s) { return !s.released; });
}

// Returns copies, and stores the new modifiers first, so asking again with the same ones returns
// nothing. Released sequences are passed over.
std::vector<HitSequence> BarrierHitSequences::takeChangedModifiers(unsigned int modifiers) {
    std::vector<HitSequence> changed;
    for (HitSequence& sequence : sequences_) {
        if (!sequence.released && sequence.modifiers != modifiers) {
            sequence.modifiers = modifiers;
            changed.push_back(sequence);
        }
    }
    return changed;
}

} // namespace quillmere::x11
