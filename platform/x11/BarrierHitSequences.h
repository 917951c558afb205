#pragma once

#include "TapRequests.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quillmere::x11 {

// One push against a barrier: XInput numbers the hits from the pointer's
// first contact with the barrier until it leaves it.
struct HitSequence {
    XResource barrier = 0;
    std::uint32_t eventId = 0;
    int deviceId = 0;
    desktop::PixelPoint beyond; // root coordinates: where the push would have landed
    unsigned int modifiers = 0; // when the filter was last asked
    bool released = false;      // the filter let it through
};

// The hit sequences going on. The filter is asked once per sequence, at its
// first hit, and again only when the modifiers change while the barrier still
// holds it.
class BarrierHitSequences {
public:
    HitSequence* find(XResource barrier, std::uint32_t eventId);
    void start(const HitSequence& sequence) { sequences_.push_back(sequence); }
    void end(XResource barrier, std::uint32_t eventId);
    // The barriers are gone, and their sequences with them.
    void forget(std::span<const XResource> barriers);
    // Whether a barrier holds a push.
    bool anyHeld() const;
    // The held sequences whose modifiers differ from these; they take these on.
    std::vector<HitSequence> takeChangedModifiers(unsigned int modifiers);

private:
    std::vector<HitSequence> sequences_;
};

} // namespace quillmere::x11
