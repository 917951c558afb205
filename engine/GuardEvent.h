#pragma once

#include <cstddef>
#include <cstdint>

namespace quillmere {

// What the guard reports to its owner; the views say it in words.
enum class GuardEventKind {
    started,       // a tap was installed over zoneCount zones
    noZones,       // start found no trigger zones
    targetMissing, // a screen change left the pinned display missing: paused
    blocked,       // blockedCount pointer events moved so far (at most once a second)
    runawayStop,   // blocking ran away: the tap was taken down until the next change
    untrusted,     // start without the permission to guard
    tapFailed,     // the system refused the tap
};

struct GuardEvent {
    GuardEventKind kind;
    std::size_t zoneCount = 0;
    std::int64_t blockedCount = 0;
    friend bool operator==(const GuardEvent&, const GuardEvent&) = default;
};

// idle: no tap, no observer; waiting: following screen changes without a tap
// (no zones, target missing, a refused tap, a runaway stop); running: a tap
// is installed.
enum class GuardState { idle, waiting, running };

} // namespace quillmere
