// The Linux panels' own settings as the panel readers take them: the INI
// files of LXQt, tint2, Cairo-Dock and Latte, Dash to Panel's JSON and its
// other values, Cinnamon's, MATE's and Budgie's values, and what /proc says of
// a running panel (its arguments and environment).
#include "FuzzTarget.h"
#include "platform/linux/DashToPanel.h"
#include "platform/linux/IniText.h"
#include "platform/linux/PanelPlacement.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

using quillmere::fuzz::check;
namespace desktop = quillmere::desktop;

namespace {

// An edge, or the word for one no zone can follow: nothing else.
bool isEdge(quillmere::DockPosition edge) {
    // This range test leans on the order of the enumerators: top has to stay the first and
    // unrecognized the last, or a valid edge fails here.
    return edge >= quillmere::DockPosition::top && edge <= quillmere::DockPosition::unrecognized;
}

void checkPlacement(const desktop::PanelPlacement& placement) {
    check(isEdge(placement.edge), "a panel at an edge, or at none");
}

std::vector<std::string> someStrings(FuzzedDataProvider& input) {
    std::vector<std::string> list(input.ConsumeIntegralInRange(0, 6));
    for (std::string& item : list) {
        item = input.ConsumeRandomLengthString(32);
    }
    return list;
}

// Displays as the session may have them, for the places a panel names.
std::vector<desktop::PanelScreen> someScreens(FuzzedDataProvider& input) {
    // The list may be empty, and positions are any int, so screens can overlap, repeat or lie at
    // negative coordinates.
    std::vector<desktop::PanelScreen> screens(input.ConsumeIntegralInRange(0, 4));
    for (desktop::PanelScreen& screen : screens) {
        screen.output = input.ConsumeRandomLengthString(8);
        screen.x = input.ConsumeIntegral<int>();
        screen.y = input.ConsumeIntegral<int>();
        screen.isPrimary = input.ConsumeBool();
        // When the flag is false, monitor keeps its default. Otherwise -1 and 5 are included on
        // purpose of range: at most four screens exist, with indices 0 to 3, so a number can name
        // a screen that is not there.
        if (input.ConsumeBool()) {
            screen.monitor = input.ConsumeIntegralInRange(-1, 5);
        }
    }
    return screens;
}

// Draws one set of screens and resolves every placement against it, so all panels of an input are
// judged on the same displays. With no placements it only draws the screens.
void checkDisplays(const std::vector<desktop::PanelPlacement>& placements,
                   FuzzedDataProvider& input) {
    const auto screens = someScreens(input);
    for (const desktop::PanelPlacement& placement : placements) {
        checkPlacement(placement);
        for (const std::size_t index : desktop::screensOf(placement.display, screens)) {
            check(index < screens.size(), "a panel on a display that is there");
        }
        // The result is dropped: this call only has to finish without a fault.
        desktop::dockDisplay(placement.display, screens);
    }
}

} // namespace

int fuzzOne(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::vector<desktop::PanelPlacement> placements;
    // Values 0 to 7 have their own case and 8 falls to default, so a new case needs a higher upper
    // bound to be reached. An exhausted provider returns the lower bound: an empty input, such as
    // the one used at start-up, runs case 0 with empty texts.
    switch (input.ConsumeIntegralInRange(0, 8)) {
    case 0: {
        const std::string user = input.ConsumeRandomLengthString(2048);
        const std::string defaults = input.ConsumeRandomLengthString(2048);
        placements = desktop::lxqtPanels(user, defaults);
        const desktop::IniText ini(user);
        // The group names come out of the fuzzed text itself, so whatever childGroups lists is
        // looked up again through value().
        for (const std::string& group : ini.childGroups("")) {
            ini.value(group, "position");
        }
        break;
    }
    case 1:
        if (auto panel = desktop::tint2Panel(input.ConsumeRandomLengthString(4096))) {
            placements.push_back(*panel);
        }
        break;
    case 2:
        if (auto panel = desktop::cairoDockPanel(input.ConsumeRandomLengthString(4096))) {
            placements.push_back(*panel);
        }
        break;
    case 3: {
        const std::string rc = input.ConsumeRandomLengthString(1024);
        desktop::latteLayoutName(rc);
        desktop::latteRunsManyLayouts(rc);
        const std::string layout = input.ConsumeRandomLengthString(4096);
        desktop::latteLayoutHasActivities(layout);
        // The layout goes first and rc second, the reverse of the order they are drawn in. Both
        // are strings, so swapping them would still compile.
        placements = desktop::lattePanels(layout, rc);
        break;
    }
    case 4: {
        const std::string json = input.ConsumeRandomLengthString(1024);
        // The parser gets the text directly as well, whatever the placement code makes of the same
        // text in panelPositions below.
        desktop::parseStringObject(json);
        desktop::DashToPanelSettings settings;
        settings.panelPositions = json;
        settings.panelPosition = input.ConsumeRandomLengthString(16);
        settings.multiMonitors = input.ConsumeBool();
        settings.primaryMonitor = input.ConsumeRandomLengthString(16);
        settings.intellihide = input.ConsumeBool();
        settings.intellihideOnlySecondary = input.ConsumeBool();
        std::vector<desktop::ShellMonitorName> monitors(input.ConsumeIntegralInRange(0, 4));
        for (auto& monitor : monitors) {
            monitor.connector = input.ConsumeRandomLengthString(8);
            monitor.vendor = input.ConsumeRandomLengthString(8);
            monitor.serial = input.ConsumeRandomLengthString(8);
        }
        // Monitors with equal or empty names still need a key each: two identical entries must
        // give two keys, not one.
        check(desktop::dashToPanelMonitorKeys(monitors).size() == monitors.size(),
              "a key for each monitor");
        // These placements are not added to the shared list, so their edges are checked here and
        // checkDisplays later sees an empty list.
        for (const auto& placement : desktop::dashToPanelPlacements(settings, monitors)) {
            check(isEdge(placement.edge), "a panel at an edge, or at none");
        }
        break;
    }
    case 5: {
        // Each list is drawn in a statement of its own, which fixes the order in which they take
        // bytes; C++ leaves the evaluation order of function arguments open.
        const auto enabled = someStrings(input);
        const auto autohide = someStrings(input);
        placements = desktop::cinnamonPanels(enabled, autohide);
        break;
    }
    // Three readers share this case, and the MATE and Budgie ones can each add a panel, so the
    // list ends with none, one or two.
    case 6: {
        const std::string orientation = input.ConsumeRandomLengthString(16);
        if (auto panel = desktop::matePanel(orientation, input.ConsumeIntegral<int>(),
                                            input.ConsumeBool())) {
            placements.push_back(*panel);
        }
        if (const auto edge = desktop::plasmaLocation(input.ConsumeRandomLengthString(8))) {
            check(isEdge(*edge), "a Plasma panel at an edge, or at none");
        }
        const std::string location = input.ConsumeRandomLengthString(16);
        if (auto panel = desktop::budgiePanel(location, input.ConsumeRandomLengthString(16))) {
            placements.push_back(*panel);
        }
        break;
    }
    case 7: {
        const std::string name = input.ConsumeRandomLengthString(16);
        desktop::runningPanel(name, someStrings(input));
        const std::string environment = input.ConsumeRandomLengthString(2048);
        desktop::environmentValue(environment, "XDG_CONFIG_HOME");
        // No folder at all is accepted. When there is one, emptiness is tested first, since
        // front() on an empty string is undefined.
        if (const auto home = desktop::configHomeOf(environment)) {
            check(!home->empty() && home->front() == '/', "settings in an absolute folder");
        }
        break;
    }
    default: {
        const std::string a = input.ConsumeRandomLengthString(16);
        const std::string b = input.ConsumeRandomLengthString(16);
        // Swapping the two names must not change the answer; whether they match is not judged.
        check(desktop::isSameDisplay(a, b) == desktop::isSameDisplay(b, a), "the same either way");
        break;
    }
    }
    // Runs after every case, because each one leaves the switch with break. Cases that add no
    // placements still pass through it harmlessly, with nothing to resolve.
    checkDisplays(placements, input);
    return 0;
}
