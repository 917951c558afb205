#pragma once

#include "platform/DisplayList.h"
#include "platform/Dock.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillmere::DockUtils {

// The found dock's edge; the bottom when no dock was found.
DockPosition getDockPosition(const platform::Dock& dock);

// What one display's zones follow.
struct DisplayDock {
    // The edges its zones lie along, in the order the placements give them.
    std::vector<DockPosition> edges = {};
    // The docks and panels found on it, as the user knows them, without repeats;
    // none where nothing names the display.
    std::vector<std::string> sources = {};
    // Every dock or panel on it is always shown: it needs no zone.
    bool isAlwaysShown = false;
    friend bool operator==(const DisplayDock&, const DisplayDock&) = default;
};

// Each screen's dock, in the screens' order: the found dock's edge on every
// display when it gives no placements (the bottom without one, nothing for
// the top, where such a dock never sits); otherwise the
// edges of the placements naming the display that hide, and the bottom where
// none names it.
std::vector<DisplayDock> dockOnEachDisplay(const std::optional<platform::DockState>& dock,
                                           std::span<const platform::ScreenDescription> screens);

// Whether the placement's display is that screen.
bool names(const platform::DockDisplay& display, const platform::ScreenDescription& screen);

} // namespace quillmere::DockUtils
