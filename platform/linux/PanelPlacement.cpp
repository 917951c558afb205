/*
 * Turns the settings text of Linux panels and docks into placements, each a display, an edge and
 * whether the panel hides, and recognises panel programs by their process data. Each kind of
 * settings has its own parser, built on the small text helpers at the top and mostly on IniText;
 * an entry whose edge cannot be read is dropped, not guessed. screensOf() and dockDisplay() then
 * match the display that a placement names against the screens present. The functions keep no
 * state between calls and open no files: callers pass in the text, the arguments and the
 * environment.
 */
#include "PanelPlacement.h"

#include "IniText.h"

#include <algorithm>
#include <charconv>
#include <numeric>

namespace quillmere::desktop {

namespace {

// The whole text must be one number that fits an int: "3" and "-1" pass, while "3a", " 3", "+3",
// an empty text and an overflowing one give nothing. Callers then choose their own fallback.
std::optional<int> number(std::string_view text) {
    int value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    return error == std::errc() && end == last && !text.empty() ? std::optional(value)
                                                                : std::nullopt;
}

// "top", "bottom", "left", "right" in any case; nothing for another word.
std::optional<DockPosition> edgeWord(std::string_view word) {
    const DockPosition edge = dockPositionNamed(asciiLowercase(word));
    return edge == DockPosition::unrecognized ? std::nullopt : std::optional(edge);
}

// The words of text, split at any run of the separator.
std::vector<std::string_view> fields(std::string_view text, char separator) {
    // The words are views into text, so the caller must keep the string behind it alive while it
    // uses them.
    std::vector<std::string_view> words;
    while (!text.empty()) {
        const std::size_t end = text.find(separator);
        const std::string_view word = text.substr(0, end);
        // An empty field vanishes instead of holding its place: "1::top" gives two words, which
        // the count check in cinnamonPanels() then refuses.
        if (!word.empty()) {
            words.push_back(word);
        }
        // npos needs its own case, because npos + 1 wraps to 0 and the loop would never end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return words;
}

std::string_view withoutSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// A missing value counts as false, and "True" or "TRUE" as true.
bool isTrue(const std::optional<std::string>& value) {
    return value && asciiLowercase(*value) == "true";
}

} // namespace

std::optional<DockPosition> plasmaLocation(const std::optional<std::string>& value) {
    // A missing or unreadable value becomes 0, which has no case below and so gives no edge.
    switch (value ? number(*value).value_or(0) : 0) {
    case 3:
        return DockPosition::top;
    case 4:
        return DockPosition::bottom;
    case 5:
        return DockPosition::left;
    case 6:
        return DockPosition::right;
    default:
        return std::nullopt;
    }
}

// The results are indices into screens, not monitor numbers. The index and position cases share
// the ending: they leave order as given or sort it, and display.index then picks one entry from
// it.
std::vector<std::size_t> screensOf(const PanelDisplay& display,
                                   std::span<const PanelScreen> screens) {
    std::vector<std::size_t> order(screens.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    switch (display.by) {
    case PanelDisplay::By::all:
        return order;
    case PanelDisplay::By::primary: {
        const auto primary = std::ranges::find_if(screens, &PanelScreen::isPrimary);
        if (primary != screens.end()) {
            return {static_cast<std::size_t>(primary - screens.begin())};
        }
        // When no screen is marked primary, the first stands in for it. Without screens, order is
        // empty and is returned as it is.
        return screens.empty() ? order : std::vector<std::size_t>{0};
    }
    case PanelDisplay::By::index:
        break;
    case PanelDisplay::By::positionIndex:
    case PanelDisplay::By::positionIndexPrimaryFirst: {
        const bool primaryFirst = display.by == PanelDisplay::By::positionIndexPrimaryFirst;
        // Sorts from left to right, then from top to bottom, and screens at the same place keep
        // their given order. With screen 0 primary at x 1920 and screen 1 at x 0, the order is 1,
        // 0; with primaryFirst it is 0, 1, so index 0 picks a different screen in each.
        std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
            const PanelScreen& left = screens[a];
            const PanelScreen& right = screens[b];
            if (primaryFirst && left.isPrimary != right.isPrimary) {
                return left.isPrimary;
            }
            return left.x != right.x ? left.x < right.x : left.y < right.y;
        });
        break;
    }
    case PanelDisplay::By::output: {
        std::vector<std::size_t> named;
        for (std::size_t i = 0; i < screens.size(); ++i) {
            // An empty name matches nothing, or it would pick every screen whose output name is
            // empty.
            if (!display.output.empty() && screens[i].output == display.output) {
                named.push_back(i);
            }
        }
        return named;
    }
    }
    // An index past the present screens, such as 2 when there are two, gives an empty list and not
    // the nearest screen.
    if (display.index < 0 || static_cast<std::size_t>(display.index) >= order.size()) {
        return {};
    }
    return {order[static_cast<std::size_t>(display.index)]};
}

// Displays given as all, by index or by output pass through without a look at screens, so they may
// name one that is not there. The primary and the position orders have to be resolved against the
// present screens first.
std::optional<platform::DockDisplay> dockDisplay(const PanelDisplay& display,
                                                 std::span<const PanelScreen> screens) {
    switch (display.by) {
    case PanelDisplay::By::all:
        return platform::DockDisplay{};
    case PanelDisplay::By::index:
        return platform::DockDisplay{.monitor = display.index};
    case PanelDisplay::By::output:
        return platform::DockDisplay{.output = display.output};
    case PanelDisplay::By::primary:
    case PanelDisplay::By::positionIndex:
    case PanelDisplay::By::positionIndexPrimaryFirst:
        break;
    }
    const auto found = screensOf(display, screens);
    if (found.empty()) {
        // While no screens are known, the primary display is taken to be monitor 0. A place in the
        // position order has no such substitute and gives nothing.
        return display.by == PanelDisplay::By::primary && screens.empty()
                   ? std::optional(platform::DockDisplay{.monitor = 0})
                   : std::nullopt;
    }
    const PanelScreen& screen = screens[found.front()];
    // The output's name is preferred, and the monitor number serves only when the name is empty.
    if (!screen.output.empty()) {
        return platform::DockDisplay{.output = screen.output};
    }
    if (screen.monitor) {
        return platform::DockDisplay{.monitor = screen.monitor};
    }
    return std::nullopt;
}

// An enabled entry reads id:monitor:edge and an autohide entry id:value. "1:0:bottom" with
// "1:intel" gives a panel on monitor 0 at the bottom that hides. A malformed entry is skipped and
// the others still count.
std::vector<PanelPlacement> cinnamonPanels(std::span<const std::string> enabled,
                                           std::span<const std::string> autohide) {
    std::vector<PanelPlacement> panels;
    for (const std::string& entry : enabled) {
        const auto parts = fields(entry, ':');
        if (parts.size() != 3) {
            continue;
        }
        const auto monitor = number(parts[1]);
        const auto edge = edgeWord(parts[2]);
        if (!monitor || *monitor < 0 || !edge) {
            continue;
        }
        bool hides = false;
        // The id ties the two lists together. The loop does not stop at a match, so the last entry
        // for an id decides; without one the panel does not hide.
        for (const std::string& setting : autohide) {
            const auto values = fields(setting, ':');
            if (values.size() == 2 && values[0] == parts[0]) {
                hides = values[1] == "true" || values[1] == "intel";
            }
        }
        panels.push_back({PanelDisplay::atIndex(*monitor), *edge, hides});
    }
    return panels;
}

std::optional<PanelPlacement> matePanel(std::string_view orientation, int monitor, bool autoHide) {
    const auto edge = edgeWord(orientation);
    if (!edge || monitor < 0) {
        return std::nullopt;
    }
    return PanelPlacement{PanelDisplay::atIndex(monitor), *edge, autoHide};
}

std::optional<PanelPlacement> budgiePanel(std::string_view location, std::string_view autohide) {
    const auto edge = edgeWord(location);
    if (!edge) {
        return std::nullopt;
    }
    // No monitor is passed in, so the panel is placed on the primary display. The autohide words
    // must match exactly, unlike the edge, which may be in any case.
    return PanelPlacement{PanelDisplay::primary(), *edge,
                          autohide == "automatic" || autohide == "intelligent"};
}

std::vector<PanelPlacement> lxqtPanels(std::string_view userConf, std::string_view defaultConf) {
    const IniText user(userConf);
    const IniText defaults(defaultConf);
    // The user's file keeps what was changed; the rest, the list of panels
    // included, comes from the desktop's defaults.
    const auto value = [&](std::string_view group, std::string_view key) {
        // The choice is made for each key, so one panel can take its position from the user's file
        // and its desktop from the defaults.
        auto found = user.value(group, key);
        return found ? found : defaults.value(group, key);
    };
    std::vector<PanelPlacement> panels;
    // Held in a named string because the names split from it below are views into it.
    const std::string names = value("General", "panels").value_or("");
    for (const std::string_view name : fields(names, ',')) {
        const std::string group(withoutSpaces(name));
        if (group.empty()) {
            continue;
        }
        // The panel's own defaults: the bottom of the primary display.
        const auto edge = edgeWord(value(group, "position").value_or("Bottom"));
        if (!edge) {
            continue;
        }
        // A missing or unreadable screen becomes -1, which, like any negative number, means the
        // primary display below.
        const int screen = number(value(group, "desktop").value_or("")).value_or(-1);
        const bool hides =
            isTrue(value(group, "hidable")) || isTrue(value(group, "hide-on-overlap"));
        panels.push_back(
            {screen >= 0 ? PanelDisplay::atIndex(screen) : PanelDisplay::primary(), *edge, hides});
    }
    return panels;
}

std::optional<PanelPlacement> tint2Panel(std::string_view tint2rc) {
    const IniText ini(tint2rc);
    const std::string position = ini.value("General", "panel_position").value_or("bottom center");
    const auto words = fields(position, ' ');
    const std::string vertical = words.size() > 0 ? asciiLowercase(words[0]) : "bottom";
    const std::string horizontal = words.size() > 1 ? asciiLowercase(words[1]) : "center";
    const bool isVertical = words.size() > 2 && asciiLowercase(words[2]) == "vertical";
    // The first word is the edge of a horizontal panel, the second that of a vertical one: "top
    // left" lies at the top, "top left vertical" at the left. "center center" yields "center",
    // which is no edge.
    const auto edge = edgeWord(isVertical ? horizontal : vertical);
    if (!edge) {
        // Centred across the display: at no edge.
        return std::nullopt;
    }
    const std::string monitor = ini.value("General", "panel_monitor").value_or("all");
    const bool primaryFirst = ini.value("General", "primary_monitor_first") == "1";
    // Stays in force for "all", an empty value, 0 and negative numbers.
    PanelDisplay display = PanelDisplay::all();
    if (monitor == "primary") {
        display = PanelDisplay::primary();
    } else if (const auto index = number(monitor)) {
        // Counted from 1; 0 is every display, as tint2 takes it.
        if (*index >= 1) {
            // "2" becomes index 1, the second screen by position, or the second after the primary
            // has been moved to the front.
            display = PanelDisplay::byPosition(*index - 1, primaryFirst);
        }
    } else if (monitor != "all" && !monitor.empty()) {
        // Any other text is taken as an output's name, such as "HDMI-1".
        display = PanelDisplay::named(monitor);
    }
    return PanelPlacement{display, *edge, ini.value("General", "autohide") == "1"};
}

std::optional<PanelPlacement> cairoDockPanel(std::string_view cairoDockConf) {
    const IniText ini(cairoDockConf);
    // The number in the file is an index into this list, so the order is part of the format: 2 is
    // the right edge.
    static constexpr DockPosition borders[] = {DockPosition::bottom, DockPosition::top,
                                               DockPosition::right, DockPosition::left};
    // A theme without a place is none the dock has written.
    const auto border = number(ini.value("Position", "screen border").value_or(""));
    // The range check also keeps the index into borders within its four entries.
    if (!border || *border < 0 || *border > 3) {
        return std::nullopt;
    }
    // A missing key means screen 0, but a negative or unreadable value gives every display below.
    const auto screen = number(ini.value("Position", "num_screen").value_or("0"));
    // Keep below, hide on overlapping the current or any window, keep hidden:
    // each comes back at the edge. Always on top, reserving space and the
    // shortcut never do.
    const int visibility =
        number(ini.value("Accessibility", "visibility").value_or("0")).value_or(0);
    const bool hides = visibility >= 2 && visibility <= 5;
    return PanelPlacement{screen && *screen >= 0 ? PanelDisplay::atIndex(*screen)
                                                 : PanelDisplay::all(),
                          borders[*border], hides};
}

std::optional<std::string> latteLayoutName(std::string_view latteDockRc) {
    const IniText ini(latteDockRc);
    auto name = ini.value("UniversalSettings", "singleModeLayoutName");
    if (!name || name->empty()) {
        // Before 0.10 the layout in use had another key.
        name = ini.value("UniversalSettings", "currentLayout");
    }
    // A layout is a file beside the others: a name that leaves the folder is none.
    if (!name || name->empty() || name->find('/') != std::string::npos || *name == "." ||
        *name == "..") {
        return std::nullopt;
    }
    return name;
}

// Two files are needed: the layout holds the docks, and latteDockRc maps the screen ids they use
// to connector names.
std::vector<PanelPlacement> lattePanels(std::string_view layout, std::string_view latteDockRc) {
    const IniText ini(layout);
    const IniText screens(latteDockRc);
    std::vector<PanelPlacement> panels;
    for (const std::string& id : ini.childGroups("Containments")) {
        const std::string group = "Containments/" + id;
        // A layout can hold containments of other plugins, which are not docks.
        if (ini.value(group, "plugin") != "org.kde.latte.containment") {
            continue;
        }
        const auto edge = plasmaLocation(ini.value(group, "location"));
        if (!edge) {
            continue;
        }
        // Latte's visibility modes; it defaults to dodging the active window.
        const int mode = number(ini.value(group, "visibility").value_or("2")).value_or(2);
        const bool hides = (mode >= 1 && mode <= 4) || mode == 6;
        PanelDisplay display = PanelDisplay::primary();
        // Only the exact text "false" takes the dock off the primary display; a missing key leaves
        // it there.
        if (ini.value(group, "onPrimary").value_or("true") == "false") {
            // lastScreen holds an id, not a name, and the connector is looked up under it. The
            // text is then cut at ":::"; where there is none, find() gives npos and substr() keeps
            // the whole name.
            const auto connector =
                screens.value("ScreenConnectors", ini.value(group, "lastScreen").value_or(""));
            // With no connector for the id the display is unknown, so the dock is left out and not
            // put on the primary.
            if (!connector) {
                continue;
            }
            // "HDMI-1" or, from 0.10, "HDMI-1:::0,0 1920x1080".
            display = PanelDisplay::named(connector->substr(0, connector->find(":::")));
        }
        panels.push_back({display, *edge, hides});
    }
    return panels;
}

bool latteRunsManyLayouts(std::string_view latteDockRc) {
    const IniText ini(latteDockRc);
    // Only 1 counts: a missing key reads as 0, and unreadable text gives an empty optional, which
    // does not equal 1.
    return number(ini.value("UniversalSettings", "memoryUsage").value_or("0")) == 1;
}

bool latteLayoutHasActivities(std::string_view layout) {
    const std::string activities =
        IniText(layout).value("LayoutSettings", "activities").value_or("");
    // A missing key and a value of nothing but blanks both count as no activities.
    return !withoutSpaces(activities).empty();
}

// The name must match a program exactly. The arguments are searched only for programs with a
// settings option; if it is given more than once, the last one stands.
std::optional<RunningPanel> runningPanel(std::string_view name,
                                         std::span<const std::string> arguments) {
    struct Program {
        std::string_view name;
        DockKind kind;
        // The options naming its settings, short and long.
        std::string_view option;
        std::string_view longOption;
    };
    static constexpr Program programs[] = {
        {"cinnamon", DockKind::cinnamonPanel, {}, {}},
        {"mate-panel", DockKind::matePanel, {}, {}},
        {"budgie-panel", DockKind::budgiePanel, {}, {}},
        {"latte-dock", DockKind::latteDock, {}, {}},
        {"lxqt-panel", DockKind::lxqtPanel, "-c", "--config"},
        {"tint2", DockKind::tint2, "-c", {}},
        {"cairo-dock", DockKind::cairoDock, "-d", "--dir"},
    };
    const auto program =
        std::ranges::find_if(programs, [&](const Program& p) { return p.name == name; });
    if (program == std::end(programs)) {
        return std::nullopt;
    }
    RunningPanel panel{program->kind, {}};
    if (program->option.empty()) {
        return panel;
    }
    // Starts at 1 because the first argument is the program itself.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // The long option is checked for being empty first, since an empty argument would
        // otherwise equal the one tint2 lacks.
        const bool named = argument == program->option ||
                           (!program->longOption.empty() && argument == program->longOption) ||
                           (program->kind == DockKind::lxqtPanel && argument == "--configfile");
        // The value is the next argument: "-c", "/a/rc" gives "/a/rc". Skipping it keeps a value
        // from being read as an option itself. An option that comes last, with no value, changes
        // nothing.
        if (named && i + 1 < arguments.size()) {
            panel.configArgument = arguments[i + 1];
            ++i;
        } else if (!program->longOption.empty() &&
                   argument.starts_with(std::string(program->longOption) + "=")) {
            // The + 1 passes the equals sign: "--config=/a" gives "/a".
            panel.configArgument = argument.substr(program->longOption.size() + 1);
        }
    }
    return panel;
}

// The environment is a run of NAME=value entries separated by NUL bytes. The first entry of that
// name wins, and "HOME=" gives an empty string, not nothing.
std::optional<std::string> environmentValue(std::string_view environment, std::string_view name) {
    while (!environment.empty()) {
        const std::size_t end = environment.find('\0');
        const std::string_view entry = environment.substr(0, end);
        // The size test keeps the index in range, and the equals sign must follow directly, so
        // that HOME does not match "HOMEPAGE=x".
        if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') {
            return std::string(entry.substr(name.size() + 1));
        }
        environment.remove_prefix(end == std::string_view::npos ? environment.size() : end + 1);
    }
    return std::nullopt;
}

// A relative or empty XDG_CONFIG_HOME is passed over in favour of HOME, which must be absolute
// too. Nothing is returned when neither will do.
std::optional<std::string> configHomeOf(std::string_view environment) {
    if (auto home = environmentValue(environment, "XDG_CONFIG_HOME");
        home && home->starts_with('/')) {
        return home;
    }
    if (auto home = environmentValue(environment, "HOME"); home && home->starts_with('/')) {
        return *home + "/.config";
    }
    return std::nullopt;
}

bool isSameDisplay(std::string_view a, std::string_view b) {
    // The screen after the display's number does not make another server.
    const auto server = [](std::string_view name) {
        // Searching for the dot only after the last colon leaves dots in a host name alone:
        // "a.b:0.1" becomes "a.b:0", and ":0.0" becomes ":0".
        const std::size_t colon = name.rfind(':');
        if (colon != std::string_view::npos) {
            const std::size_t dot = name.find('.', colon);
            if (dot != std::string_view::npos) {
                name = name.substr(0, dot);
            }
        }
        return name;
    };
    // An empty name is the same as no other, not even another empty one.
    return !a.empty() && !b.empty() && server(a) == server(b);
}

} // namespace quillmere::desktop
