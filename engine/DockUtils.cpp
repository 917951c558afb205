/*
 * Works out, for each screen, the edges its zones should follow and the docks found there.
 * dockOnEachDisplay uses names to match placements to screens, and falls back to the bottom edge
 * when there is no dock or no placement matches.
 */
#include "DockUtils.h"

#include <algorithm>

namespace quillmere::DockUtils {

DockPosition getDockPosition(const platform::Dock& dock) {
    const auto found = dock.current();
    return found ? found->edge : DockPosition::bottom;
}

bool names(const platform::DockDisplay& display, const platform::ScreenDescription& screen) {
    // The output name decides alone when it is given; the monitor is compared only without one. A
    // display with neither matches every screen.
    if (!display.output.empty()) {
        return display.output == screen.output;
    }
    if (display.monitor) {
        return screen.monitor == display.monitor;
    }
    return true;
}

std::vector<DisplayDock> dockOnEachDisplay(const std::optional<platform::DockState>& dock,
                                           std::span<const platform::ScreenDescription> screens) {
    std::vector<DisplayDock> docks;
    docks.reserve(screens.size());
    for (const platform::ScreenDescription& screen : screens) {
        DisplayDock here;
        if (!dock) {
            here.edges = {DockPosition::bottom};
        } else if (dock->placements.empty()) {
            // A whole desktop's one dock never sits at the top: an edge to check.
            if (dock->edge != DockPosition::top) {
                here.edges = {dock->edge};
            }
            here.sources = {dock->name};
        } else {
            bool named = false;
            for (const platform::DockPlacement& placement : dock->placements) {
                if (!names(placement.display, screen)) {
                    continue;
                }
                named = true;
                // Sources include placements that never hide, whereas edges below take only hiding
                // ones. Unlike the single dock above, a placement may contribute the top edge.
                if (std::ranges::find(here.sources, placement.source) == here.sources.end()) {
                    here.sources.push_back(placement.source);
                }
                if (placement.hides &&
                    std::ranges::find(here.edges, placement.edge) == here.edges.end()) {
                    here.edges.push_back(placement.edge);
                }
            }
            // A fixed bottom panel alone gives no edges and true; adding a hiding left panel gives
            // {left} and false.
            here.isAlwaysShown = named && here.edges.empty();
            if (!named) {
                here.edges = {DockPosition::bottom};
            }
        }
        docks.push_back(std::move(here));
    }
    return docks;
}

} // namespace quillmere::DockUtils
