#pragma once

#include "GSettingsKey.h"
#include "PlacementSource.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::desktop {

inline constexpr const char* dashToPanelUuid = "dash-to-panel@jderose9.github.com";

// A monitor as GNOME's display configuration lists it, in its order (the
// order the shell numbers its monitors in).
struct ShellMonitorName {
    std::string connector;
    std::string vendor;
    std::string serial;
    bool isPrimary = false;
    friend bool operator==(const ShellMonitorName&, const ShellMonitorName&) = default;
};

// What Dash to Panel keeps in org.gnome.shell.extensions.dash-to-panel.
struct DashToPanelSettings {
    std::string panelPositions = "{}";    // JSON: {"KEY": "TOP"|"BOTTOM"|"LEFT"|"RIGHT"}
    std::string panelPosition = "BOTTOM"; // the one edge of older versions
    bool multiMonitors = true;
    // Its own choice of primary, for one monitor only: the monitor's key or
    // index (a number up to version 65, text from 66).
    std::string primaryMonitor = "0";
    bool intellihide = false;
    bool intellihideOnlySecondary = false;
};

// A flat JSON object of strings ({"0":"LEFT"}); nothing when the text is
// anything else.
std::optional<std::map<std::string, std::string>> parseStringObject(std::string_view json);

// The key Dash to Panel files each monitor's edge under from version 66, in
// the monitors' order: "vendor-serial" (the index without both), and for a
// monitor whose key an earlier one took, its connector, else its index.
std::vector<std::string> dashToPanelMonitorKeys(std::span<const ShellMonitorName> monitors);

// Its panels, one per monitor it shows them on: the edge filed under the
// monitor's key, else under its index (up to version 65), else the old
// single edge. Every display on "multi-monitors", else its own primary
// (primary-monitor where that names a monitor by key or index, else the
// shell's). A panel
// hides on "intellihide", but for the primary's with "only secondary".
std::vector<platform::DockPlacement>
dashToPanelPlacements(const DashToPanelSettings& settings,
                      std::span<const ShellMonitorName> monitors);

// Dash to Panel while GNOME Shell has it enabled and not Dash to Dock, whose
// dock then counts; followed as its settings and the extension lists change.
// The monitors are asked at each reading, so that a change of them shows at
// once; where they are known apart from the displays, followMonitors follows them.
class DashToPanel final : public PlacementSource {
public:
    using Follower =
        std::function<std::unique_ptr<platform::Subscription>(std::function<void()>)>;
    explicit DashToPanel(std::function<std::vector<ShellMonitorName>()> monitors,
                         Follower followMonitors = {});
    ~DashToPanel() override;

    std::vector<platform::DockPlacement> placements() const override;
    std::unique_ptr<platform::Subscription> subscribe(std::function<void()> onChange) override;

private:
    // Nothing is opened until the first reading or subscription, as with LinuxDock.
    void open() const;
    bool isEnabled() const;

    std::function<std::vector<ShellMonitorName>()> monitors_;
    Follower followMonitors_;
    mutable std::unique_ptr<platform::Subscription> monitorsFollowed_;
    mutable bool isOpen_ = false;
    mutable std::vector<std::unique_ptr<GSettingsKey>> keys_;
    mutable GSettingsKey* enabled_ = nullptr;
    mutable GSettingsKey* disabled_ = nullptr;
    mutable GSettingsKey* userOff_ = nullptr;
    mutable GSettingsKey* positions_ = nullptr;
    mutable GSettingsKey* position_ = nullptr;
    mutable GSettingsKey* multiMonitors_ = nullptr;
    mutable GSettingsKey* primaryMonitor_ = nullptr;
    mutable GSettingsKey* intellihide_ = nullptr;
    mutable GSettingsKey* onlySecondary_ = nullptr;
    mutable platform::Subscribers subscribers_;
};

} // namespace quillmere::desktop
