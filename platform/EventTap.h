#pragma once

#include "Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace quillmere::platform {

// What the tap hands the filter for each pointer movement it sees.
struct PointerEvent {
    std::uint32_t type = 0;  // event type; 0xFFFFFFFE / 0xFFFFFFFF: the system disabled the tap
    std::uint64_t flags = 0; // modifier flag bits (see QuillmereModifier)
    Point location;          // global display space
};

// The filter answers with the location the event travels on with, or nothing
// to let it pass unchanged.
using PointerFilter = std::function<std::optional<Point>(const PointerEvent&)>;

// One installed tap. Destroying it removes it for good.
class EventTap {
public:
    virtual ~EventTap() = default;
    virtual void setEnabled(bool enabled) = 0;
    // The current zones, so a backend can stop the pointer before it gets there.
    virtual void setZones(std::span<const TriggerZone> zones) = 0;
};

class EventTapFactory {
public:
    virtual ~EventTapFactory() = default;
    // Nothing when the system refuses the tap. A new tap delivers at once.
    virtual std::unique_ptr<EventTap> create(PointerFilter filter) = 0;
};

} // namespace quillmere::platform
