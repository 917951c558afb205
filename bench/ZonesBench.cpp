// Zone computation for arrangements of many displays.

#include "engine/QuillmereGeometry.h"

#include <benchmark/benchmark.h>
#include <set>
#include <vector>

namespace quillmere {
namespace {

// Rows of four displays of mixed sizes, each row resting on the one above
// with an offset, so that Dock edges are partly covered, fully covered and free.
std::vector<Rect> arrangement(int count) {
    // Sizes rotate by one place per row through k: row 0 starts with 1920x1080, row 1 with
    // 2560x1440, so displays of different widths meet across the row boundary.
    std::vector<Rect> frames;
    const double widths[] = {1920, 2560, 1440, 3840};
    const double heights[] = {1080, 1440, 900, 2160};
    double y = 0;
    // Both loops test count, so the last row may stop short: a count of 2 gives only {0, 0, 1920,
    // 1080} and {1920, 0, 2560, 1440}.
    for (int row = 0; frames.size() < static_cast<std::size_t>(count); ++row) {
        double x = row % 2 == 0 ? 0 : 640;
        double rowHeight = 0;
        for (int col = 0; col < 4 && frames.size() < static_cast<std::size_t>(count); ++col) {
            const int k = (row + col) % 4;
            frames.push_back({x, y, widths[k], heights[k]});
            x += widths[k];
            rowHeight = std::max(rowHeight, heights[k]);
        }
        // The tallest display sets the step, so rows do not overlap. After a full row 0 the next
        // starts at y 2160, leaving open space beneath the 1080 high display.
        y += rowHeight;
    }
    return frames;
}

void BM_CalculateTriggerZonesAllBlocked(benchmark::State& state) {
    const std::vector<Rect> frames = arrangement(static_cast<int>(state.range(0)));
    // Built before the timed loop, so that filling the set is not measured.
    std::set<int> every;
    for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
        every.insert(i);
    }
    std::size_t zones = 0;
    for (auto _ : state) {
        const auto result =
            QuillmereGeometry::calculateTriggerZones(frames, every, DockPosition::bottom);
        zones = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["zones"] = static_cast<double>(zones);
}

void BM_CalculateTriggerZonesPinned(benchmark::State& state) {
    const std::vector<Rect> frames = arrangement(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The plain index selects the overload for one pinned display, here the first.
        const auto result =
            QuillmereGeometry::calculateTriggerZones(frames, 0, DockPosition::bottom);
        benchmark::DoNotOptimize(result.data());
    }
}

BENCHMARK(BM_CalculateTriggerZonesAllBlocked)->Arg(2)->Arg(8)->Arg(32)->Arg(128);
BENCHMARK(BM_CalculateTriggerZonesPinned)->Arg(2)->Arg(8)->Arg(32)->Arg(128);

} // namespace
} // namespace quillmere
