// What the KWin plugin's filter costs each pointer motion: the guard over
// eight outputs in a row, a bottom zone on each and a left and a right one at
// the ends, as Quillmere sets them to prevent every panel's pop-up.

#include "MotionGuard.h"
#include "ZoneLayout.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace quillmere::kwin {
namespace {

constexpr int outputs = 8;

MotionGuard eightOutputs() {
    std::vector<OutputFrame> frames;
    std::vector<std::int32_t> request;
    for (int i = 0; i < outputs; ++i) {
        frames.push_back({1920 * i, 0, 1920, 1080});
        request.insert(request.end(), {1920 * i, 1068, 1920, 12, 2});
    }
    request.insert(request.end(), {0, 0, 12, 1080, 3, 1920 * outputs - 12, 0, 12, 1080, 4});
    std::vector<Zone> zones;
    if (readZones(request, frames, zones) != ZoneRefusal::none) {
        std::abort();
    }
    MotionGuard guard;
    guard.setZones(zones);
    return guard;
}

// The usual motion: somewhere on a screen, in no zone. Every zone is tested.
void BM_KWinGuardMotionOutsideZones(benchmark::State& state) {
    MotionGuard guard = eightOutputs();
    double x = 100;
    for (auto _ : state) {
        x = x > 15000 ? 100 : x + 7;
        Verdict v = guard.motion(x, 540, 0);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_KWinGuardMotionOutsideZones);

// A push held against the last output's bottom edge: the motion into the
// zone, and the warp's own motion back out.
void BM_KWinGuardHeldPush(benchmark::State& state) {
    MotionGuard guard = eightOutputs();
    for (auto _ : state) {
        Verdict in = guard.motion(1920.0 * (outputs - 1) + 900, 1075, 0);
        benchmark::DoNotOptimize(in);
        Verdict back = guard.motion(in.x, in.y, 0);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_KWinGuardHeldPush);

} // namespace
} // namespace quillmere::kwin
