/*
 * Finds the strips along the Dock's edge of each blocked display where the pointer is to be pushed
 * back. exposedIntervals takes that edge and removes the parts touching another display;
 * calculateTriggerZones turns what is left into rectangles inside the display, each with a vector
 * pointing away from the edge. The overload with a locked index builds the set of the other
 * displays and hands it on. Coordinates grow rightward and downward, so the bottom edge is maxY.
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

bool producesZones(DockPosition position) {
    return position == DockPosition::bottom || position == DockPosition::left ||
           position == DockPosition::right;
}

} // namespace

std::vector<EdgeInterval> exposedIntervals(const Rect& frame, DockPosition dockPosition,
                                           std::span<const Rect> allFrames) {
    if (!isUsable(frame)) {
        return {};
    }
    const bool vertical = dockPosition == DockPosition::left || dockPosition == DockPosition::right;
    // A position other than left or right is measured at the bottom edge.
    const double edge = dockPosition == DockPosition::left    ? frame.minX()
                        : dockPosition == DockPosition::right ? frame.maxX()
                                                              : frame.maxY();
    const EdgeInterval range = vertical ? EdgeInterval{frame.minY(), frame.maxY()}
                                        : EdgeInterval{frame.minX(), frame.maxX()};
    std::vector<EdgeInterval> covered;
    for (const Rect& other : allFrames) {
        // Frames are compared by value, so a mirrored display with the same frame counts as the
        // frame itself and covers nothing.
        if (other == frame || !isUsable(other)) {
            continue;
        }
        const double facing = dockPosition == DockPosition::right  ? other.minX()
                              : dockPosition == DockPosition::left ? other.maxX()
                                                                   : other.minY();
        // A gap or an overlap of up to 2 still counts as contact: an edge at 1920 meets a
        // neighbour at 1922, not one at 1923.
        if (std::abs(facing - edge) > edgeContactTolerance) {
            continue;
        }
        // Clamped to this edge. For a right edge from 0 to 1080 and a neighbour from 200 to 1280,
        // 200 to 1080 is covered and 0 to 200 stays exposed. Without overlap end falls below start
        // and the length test drops it.
        const double start = std::max(range.start, vertical ? other.minY() : other.minX());
        const double end = std::min(vertical ? other.maxY() : other.maxX(), range.end);
        if (end - start > minimumStretch) {
            covered.push_back({start, end});
        }
    }
    return EdgeInterval::subtract(range, std::move(covered));
}

std::vector<TriggerZone> calculateTriggerZones(std::span<const Rect> screenFrames,
                                               const std::set<int>& blockedScreenIndices,
                                               DockPosition dockPosition) {
    std::vector<TriggerZone> zones;
    if (screenFrames.empty() || !producesZones(dockPosition)) {
        return zones;
    }
    // The set is ordered, so walking it visits the displays in index order.
    for (const int index : blockedScreenIndices) {
        if (index < 0 || static_cast<std::size_t>(index) >= screenFrames.size()) {
            continue;
        }
        const Rect& f = screenFrames[static_cast<std::size_t>(index)];
        for (const EdgeInterval& iv : exposedIntervals(f, dockPosition, screenFrames)) {
            const double length = iv.end - iv.start;
            TriggerZone zone;
            switch (dockPosition) {
            case DockPosition::left:
                // For a 1920 by 1080 display at the origin, left gives x 0 to 12 pushed by +12,
                // right starts at x 1908 pushed by -12, and bottom starts at y 1068 pushed up by
                // 12.
                zone = {{f.minX(), iv.start, zoneDepth, length}, {nudgeDistance, 0}};
                break;
            case DockPosition::right:
                zone = {{f.maxX() - zoneDepth, iv.start, zoneDepth, length}, {-nudgeDistance, 0}};
                break;
            // Only bottom gets here: producesZones has turned the others away.
            default:
                zone = {{iv.start, f.maxY() - zoneDepth, length, zoneDepth}, {0, -nudgeDistance}};
                break;
            }
            // A stretch of a huge frame can be longer than a double holds.
            if (isFinite(zone)) {
                zones.push_back(zone);
            }
        }
    }
    return zones;
}

std::vector<TriggerZone> calculateTriggerZones(std::span<const Rect> screenFrames,
                                               int lockedScreenIndex, DockPosition dockPosition) {
    if (screenFrames.size() < 2 || lockedScreenIndex < 0 ||
        static_cast<std::size_t>(lockedScreenIndex) >= screenFrames.size()) {
        return {};
    }
    std::set<int> blocked;
    // The set holds int, so the count is capped to keep the cast in range.
    const std::size_t count =
        std::min<std::size_t>(screenFrames.size(), std::numeric_limits<int>::max());
    for (std::size_t i = 0; i < count; ++i) {
        if (static_cast<int>(i) != lockedScreenIndex) {
            // Indices rise, so hinting at the end avoids a search; locking 1 of three displays
            // gives {0, 2}.
            blocked.insert(blocked.end(), static_cast<int>(i));
        }
    }
    return calculateTriggerZones(screenFrames, blocked, dockPosition);
}

} // namespace quillmere::QuillmereGeometry
