#pragma once

#include "PanelPlacement.h"
#include "PlacementSource.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillmere::desktop {

class LinuxPanels;

// The panels that run (Cinnamon, MATE, Budgie, Latte, LXQt, tint2,
// Cairo-Dock) where their own settings put them, for a LinuxDock. Their
// settings win over what a panel's window shows: they hold the edge before
// the window is there, and while it is hidden or drawn by the compositor.
// Nothing is read until placements() is first asked for.
class PanelSettingsSource final : public PlacementSource {
public:
    // screens gives the session's displays, for panels that name theirs by
    // place or as the primary one; display is the X display ($DISPLAY) whose
    // panels count.
    PanelSettingsSource(std::function<std::vector<PanelScreen>()> screens, std::string display,
                        std::string processRoot = "/proc");
    ~PanelSettingsSource() override;

    std::vector<platform::DockPlacement> placements() const override;
    std::unique_ptr<platform::Subscription> subscribe(std::function<void()> onChange) override;

private:
    std::function<std::vector<PanelScreen>()> screens_;
    std::string display_;
    std::string processRoot_;
    mutable std::unique_ptr<LinuxPanels> panels_;
    platform::Subscribers subscribers_;
};

} // namespace quillmere::desktop
