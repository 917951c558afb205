#pragma once

#include "Subscription.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The screen edge at which the dock sits. The single edge a whole-desktop dock
// reports gets zones at the bottom, left and right; a display's own edge at
// any of the four.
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

// A display as a dock or panel names it, matched against the screens'
// ScreenDescription::output, else ScreenDescription::monitor. Neither given:
// every display.
struct DockDisplay {
    std::string output = {};         // the output (connector) it sits on: "DP-1"
    std::optional<int> monitor = {}; // the desktop's own monitor number, from 0
    friend bool operator==(const DockDisplay&, const DockDisplay&) = default;
};

// One dock or panel at one edge of one display.
struct DockPlacement {
    DockDisplay display;
    DockPosition edge = DockPosition::bottom;
    bool hides = true;
    std::string source; // the dock or panel as the user knows it: "MATE panel", "tint2"
    friend bool operator==(const DockPlacement&, const DockPlacement&) = default;
};

// The dock whose edge the zones follow, as the desktop has it now.
struct DockState {
    std::string name; // as the user knows it: "Dock", "Plank", "Dash to Dock"
    DockPosition edge = DockPosition::bottom;
    // Whether it hides and pops up at its edge; one that always shows never pops up.
    bool hides = true;
    // Where a desktop's docks and panels sit, display by display. Empty: the
    // one dock above, at edge on every display, as on a Mac. Otherwise every
    // display goes by the placements that name it (a panel that hides gets
    // zones along its edge, one that always shows none), and a display that
    // none names keeps the bottom.
    std::vector<DockPlacement> placements = {};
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
