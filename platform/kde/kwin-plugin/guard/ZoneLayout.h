#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quillmere::kwin {

// An output's frame in KWin's logical pixels.
struct OutputFrame {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const OutputFrame&, const OutputFrame&) = default;
};

// The side of its output a zone lies along, as the contract numbers it.
enum class Side : std::uint8_t { top = 1, bottom = 2, left = 3, right = 4 };

// A zone, half-open: [minX, maxX) x [minY, maxY).
struct Zone {
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
    Side side = Side::bottom;

    bool contains(double x, double y) const {
        return minX <= x && x < maxX && minY <= y && y < maxY;
    }
    friend bool operator==(const Zone&, const Zone&) = default;
};

enum class ZoneRefusal : std::uint8_t {
    none,
    tooLong,      // more integers than the limit: refused by length alone
    malformed,    // not whole records, an unknown side, an empty zone
    notOuterEdge, // not against an outer edge of the layout, or too deep
};

// Reads a SetZones request against the outputs. Its length is checked before
// any record is read; on a refusal out is left as it was.
ZoneRefusal readZones(std::span<const std::int32_t> request, std::span<const OutputFrame> outputs,
                      std::vector<Zone>& out);

// Whether every zone still lies along an outer edge of these outputs.
bool zonesFit(std::span<const Zone> zones, std::span<const OutputFrame> outputs);

// The index of the output whose frame holds the point (half-open, as zones
// are), -1 for none.
int outputAt(std::span<const OutputFrame> outputs, double x, double y);

} // namespace quillmere::kwin
