#pragma once

#include "PlacementSource.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::desktop {

// One of Plasma's panels as its shell's files have it.
struct PlasmaPanel {
    int containment = 0; // its number in both files
    int screen = 0;      // Plasma's screen number, from 0 (the primary)
    DockPosition edge = DockPosition::bottom;
    bool hides = false; // auto-hide, or dodging windows: it pops up at its edge
    friend bool operator==(const PlasmaPanel&, const PlasmaPanel&) = default;
};

// Plasma's panels from the text of plasma-org.kde.plasma.desktop-appletsrc
// (each [Containments][N] with plugin=org.kde.panel: its location, 3 top,
// 4 bottom, 5 left, 6 right, and lastScreen) and of plasmashellrc
// ([PlasmaViews][Panel N] panelVisibility: 1 auto-hide, 2 dodge windows).
// A panel without a known edge or screen is left out.
std::vector<PlasmaPanel> parsePlasmaPanels(std::string_view appletsrc,
                                           std::string_view plasmashellrc);

// Where they sit, display by display, as "Plasma" (the name the X server's
// panel windows go by, so that these win over them; Plasma's screen numbers are the
// monitors' from 0).
std::vector<platform::DockPlacement> plasmaPlacements(const std::vector<PlasmaPanel>& panels);

// Plasma's panels, read again whenever plasmashell writes either file (as the
// user moves a panel or changes its hiding), in the configuration folder given
// (empty: $XDG_CONFIG_HOME, else ~/.config). Followed on the GLib main context
// of the thread that made it.
class PlasmaPanels final : public PlacementSource {
public:
    explicit PlasmaPanels(std::string configDir = {});
    ~PlasmaPanels() override;
    PlasmaPanels(const PlasmaPanels&) = delete;
    PlasmaPanels& operator=(const PlasmaPanels&) = delete;

    std::vector<platform::DockPlacement> placements() const override;
    std::unique_ptr<platform::Subscription> subscribe(std::function<void()> onChange) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Whether the session is Plasma's (XDG_CURRENT_DESKTOP lists KDE).
bool isPlasmaDesktop(std::string_view currentDesktop);

} // namespace quillmere::desktop
