#include "PanelWindowRule.h"

#include <algorithm>
#include <cctype>

namespace quillmere::x11 {
namespace {

// How near a side a window counts as lying against it.
constexpr int sideTolerance = 2;
// What a panel that always shows reserves at least; one that hides reserves
// the few pixels it leaves showing, or nothing.
constexpr std::uint32_t shownReserve = 8;

using desktop::intersection;
using desktop::PixelRect;

// Types a panel's window never has besides DOCK: menus, popups and
// dialogs some panels type DOCK as well.
bool isTypedAsSomethingElse(const std::vector<std::string>& types) {
    static constexpr std::string_view others[] = {
        "DESKTOP", "DIALOG", "MENU",         "DROPDOWN_MENU", "POPUP_MENU", "TOOLTIP",
        "COMBO",   "DND",    "NOTIFICATION", "SPLASH",        "UTILITY",    "TOOLBAR"};
    return std::ranges::any_of(types, [](const std::string& type) {
        return std::ranges::find(others, type) != std::end(others);
    });
}

PixelRect grown(const PixelRect& r, int by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

long long area(const PixelRect& r) {
    return static_cast<long long>(r.width) * r.height;
}

// Where the window takes input, in root coordinates: the bounds of its input
// shape, or of the whole window where the shape is empty (a panel that
// follows the pointer itself while hidden).
PixelRect inputBounds(const PanelWindow& window) {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    bool any = false;
    for (const PixelRect& r : window.inputShape) {
        const PixelRect inside = intersection(r, {0, 0, window.frame.width, window.frame.height});
        if (inside.width <= 0) {
            continue;
        }
        x0 = any ? std::min(x0, inside.x) : inside.x;
        y0 = any ? std::min(y0, inside.y) : inside.y;
        x1 = any ? std::max(x1, inside.x + inside.width) : inside.x + inside.width;
        y1 = any ? std::max(y1, inside.y + inside.height) : inside.y + inside.height;
        any = true;
    }
    if (!any) {
        return window.frame;
    }
    return {window.frame.x + x0, window.frame.y + y0, x1 - x0, y1 - y0};
}

// What of the rectangle lies on the monitor, also when it lies just beyond a side.
PixelRect onMonitor(const PixelRect& r, const PixelRect& monitor) {
    const PixelRect inside = intersection(r, monitor);
    return inside.width > 0 ? inside : intersection(grown(r, sideTolerance), monitor);
}

std::optional<std::size_t> holdingMonitor(const PixelRect& r, std::span<const PixelRect> monitors) {
    std::optional<std::size_t> best;
    long long bestArea = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const long long held = area(onMonitor(r, monitors[i]));
        if (held > bestArea) {
            best = i;
            bestArea = held;
        }
    }
    return best;
}

// The side the clipped rectangle lies against along most of its length,
// when it is longer along it than deep and at most half the monitor deep.
std::optional<DockPosition> sideHeld(const PixelRect& c, const PixelRect& m) {
    struct Side {
        DockPosition edge;
        bool touches;
        int length;
        int depth;
        int monitorDepth;
    };
    const Side sides[] = {
        {DockPosition::bottom, m.y + m.height - (c.y + c.height) <= sideTolerance, c.width,
         c.height, m.height},
        {DockPosition::left, c.x - m.x <= sideTolerance, c.height, c.width, m.width},
        {DockPosition::right, m.x + m.width - (c.x + c.width) <= sideTolerance, c.height, c.width,
         m.width},
        {DockPosition::top, c.y - m.y <= sideTolerance, c.width, c.height, m.height},
    };
    const Side* best = nullptr;
    for (const Side& side : sides) {
        if (side.touches && (best == nullptr || side.length > best->length)) {
            best = &side;
        }
    }
    if (best == nullptr || best->length < 2 * best->depth || 2 * best->depth > best->monitorDepth) {
        return std::nullopt;
    }
    return best->edge;
}

std::optional<DockPosition> kwinEdge(std::uint32_t value) {
    // The low byte names the edge; the next says whether windows may cover it.
    switch (value & 0xFF) {
    case 0:
        return DockPosition::top;
    case 1:
        return DockPosition::right;
    case 2:
        return DockPosition::bottom;
    case 3:
        return DockPosition::left;
    default:
        return std::nullopt;
    }
}

std::uint32_t reserved(const std::array<std::uint32_t, 4>& strut, DockPosition edge) {
    const std::uint32_t value = strut[edge == DockPosition::left    ? 0
                                      : edge == DockPosition::right ? 1
                                      : edge == DockPosition::top   ? 2
                                                                    : 3];
    // A negative reserve, stored as its two's complement, reserves nothing.
    return value >= 0x80000000u ? 0 : value;
}

} // namespace

std::optional<FoundPanel> findPanel(const PanelWindow& window,
                                    std::span<const desktop::PixelRect> monitors) {
    if (std::ranges::find(window.types, "DOCK") == window.types.end() ||
        isTypedAsSomethingElse(window.types) || window.windowClass.empty() ||
        window.frame.width <= 0 || window.frame.height <= 0) {
        return std::nullopt;
    }
    std::optional<DockPosition> edge;
    std::optional<std::size_t> monitor;
    if (window.screenEdgeShow) {
        edge = kwinEdge(*window.screenEdgeShow);
        monitor = holdingMonitor(window.frame, monitors);
    } else {
        const PixelRect input = inputBounds(window);
        monitor = holdingMonitor(input, monitors);
        if (monitor) {
            edge = sideHeld(onMonitor(input, monitors[*monitor]), monitors[*monitor]);
        }
    }
    if (!edge || !monitor) {
        return std::nullopt;
    }
    const bool shown =
        window.isMapped && !window.screenEdgeShow && reserved(window.strut, *edge) >= shownReserve;
    return FoundPanel{*monitor, *edge, !shown, panelNameOfClass(window.windowClass),
                      window.screenEdgeShow.has_value()};
}

std::string panelNameOfClass(std::string_view windowClass) {
    static constexpr std::pair<std::string_view, std::string_view> known[] = {
        {"xfce4-panel", "xfce4-panel"},
        {"mate-panel", "MATE panel"},
        {"tint2", "tint2"},
        {"lxqt-panel", "LXQt panel"},
        {"budgie-panel", "Budgie panel"},
        {"plasmashell", "Plasma"},
        {"latte-dock", "Latte Dock"},
        {"lattedock", "Latte Dock"},
        {"cairo-dock", "Cairo-Dock"},
        {"plank", "Plank"},
        {"cinnamon", "Cinnamon panel"}};
    std::string lower(windowClass);
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [name, known_as] : known) {
        if (lower == name) {
            return std::string(known_as);
        }
    }
    return std::string(windowClass);
}

} // namespace quillmere::x11
