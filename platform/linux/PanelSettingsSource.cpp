/*
 * Turns the panels that LinuxPanels follows into dock placements and passes its change calls on to
 * the subscribers. The reader is made by the first placements() call and kept, so subscribing
 * alone starts no reading and brings no calls until placements() has been asked for.
 */
#include "PanelSettingsSource.h"

#include "LinuxPanels.h"

#include <algorithm>

namespace quillmere::desktop {

PanelSettingsSource::PanelSettingsSource(std::function<std::vector<PanelScreen>()> screens,
                                         std::string display, std::string processRoot)
    : screens_(std::move(screens)), display_(std::move(display)),
      processRoot_(std::move(processRoot)) {}

PanelSettingsSource::~PanelSettingsSource() = default;

std::vector<platform::DockPlacement> PanelSettingsSource::placements() const {
    if (!panels_) {
        // The callback holds this object's address. The object owns the reader, so both the
        // pointer and subscribers_ must stay valid while the reader lives.
        panels_ = std::make_unique<LinuxPanels>([this] { subscribers_.notify(); }, display_,
                                                processRoot_);
    }
    // Reading the displays asks the X server: only for panels placed by position.
    const bool byPosition = std::ranges::any_of(panels_->panels(), [](const LinuxPanels::Panel& p) {
        return p.placement.display.by == PanelDisplay::By::positionIndex ||
               p.placement.display.by == PanelDisplay::By::positionIndexPrimaryFirst;
    });
    const std::vector<PanelScreen> screens =
        byPosition && screens_ ? screens_() : std::vector<PanelScreen>{};
    std::vector<platform::DockPlacement> placements;
    for (const LinuxPanels::Panel& panel : panels_->panels()) {
        // A panel whose display is not found is dropped, not moved to another display.
        if (const auto display = dockDisplay(panel.placement.display, screens)) {
            // The kind's name becomes the placement's source, which mergePlacements compares to
            // drop inferred placements of the same panel.
            placements.push_back({*display, panel.placement.edge, panel.placement.hides,
                                  std::string(dockKindName(panel.kind))});
        }
    }
    return placements;
}

std::unique_ptr<platform::Subscription>
PanelSettingsSource::subscribe(std::function<void()> onChange) {
    return subscribers_.add(std::move(onChange));
}

} // namespace quillmere::desktop
