/*
 * Turns display frames into trigger zones, thin strips just inside the outer edges of the blocked
 * displays. An edge is first cut down to the stretches that no neighbouring frame touches, and
 * each usable stretch becomes one zone whose nudge vector points back into the display. The
 * overloads funnel into the one that takes edges per display: a locked index becomes a set of
 * blocked indices, and a single dock position becomes the same edge list for each display.
 * Coordinates grow downwards, so minY is the top edge. Nothing is kept between calls.
 */
#include "QuillmereGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillmere::QuillmereGeometry {

namespace {

// Frames from an adapter may hold NaN or infinity, and huge finite ones may
// overflow at their far edge; such a frame neither gets zones nor covers an edge.
bool isUsable(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height) && std::isfinite(r.maxX()) && std::isfinite(r.maxY());
}

bool isFinite(const TriggerZone& z) {
    return isUsable(z.rect) && std::isfinite(z.nudgeVector.dx) && std::isfinite(z.nudgeVector.dy);
}

bool isEdge(DockPosition position) {
    return position != DockPosition::unrecognized;
}

// Expects one of the four real edges, as any other value falls to the bottom case. With a frame
// from x 0 to 1920, a right-edge zone spans x 1908 to 1920 and nudges by -12.
TriggerZone zoneAlong(const Rect& f, DockPosition dockPosition, const EdgeInterval& iv) {
    const double length = iv.end - iv.start;
    switch (dockPosition) {
    case DockPosition::left:
        return {{f.minX(), iv.start, zoneDepth, length}, {nudgeDistance, 0}};
    case DockPosition::right:
        return {{f.maxX() - zoneDepth, iv.start, zoneDepth, length}, {-nudgeDistance, 0}};
    case DockPosition::top:
        return {{iv.start, f.minY(), length, zoneDepth}, {0, nudgeDistance}};
    default:
        return {{iv.start, f.maxY() - zoneDepth, length, zoneDepth}, {0, -nudgeDistance}};
    }
}

} // namespace

std::vector<EdgeInterval> exposedIntervals(const Rect& frame, DockPosition dockPosition,
                                           std::span<const Rect> allFrames) {
    if (!isUsable(frame)) {
        return {};
    }
    const bool vertical = dockPosition == DockPosition::left || dockPosition == DockPosition::right;
    const double edge = dockPosition == DockPosition::left    ? frame.minX()
                        : dockPosition == DockPosition::right ? frame.maxX()
                        : dockPosition == DockPosition::top   ? frame.minY()
                                                              : frame.maxY();
    const EdgeInterval range = vertical ? EdgeInterval{frame.minY(), frame.maxY()}
                                        : EdgeInterval{frame.minX(), frame.maxX()};
    std::vector<EdgeInterval> covered;
    for (const Rect& other : allFrames) {
        // Frames are compared with each other, not by index, so a second display with an equal
        // frame is passed over too and cannot cover the edge.
        if (other == frame || !isUsable(other)) {
            continue;
        }
        const double facing = dockPosition == DockPosition::right  ? other.minX()
                              : dockPosition == DockPosition::left ? other.maxX()
                              : dockPosition == DockPosition::top  ? other.maxY()
                                                                   : other.minY();
        // A gap or an overlap of up to 2 still counts as contact: for a right edge at 1920, a
        // neighbour starting at 1922 covers it and one at 1923 does not.
        if (std::abs(facing - edge) > edgeContactTolerance) {
            continue;
        }
        const double start = std::max(range.start, vertical ? other.minY() : other.minX());
        const double end = std::min(vertical ? other.maxY() : other.maxX(), range.end);
        // Frames that miss the range give a negative length and drop out here, as do overlaps of
        // 0.5 or less.
        if (end - start > minimumStretch) {
            covered.push_back({start, end});
        }
    }
    return EdgeInterval::subtract(range, std::move(covered));
}

std::vector<TriggerZone>
calculateTriggerZones(std::span<const Rect> screenFrames, const std::set<int>& blockedScreenIndices,
                      std::span<const std::vector<DockPosition>> edgesOfDisplay) {
    std::vector<TriggerZone> zones;
    // The set is ordered, so walking it visits the displays in index order.
    for (const int index : blockedScreenIndices) {
        if (index < 0 || static_cast<std::size_t>(index) >= screenFrames.size() ||
            static_cast<std::size_t>(index) >= edgesOfDisplay.size()) {
            continue;
        }
        const Rect& f = screenFrames[static_cast<std::size_t>(index)];
        for (const DockPosition edge : edgesOfDisplay[static_cast<std::size_t>(index)]) {
            // Without this test an unrecognized position would be handled as the bottom edge by
            // both helpers below.
            if (!isEdge(edge)) {
                continue;
            }
            for (const EdgeInterval& iv : exposedIntervals(f, edge, screenFrames)) {
                const TriggerZone zone = zoneAlong(f, edge, iv);
                // A stretch of a huge frame can be longer than a double holds.
                if (isFinite(zone)) {
                    zones.push_back(zone);
                }
            }
        }
    }
    return zones;
}

std::vector<TriggerZone> calculateTriggerZones(std::span<const Rect> screenFrames,
                                               const std::set<int>& blockedScreenIndices,
                                               DockPosition dockPosition) {
    if (dockPosition == DockPosition::top) {
        return {};
    }
    const std::vector<std::vector<DockPosition>> edges(screenFrames.size(), {dockPosition});
    return calculateTriggerZones(screenFrames, blockedScreenIndices, edges);
}

std::set<int> everyDisplayBut(std::size_t displayCount, int lockedScreenIndex) {
    std::set<int> blocked;
    if (displayCount < 2 || lockedScreenIndex < 0 ||
        static_cast<std::size_t>(lockedScreenIndex) >= displayCount) {
        return blocked;
    }
    // Indices are ints, so the count is capped to keep the casts below in range.
    const std::size_t count = std::min<std::size_t>(displayCount, std::numeric_limits<int>::max());
    for (std::size_t i = 0; i < count; ++i) {
        if (static_cast<int>(i) != lockedScreenIndex) {
            // Indices arrive in ascending order, so the end hint is right each time and spares a
            // search.
            blocked.insert(blocked.end(), static_cast<int>(i));
        }
    }
    return blocked;
}

// An index outside the displays yields an empty blocked set, hence no zones at all rather than
// zones everywhere.
std::vector<TriggerZone> calculateTriggerZones(std::span<const Rect> screenFrames,
                                               int lockedScreenIndex, DockPosition dockPosition) {
    return calculateTriggerZones(
        screenFrames, everyDisplayBut(screenFrames.size(), lockedScreenIndex), dockPosition);
}

} // namespace quillmere::QuillmereGeometry
