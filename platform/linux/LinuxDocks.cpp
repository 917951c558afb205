/*
 * Puts what the Linux docks publish into common terms and picks the dock that counts, working only
 * from its arguments and keeping no state. GNOME Shell's extension lists become at most one dock
 * kind, and position settings become an edge. For xfce4-panel that takes two steps: the snap
 * number is parsed from the position string, then turned into an edge together with the panel's
 * mode.
 */
#include "LinuxDocks.h"

#include <algorithm>
#include <charconv>

namespace quillmere::desktop {

std::string_view dockKindName(DockKind kind) {
    switch (kind) {
    case DockKind::dashToDock:
        return "Dash to Dock";
    case DockKind::ubuntuDock:
        return "Ubuntu Dock";
    case DockKind::plank:
        return "Plank";
    case DockKind::xfcePanel:
        return "xfce4-panel";
    case DockKind::cinnamonPanel:
        return "Cinnamon panel";
    case DockKind::matePanel:
        return "MATE panel";
    case DockKind::budgiePanel:
        return "Budgie panel";
    case DockKind::latteDock:
        return "Latte Dock";
    case DockKind::lxqtPanel:
        return "LXQt panel";
    case DockKind::tint2:
        return "tint2";
    case DockKind::cairoDock:
        return "Cairo-Dock";
    }
    // Reached only for a value outside the enumerators.
    return {};
}

std::optional<DockKind> dockKindNamed(std::string_view name) {
    // Names are compared through dockKindName, so the spellings stand in one place. A new kind has
    // to be added to this list as well, or its name finds nothing. The match is exact: "plank" is
    // not "Plank".
    for (const DockKind kind :
         {DockKind::dashToDock, DockKind::ubuntuDock, DockKind::plank, DockKind::xfcePanel,
          DockKind::cinnamonPanel, DockKind::matePanel, DockKind::budgiePanel, DockKind::latteDock,
          DockKind::lxqtPanel, DockKind::tint2, DockKind::cairoDock}) {
        if (dockKindName(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

std::optional<FoundDock> chooseDock(std::span<const FoundDock> docks) {
    const auto hiding = std::ranges::find_if(docks, &FoundDock::hides);
    // An always-visible Dash to Dock followed by a hiding Plank gives Plank.
    if (hiding != docks.end()) {
        return *hiding;
    }
    // front() needs at least one dock, so the empty span is handled first.
    return docks.empty() ? std::nullopt : std::optional(docks.front());
}

std::optional<DockKind> enabledGnomeDock(std::span<const std::string> enabledExtensions,
                                         std::span<const std::string> disabledExtensions,
                                         bool userExtensionsDisabled,
                                         std::string_view sessionMode) {
    const auto listed = [](std::span<const std::string> list, std::string_view uuid) {
        return std::ranges::find(list, uuid) != list.end();
    };
    if (!userExtensionsDisabled && listed(enabledExtensions, dashToDockUuid) &&
        !listed(disabledExtensions, dashToDockUuid)) {
        return DockKind::dashToDock;
    }
    const bool ubuntuMode = sessionMode == "ubuntu";
    // In the "ubuntu" mode neither the enabled list nor userExtensionsDisabled matters here: only
    // an entry in the disabled list keeps Ubuntu Dock out.
    if ((ubuntuMode || (!userExtensionsDisabled && listed(enabledExtensions, ubuntuDockUuid))) &&
        !listed(disabledExtensions, ubuntuDockUuid)) {
        return DockKind::ubuntuDock;
    }
    return std::nullopt;
}

std::string asciiLowercase(std::string_view text) {
    std::string words(text);
    std::ranges::transform(words, words.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return words;
}

std::string dashToDockPosition(std::string_view value) {
    return asciiLowercase(value);
}

std::optional<int> xfceSnapPosition(std::string_view position) {
    while (!position.empty()) {
        const std::size_t end = position.find(';');
        const std::string_view field = position.substr(0, end);
        if (field.starts_with("p=")) {
            int snap = 0;
            const char* first = field.data() + 2;
            const char* last = field.data() + field.size();
            const auto [ptr, error] = std::from_chars(first, last, snap);
            // The whole rest of the field has to be a number that fits an int: "p=10" gives 10,
            // while "p=", "p=1a" and an overflowing value give nothing.
            return error == std::errc() && ptr == last && first != last ? std::optional(snap)
                                                                        : std::nullopt;
        }
        if (end == std::string_view::npos) {
            break;
        }
        position.remove_prefix(end + 1);
    }
    return std::nullopt;
}

std::optional<std::string> xfcePanelEdge(int snap, int mode) {
    // Modes 1 and 2 both count as vertical, which matters at the corners only: snap 2 is "top" in
    // mode 0 and "right" in mode 1, while snap 10 is "bottom" in every mode.
    const bool horizontal = mode == 0;
    // The panel's own numbering: none, then the right, left, top and bottom groups.
    switch (snap) {
    case 1: // E
    case 3: // E, centred
        return "right";
    case 5: // W
    case 7: // W, centred
        return "left";
    case 9:  // N, centred
    case 11: // N
        return "top";
    case 10: // S, centred
    case 12: // S
        return "bottom";
    case 2: // NE
        return horizontal ? "top" : "right";
    case 4: // SE
        return horizontal ? "bottom" : "right";
    case 6: // NW
        return horizontal ? "top" : "left";
    case 8: // SW
        return horizontal ? "bottom" : "left";
    default:
        return std::nullopt;
    }
}

} // namespace quillmere::desktop
