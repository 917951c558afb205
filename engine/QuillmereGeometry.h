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
std::vector<TriggerZone> calculateTriggerZones(std::span<const Rect> screenFrames,
                                               const std::set<int>& blockedScreenIndices,
                                               DockPosition dockPosition);

// Zones for every display but the one the Dock is pinned to.
std::vector<TriggerZone> calculateTriggerZones(std::span<const Rect> screenFrames,
                                               int lockedScreenIndex, DockPosition dockPosition);

} // namespace quillmere::QuillmereGeometry
