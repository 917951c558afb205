/*
 * Converts between KWin's pixel layout and the program's global display space, in both directions.
 * describeOutputs shifts the reported outputs so that the first one's corner becomes the origin,
 * and returns that corner beside the screens. pluginZones takes zones in the shifted space, adds
 * the same corner back and flattens them to integers. The origin passed to pluginZones must come
 * from the current output list, or the zones land away from their screens. Nothing is kept between
 * calls.
 */
#include "KWinOutputs.h"

#include "kwin-contract/KWinContract.h"
#include "platform/linux/Edid.h"
#include "platform/linux/MonitorIdentity.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace quillmere::kde {
namespace {

bool builtIn(const std::string& connector) {
    return connector.starts_with("eDP") || connector.starts_with("LVDS") ||
           connector.starts_with("DSI");
}

// Takes 64-bit values so that the caller's sums and differences arrive here unwrapped.
bool fitsKWin(std::initializer_list<std::int64_t> values) {
    return std::ranges::all_of(values, [](std::int64_t v) {
        return v >= std::numeric_limits<std::int32_t>::min() &&
               v <= std::numeric_limits<std::int32_t>::max();
    });
}

} // namespace

KWinArrangement describeOutputs(std::span<const KWinOutput> outputs) {
    KWinArrangement arrangement;
    // front() below needs at least one output; with none, the origin stays 0, 0.
    if (outputs.empty()) {
        return arrangement;
    }
    std::vector<std::string> connectors;
    for (const KWinOutput& output : outputs) {
        connectors.push_back(output.connector);
    }
    // Numbers come from the sorted names, not from KWin's order, so a new primary does not
    // renumber the screens: HDMI-A-1, eDP-1, DP-2 become 2, 3, 1.
    std::ranges::sort(connectors);
    arrangement.originX = outputs.front().x;
    arrangement.originY = outputs.front().y;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const KWinOutput& output = outputs[i];
        platform::ScreenDescription screen;
        // Apart by more than an integer holds, from a sender that is not KWin.
        screen.frame = Rect{double(output.x) - double(arrangement.originX),
                            double(output.y) - double(arrangement.originY), double(output.width),
                            double(output.height)};
        screen.visibleFrame = screen.frame;
        const auto edid = desktop::Edid::parse(output.edid);
        screen.name = edid && !edid->monitorName.empty() ? edid->monitorName : output.connector;
        screen.number = static_cast<std::uint32_t>(std::ranges::find(connectors, output.connector) -
                                                   connectors.begin() + 1);
        screen.identity = platform::ScreenIdentity::of(
            {.number = screen.number,
             .width = screen.frame.width,
             .height = screen.frame.height,
             .uuid = edid ? desktop::monitorUuid(desktop::monitorIdentity(*edid)) : std::nullopt,
             .colour = platform::ScreenIdentity::unnamedColourSpace()});
        screen.isMain = i == 0;
        screen.isBuiltIn = builtIn(output.connector);
        // Plasma numbers its screens in KWin's order.
        screen.output = output.connector;
        screen.monitor = static_cast<int>(i);
        arrangement.screens.push_back(std::move(screen));
    }
    return arrangement;
}

std::vector<std::int32_t> pluginZones(std::span<const TriggerZone> zones, std::int32_t originX,
                                      std::int32_t originY) {
    std::vector<std::int32_t> ints;
    for (const TriggerZone& zone : zones) {
        const Vector& n = zone.nudgeVector;
        // The zone lies along the side it pushes the pointer away from.
        std::int32_t side = 0;
        // A tie counts as vertical, so a zero vector gives side 1.
        if (std::abs(n.dy) >= std::abs(n.dx)) {
            side = n.dy < 0 ? 2 : 1;
        } else {
            side = n.dx > 0 ? 3 : 4;
        }
        // In 64 bits: outputs far apart put a zone past what KWin's integers
        // hold, and such a zone is left out, as the plugin could not take it.
        const std::int64_t x1 = std::llround(zone.rect.minX()) + originX;
        const std::int64_t y1 = std::llround(zone.rect.minY()) + originY;
        const std::int64_t x2 = std::llround(zone.rect.maxX()) + originX;
        const std::int64_t y2 = std::llround(zone.rect.maxY()) + originY;
        // A zone from 10.1 to 10.4 rounds to no width and is dropped. The sizes are tested too,
        // since two edges can each fit in 32 bits while their distance does not. Skipped zones do
        // not count towards maxZones.
        if (x2 <= x1 || y2 <= y1 || !fitsKWin({x1, y1, x2, y2, x2 - x1, y2 - y1}) ||
            ints.size() / 5 >= kwin::contract::maxZones) {
            continue;
        }
        ints.insert(ints.end(), {std::int32_t(x1), std::int32_t(y1), std::int32_t(x2 - x1),
                                 std::int32_t(y2 - y1), side});
    }
    return ints;
}

} // namespace quillmere::kde
