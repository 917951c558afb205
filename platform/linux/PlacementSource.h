#pragma once

#include "platform/Dock.h"
#include "platform/Subscription.h"

#include <functional>
#include <memory>
#include <vector>

namespace quillmere::desktop {

// Where docks and panels sit as one source finds them: a panel's own
// settings, or the panel windows a window system shows. A LinuxDock holds
// several (LinuxDock::addSource) and hands out what all of them find.
class PlacementSource {
public:
    virtual ~PlacementSource() = default;
    // What it finds now, answered from what it already knows.
    virtual std::vector<platform::DockPlacement> placements() const = 0;
    // Calls onChange on the main thread whenever placements() may have
    // changed, until the subscription is destroyed.
    virtual std::unique_ptr<platform::Subscription> subscribe(std::function<void()> onChange) = 0;
    // Whether it only infers its placements (from windows): they give way to
    // a source that reads the same panel's settings, which know its edge
    // before its window shows it.
    virtual bool infers() const { return false; }
    // Of an inferring source's placements, those it knows as surely as a
    // reader: they stand beside a reader's placements of the same panel, so
    // that an edge the desktop acts on at once is guarded before the panel's
    // settings are saved.
    virtual std::vector<platform::DockPlacement> surePlacements() const { return {}; }
};

// The placements of several sources as one list, in the sources' order: an
// inferring source's placements of a panel (by source name) that a reading
// source also places are left out. So a reader names its panel as the X11
// window rule does (x11::panelNameOfClass): "xfce4-panel", "MATE panel",
// "tint2", "LXQt panel", "Budgie panel", "Plasma", "Latte Dock", "Cairo-Dock",
// "Plank", "Cinnamon panel".
std::vector<platform::DockPlacement>
mergePlacements(const std::vector<std::vector<platform::DockPlacement>>& reading,
                const std::vector<std::vector<platform::DockPlacement>>& inferred);
// The sources' placements merged so, after those read elsewhere; then an
// inferring source's sure placements, whatever a reader says of the same panel.
std::vector<platform::DockPlacement>
placementsOf(const std::vector<std::unique_ptr<PlacementSource>>& sources,
             std::vector<platform::DockPlacement> readElsewhere = {});

} // namespace quillmere::desktop
