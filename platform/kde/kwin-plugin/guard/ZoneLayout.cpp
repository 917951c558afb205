/*
 * Validates zones against the outputs and turns a request's integers into Zone records. readZones
 * and zonesFit share the test alongOuterEdge, so a zone meets the same rules when it is requested
 * and after the layout changes. That test compares 64-bit boxes and asks continued whether another
 * output adjoins the edge. No state is kept here; the outputs come in with each call.
 */
#include "ZoneLayout.h"

#include "kwin-contract/KWinContract.h"

#include <cstddef>
#include <utility>

namespace quillmere::kwin {
namespace {

// A record is x, y, width, height and side, in that order.
constexpr std::size_t intsPerZone = 5;

// In 64 bits, so that no sum of two request integers overflows.
struct Box {
    // The maxima are exclusive, as in Zone: x 0 with width 1920 gives maxX 1920.
    std::int64_t minX, minY, maxX, maxY;
};

Box boxOf(const OutputFrame& f) {
    return {f.x, f.y, std::int64_t{f.x} + f.width, std::int64_t{f.y} + f.height};
}

// Loses nothing for zones from readZones: their edges are sums of two 32-bit integers, which a
// double holds exactly.
Box boxOf(const Zone& z) {
    return {static_cast<std::int64_t>(z.minX), static_cast<std::int64_t>(z.minY),
            static_cast<std::int64_t>(z.maxX), static_cast<std::int64_t>(z.maxY)};
}

// Shared edges count as inside, which a zone lying against its output's edge depends on.
bool inside(const Box& inner, const Box& outer) {
    return outer.minX <= inner.minX && inner.maxX <= outer.maxX && outer.minY <= inner.minY &&
           inner.maxY <= outer.maxY;
}

// Whether another output takes up the row or column of pixels just beyond
// the output's side somewhere along [from, to).
bool continued(const Box& output, Side side, std::int64_t from, std::int64_t to,
               std::span<const OutputFrame> outputs) {
    const bool horizontal = side == Side::top || side == Side::bottom;
    // The row (or column) beyond the side, across the side's own axis.
    const std::int64_t beyond = side == Side::top      ? output.minY - 1
                                : side == Side::bottom ? output.maxY
                                : side == Side::left   ? output.minX - 1
                                                       : output.maxX;
    for (const OutputFrame& frame : outputs) {
        const Box other = boxOf(frame);
        const std::int64_t acrossMin = horizontal ? other.minY : other.minX;
        const std::int64_t acrossMax = horizontal ? other.maxY : other.maxX;
        const std::int64_t alongMin = horizontal ? other.minX : other.minY;
        const std::int64_t alongMax = horizontal ? other.maxX : other.maxY;
        // Both tests are half-open, so outputs that meet only at a corner do not count. For the
        // right side of a 1920x1080 output at the origin, beyond is 1920: a neighbour at (1920,
        // 500) blocks a zone along y 0 to 1080, one at (1920, 1080) does not. The output itself is
        // in the list too, but never matches, as beyond lies outside it.
        if (other.minX < other.maxX && other.minY < other.maxY && acrossMin <= beyond &&
            beyond < acrossMax && alongMin < to && from < alongMax) {
            return true;
        }
    }
    return false;
}

// Whether the zone lies against the side of one output, no deeper than
// allowed, with no other output beyond that side along it.
bool alongOuterEdge(const Box& zone, Side side, std::span<const OutputFrame> outputs) {
    const bool horizontal = side == Side::top || side == Side::bottom;
    const std::int64_t depth = horizontal ? zone.maxY - zone.minY : zone.maxX - zone.minX;
    if (depth > contract::maxDepth) {
        return false;
    }
    for (const OutputFrame& frame : outputs) {
        const Box output = boxOf(frame);
        // The zone has to fit within a single output; one stretching over two side by side is
        // refused and must be sent as two. The search goes on after a failure, since frames can
        // overlap and another may still qualify.
        if (!inside(zone, output)) {
            continue;
        }
        const std::int64_t extent =
            horizontal ? output.maxY - output.minY : output.maxX - output.minX;
        bool against = false;
        switch (side) {
        case Side::top:
            against = zone.minY == output.minY;
            break;
        case Side::bottom:
            against = zone.maxY == output.maxY;
            break;
        case Side::left:
            against = zone.minX == output.minX;
            break;
        case Side::right:
            against = zone.maxX == output.maxX;
            break;
        }
        const std::int64_t from = horizontal ? zone.minX : zone.minY;
        const std::int64_t to = horizontal ? zone.maxX : zone.maxY;
        // A zone must take less than half the output's extent, so two on opposite sides always
        // leave a strip between them. At a height of 1080, a depth of 539 meets this and 540 does
        // not.
        if (against && depth * 2 < extent && !continued(output, side, from, to, outputs)) {
            return true;
        }
    }
    return false;
}

} // namespace

ZoneRefusal readZones(std::span<const std::int32_t> request, std::span<const OutputFrame> outputs,
                      std::vector<Zone>& out) {
    if (request.size() > contract::maxZones * intsPerZone) {
        return ZoneRefusal::tooLong;
    }
    if (request.size() % intsPerZone != 0) {
        return ZoneRefusal::malformed;
    }
    std::vector<Zone> zones;
    zones.reserve(request.size() / intsPerZone);
    for (std::size_t i = 0; i < request.size(); i += intsPerZone) {
        const std::int32_t x = request[i], y = request[i + 1], width = request[i + 2],
                           height = request[i + 3], side = request[i + 4];
        // The side is checked before it is cast, because the switches over Side have no branch for
        // other values.
        if (width <= 0 || height <= 0 || side < 1 || side > 4) {
            return ZoneRefusal::malformed;
        }
        const Box box{x, y, std::int64_t{x} + width, std::int64_t{y} + height};
        if (!alongOuterEdge(box, static_cast<Side>(side), outputs)) {
            return ZoneRefusal::notOuterEdge;
        }
        zones.push_back({static_cast<double>(box.minX), static_cast<double>(box.minY),
                         static_cast<double>(box.maxX), static_cast<double>(box.maxY),
                         static_cast<Side>(side)});
    }
    out = std::move(zones);
    return ZoneRefusal::none;
}

bool zonesFit(std::span<const Zone> zones, std::span<const OutputFrame> outputs) {
    for (const Zone& zone : zones) {
        if (!alongOuterEdge(boxOf(zone), zone.side, outputs)) {
            return false;
        }
    }
    return true;
}

int outputAt(std::span<const OutputFrame> outputs, double x, double y) {
    // Where frames overlap, as with mirrored outputs, the first in the list wins.
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const Box box = boxOf(outputs[i]);
        if (double(box.minX) <= x && x < double(box.maxX) && double(box.minY) <= y &&
            y < double(box.maxY)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace quillmere::kwin
