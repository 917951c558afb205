#pragma once

#include "EdgeInterval.h"
#include "platform/Dock.h"
#include "platform/Geometry.h"

#include <set>
#include <span>
#include <vector>

namespace quillmere::QuillmereGeometry {

inline constexpr double zoneDepth = 12;
inline constexpr double nudgeDistance = 12;
inline constexpr double edgeContactTolerance = 2;
inline constexpr double minimumStretch = 0.5;

// The parts of frame's Dock edge on the outer boundary of the arrangement.
std::vector<EdgeInterval> exposedIntervals(const Rect& frame, DockPosition dockPosition,
                                           std::span<const Rect> allFrames);

// Zones for the displays whose indices are in blockedScreenIndices, in display then edge order.
// One dock for the whole desktop, which never sits at the top.
std::vector<TriggerZone> calculateTriggerZones(std::span<const Rect> screenFrames,
                                               const std::set<int>& blockedScreenIndices,
                                               DockPosition dockPosition);

// Zones for every display but the one the Dock is pinned to.
std::vector<TriggerZone> calculateTriggerZones(std::span<const Rect> screenFrames,
                                               int lockedScreenIndex, DockPosition dockPosition);

// Zones along each blocked display's own edges, any of the four:
// edgesOfDisplay[i] for screenFrames[i] (a display past its end has none), in
// display, then the edges' order, then edge order.
std::vector<TriggerZone>
calculateTriggerZones(std::span<const Rect> screenFrames, const std::set<int>& blockedScreenIndices,
                      std::span<const std::vector<DockPosition>> edgesOfDisplay);

// Every display's index but lockedScreenIndex; none with fewer than two
// displays or an index outside them.
std::set<int> everyDisplayBut(std::size_t displayCount, int lockedScreenIndex);

} // namespace quillmere::QuillmereGeometry
