/*
 * Turns logical monitors in the shell's coordinates into screen descriptions measured from the
 * primary's top-left corner. The result lists the primary first, while screen numbers come from
 * the sorted connector names and monitor indices from the input order, so a change of primary
 * alters neither. Screens and globalFrames are filled together and match index for index.
 */
#include "ShellMonitorLayout.h"

#include "platform/linux/MonitorIdentity.h"

#include <algorithm>

namespace quillmere::gnome {
namespace {

// Matches text such as "0x1234", a code that would tell a user nothing as a name. Only the length
// and the prefix are looked at.
bool isProductCode(const std::string& product) {
    return product.size() == 6 && product.starts_with("0x");
}

} // namespace

ShellArrangement describeMonitors(std::span<const ShellMonitor> monitors,
                                  std::span<const desktop::PixelRect> workAreas) {
    ShellArrangement arrangement;
    // Pointers into the caller's span, not copies: the monitor index below is computed from their
    // addresses.
    std::vector<const ShellMonitor*> ordered;
    for (const ShellMonitor& monitor : monitors) {
        ordered.push_back(&monitor);
    }
    if (ordered.empty()) {
        return arrangement;
    }
    // Not std::ranges: clang 14 cannot build its stable_partition with libstdc++ 12.
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](const ShellMonitor* m) { return m->isPrimary; });
    std::vector<std::string> connectors;
    for (const ShellMonitor& monitor : monitors) {
        connectors.push_back(monitor.connector);
    }
    std::ranges::sort(connectors);

    // The partition is stable, so when no monitor is marked primary the first of the input serves
    // as origin and main screen.
    const desktop::PixelRect& primary = ordered.front()->frame;
    arrangement.origin = {primary.x, primary.y};
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const ShellMonitor& monitor = *ordered[i];
        // Monitors left of or above the primary get negative coordinates: with the primary at x
        // 1920, one at x 0 lands at -1920.
        const desktop::PixelRect global{monitor.frame.x - primary.x, monitor.frame.y - primary.y,
                                        monitor.frame.width, monitor.frame.height};
        platform::ScreenDescription screen;
        screen.frame =
            Rect{double(global.x), double(global.y), double(global.width), double(global.height)};
        screen.visibleFrame = screen.frame;
        const desktop::PixelRect& f = monitor.frame;
        // Areas are matched by position, not by index, and the first non-empty one inside the
        // frame wins. For a 1920x1080 frame at 0,0, an area at 0,32 of 1920x1048 fits, as 32 +
        // 1048 = 1080. If none fits, the whole frame stays visible.
        for (const desktop::PixelRect& area : workAreas) {
            if (area.width > 0 && area.height > 0 && f.x <= area.x && f.y <= area.y &&
                area.x + area.width <= f.x + f.width && area.y + area.height <= f.y + f.height) {
                screen.visibleFrame = Rect{double(area.x - primary.x), double(area.y - primary.y),
                                           double(area.width), double(area.height)};
                break;
            }
        }
        const std::string& product = monitor.identity.product;
        screen.name = !product.empty() && product != "unknown" && !isProductCode(product)
                          ? product
                          : monitor.connector;
        screen.output = monitor.connector;
        screen.monitor = static_cast<int>(&monitor - monitors.data());
        // Counted from 1 in byte order, capitals first: DP-1, HDMI-1 and eDP-1 get 1, 2 and 3.
        // Removing DP-1 would move the others down by one.
        screen.number = static_cast<std::uint32_t>(
            std::ranges::find(connectors, monitor.connector) - connectors.begin() + 1);
        // Mutter tells neither a colour space nor bits per sample.
        screen.identity = platform::ScreenIdentity::of(
            {.number = screen.number,
             .width = screen.frame.width,
             .height = screen.frame.height,
             .uuid = desktop::monitorUuid(monitor.identity),
             .colour = platform::ScreenIdentity::unnamedColourSpace()});
        screen.isMain = i == 0;
        screen.isBuiltIn = monitor.isBuiltIn;
        arrangement.screens.push_back(std::move(screen));
        arrangement.globalFrames.push_back(global);
    }
    return arrangement;
}

} // namespace quillmere::gnome
