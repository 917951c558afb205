#pragma once

#include "LinuxDocks.h"
#include "platform/Dock.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Where the Linux panels' own settings put each panel: plain readers of the
// values and files they keep, without any system call.
namespace quillmere::desktop {

// A display as a panel's settings name it.
struct PanelDisplay {
    enum class By {
        all,     // one panel on every display, or one across all of them
        primary, // the primary display
        // The index in the X server's list of monitors (RandR's, primary first),
        // as GTK, Qt and the compositors count them.
        index,
        // The index among the displays sorted left to right, then top to bottom
        // (tint2), primary first where the panel asks for that.
        positionIndex,
        positionIndexPrimaryFirst,
        output, // the output's name, "HDMI-1"
    };
    By by = By::all;
    int index = 0;
    std::string output;

    static PanelDisplay all() { return {}; }
    static PanelDisplay primary() { return {By::primary, 0, {}}; }
    static PanelDisplay atIndex(int index) { return {By::index, index, {}}; }
    static PanelDisplay named(std::string output) { return {By::output, 0, std::move(output)}; }
    static PanelDisplay byPosition(int index, bool primaryFirst) {
        return {primaryFirst ? By::positionIndexPrimaryFirst : By::positionIndex, index, {}};
    }
    friend bool operator==(const PanelDisplay&, const PanelDisplay&) = default;
};

// One panel as its settings place it.
struct PanelPlacement {
    PanelDisplay display;
    DockPosition edge = DockPosition::bottom;
    // Whether it hides and comes up at its edge.
    bool hides = false;
    friend bool operator==(const PanelPlacement&, const PanelPlacement&) = default;
};

// A display as the session knows it, for finding the ones a panel names.
struct PanelScreen {
    std::string output; // "HDMI-1"; may be blank
    int x = 0;
    int y = 0;
    bool isPrimary = false;
    std::optional<int> monitor = {}; // its place in the X server's list of monitors
};

// The indexes into screens (primary first, the session's order) of the
// displays the panel is on; none when it names a display that is not there.
// Plasma's numbers for a panel's edge (location=3 top, 4 bottom, 5 left, 6
// right), which Latte keeps too; nothing for any other value.
std::optional<DockPosition> plasmaLocation(const std::optional<std::string>& value);

std::vector<std::size_t> screensOf(const PanelDisplay& display,
                                   std::span<const PanelScreen> screens);

// The display as the dock seam names it. The X server's monitor list counts
// as it is, with the primary first; the places by position are looked up in
// screens, and so is the primary where they are given. Nothing for a display
// that is not there.
std::optional<platform::DockDisplay> dockDisplay(const PanelDisplay& display,
                                                 std::span<const PanelScreen> screens);

// Cinnamon: "panels-enabled" ['1:0:bottom'] (id:monitor:edge) and
// "panels-autohide" ['1:true'] (true, false or intel) of org.cinnamon.
std::vector<PanelPlacement> cinnamonPanels(std::span<const std::string> enabled,
                                           std::span<const std::string> autohide);

// MATE: one toplevel's "orientation", "monitor" and "auto-hide".
std::optional<PanelPlacement> matePanel(std::string_view orientation, int monitor, bool autoHide);

// Budgie: one panel's "location" and "autohide" (none, automatic,
// intelligent). Budgie keeps its panels on the primary display.
std::optional<PanelPlacement> budgiePanel(std::string_view location, std::string_view autohide);

// LXQt: the panels of the user's lxqt/panel.conf, over the desktop's
// defaults (/etc/xdg/lxqt/panel.conf), which hold the list of panels until
// the user changes it.
std::vector<PanelPlacement> lxqtPanels(std::string_view userConf, std::string_view defaultConf);

// tint2: the panel of one tint2rc (one process per file).
std::optional<PanelPlacement> tint2Panel(std::string_view tint2rc);

// Cairo-Dock: the main dock of current_theme/cairo-dock.conf.
std::optional<PanelPlacement> cairoDockPanel(std::string_view cairoDockConf);

// Latte: the layout lattedockrc names ("singleModeLayoutName"), and the docks
// of that layout file, with lattedockrc's screen names for docks kept off
// the primary display.
std::optional<std::string> latteLayoutName(std::string_view latteDockRc);
std::vector<PanelPlacement> lattePanels(std::string_view layout, std::string_view latteDockRc);
// Latte running several layouts at once, each on its activities
// ([UniversalSettings] memoryUsage=1), and whether a layout is one it then
// loads: one given activities, all of them or those no other layout has
// ([LayoutSettings] activities).
bool latteRunsManyLayouts(std::string_view latteDockRc);
bool latteLayoutHasActivities(std::string_view layout);

// A panel seen running: which, and the settings it was told to use ("-c
// FILE" of tint2 and lxqt-panel, "-d DIR" of cairo-dock), as given.
struct RunningPanel {
    DockKind kind;
    std::string configArgument;
    // Where it keeps its settings: its own $XDG_CONFIG_HOME, else $HOME/.config
    // (Cairo-Dock before 3.5: $HOME/.config).
    std::string configHome = {};
    friend bool operator==(const RunningPanel&, const RunningPanel&) = default;
};

// The panel a process is, from its name (/proc/PID/comm) and arguments;
// nothing for any other process.
std::optional<RunningPanel> runningPanel(std::string_view name,
                                         std::span<const std::string> arguments);

// A variable of a process's environment (/proc/PID/environ: NAME=value,
// each ended by a NUL); nothing where it is not set.
std::optional<std::string> environmentValue(std::string_view environment, std::string_view name);

// The folder a process keeps its settings in, from its environment: an
// absolute $XDG_CONFIG_HOME, else $HOME/.config; nothing without either.
std::optional<std::string> configHomeOf(std::string_view environment);

// Whether two X display names ($DISPLAY) name the same server: ":1" and
// ":1.0" do; an empty one names none.
bool isSameDisplay(std::string_view a, std::string_view b);

} // namespace quillmere::desktop
