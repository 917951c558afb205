#pragma once

#include "Subscription.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// The screen edge at which the dock sits. Only bottom, left and right get zones.
enum class DockPosition { top, bottom, left, right, unrecognized };

// The words docks store their edge in; any other word is an edge no zone can follow.
inline DockPosition dockPositionNamed(std::string_view word) {
    if (word == "top") {
        return DockPosition::top;
    }
    if (word == "left") {
        return DockPosition::left;
    }
    if (word == "right") {
        return DockPosition::right;
    }
    if (word == "bottom") {
        return DockPosition::bottom;
    }
    return DockPosition::unrecognized;
}

} // namespace quillmere

namespace quillmere::platform {

// The dock whose edge the zones follow, as the desktop has it now.
struct DockState {
    std::string name; // as the user knows it: "Dock", "Plank", "Dash to Dock"
    DockPosition edge = DockPosition::bottom;
    // Whether it hides and pops up at its edge; one that always shows never pops up.
    bool hides = true;
    friend bool operator==(const DockState&, const DockState&) = default;
};

class Dock {
public:
    virtual ~Dock() = default;
    // Nothing when no dock was found. Cheap enough for every redraw: a backend
    // answers from what it already knows.
    virtual std::optional<DockState> current() const = 0;
    // Calls onChange on the main thread whenever current() may have changed,
    // until the subscription is destroyed. Nothing where the dock is not followed.
    virtual std::unique_ptr<Subscription> subscribe(std::function<void()> onChange) = 0;
};

} // namespace quillmere::platform
