// The event filter on the path of every pointer movement, against a baseline
// that does only the half-open containment scan over the same zones.
//
// Blocked events advance the clock by a 120 Hz pointer's interval per event:
// 240 blocked events fall in the two-second window, above the runaway limit of
// 180, so the clock also skips ahead after every 150 events, as a person who
// pushes against the edge in bursts would. The shutdown is thus never tripped,
// and the bookkeeping (timestamps, and the message once per second of clock
// time, with its task on the queue) is measured as it runs in use.

#include "engine/DockMouseGuard.h"
#include "platform/fake/FakePlatform.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace quillmere {
namespace {

// A main queue whose clock the benchmark sets; tasks are kept and run in batches.
class BenchQueue final : public platform::MainQueue {
public:
    void submit(platform::Task task) override { tasks_.push_back(std::move(task)); }
    void submitAfter(double, platform::Task task) override { tasks_.push_back(std::move(task)); }
    std::unique_ptr<platform::RepeatingTimer> startRepeating(double, platform::Task) override {
        return nullptr;
    }
    double now() const override { return now_; }

    void advance(double seconds) { now_ += seconds; }
    void runTasks() {
        std::vector<platform::Task> due;
        due.swap(tasks_);
        for (auto& task : due) {
            task();
        }
    }

private:
    double now_ = 1000;
    std::vector<platform::Task> tasks_;
};

// A guard in prevent-pop-up mode over a row of displays, one zone each.
struct RunningGuard {
    explicit RunningGuard(int zoneCount) {
        std::vector<platform::ScreenDescription> screens;
        for (int i = 0; i < zoneCount; ++i) {
            screens.push_back(
                fake::makeScreen({1920.0 * i, 0, 1920, 1080}, static_cast<std::uint32_t>(i + 1)));
        }
        fakes.displays.set(screens);
        guard->onEvent = [this](const GuardEvent&) { ++messages; };
        guard->start("", QuillmereModifier::option, true);
        queue.runTasks();
        tap = fakes.taps.liveTap();
    }

    // Inside the last zone, so the scan passes every zone before it.
    platform::PointerEvent blockedEvent() const {
        const Rect& last = guard->cachedTriggerZones().back().rect;
        return {{last.minX() + 100, last.minY() + 6}, {}};
    }
    // Above every zone: the whole list is scanned and nothing matches.
    static platform::PointerEvent passingEvent() { return {{100, 500}, {}}; }

    fake::FakePlatform fakes;
    BenchQueue queue;
    platform::Platform services{queue,          fakes.taps,      fakes.displays,
                                fakes.dock,     fakes.trust,     fakes.opener,
                                fakes.settings, fakes.languages, fakes.loginItem};
    std::shared_ptr<DockMouseGuard> guard = DockMouseGuard::create(services);
    fake::FakeEventTap* tap = nullptr;
    long messages = 0;
};

// Only the scan: the guard's own zone list, the event read afresh each time.
void BM_ContainmentScanBaseline(benchmark::State& state) {
    RunningGuard running(static_cast<int>(state.range(0)));
    const std::vector<TriggerZone>& zones = running.guard->cachedTriggerZones();
    platform::PointerEvent event = RunningGuard::passingEvent();
    for (auto _ : state) {
        benchmark::DoNotOptimize(event);
        const TriggerZone* hit = nullptr;
        for (const TriggerZone& zone : zones) {
            if (zone.rect.contains(event.location)) {
                hit = &zone;
                break;
            }
        }
        benchmark::DoNotOptimize(hit);
        benchmark::ClobberMemory();
    }
}

void BM_FilterPassThrough(benchmark::State& state) {
    RunningGuard running(static_cast<int>(state.range(0)));
    const platform::PointerEvent event = RunningGuard::passingEvent();
    for (auto _ : state) {
        benchmark::DoNotOptimize(running.guard->eventTapCallback(event));
        benchmark::ClobberMemory();
    }
}

// The same, entered as the backend does: through the tap's filter, which
// holds the guard weakly and keeps it alive for the call.
void BM_TapPassThrough(benchmark::State& state) {
    RunningGuard running(static_cast<int>(state.range(0)));
    const platform::PointerEvent event = RunningGuard::passingEvent();
    for (auto _ : state) {
        benchmark::DoNotOptimize(running.tap->deliver(event));
        benchmark::ClobberMemory();
    }
}

constexpr double pointerInterval = 1.0 / 120;
constexpr int burstLength = 150;

template <typename Deliver>
void runBlocked(benchmark::State& state, RunningGuard& running, Deliver deliver) {
    const platform::PointerEvent event = running.blockedEvent();
    int inBurst = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(deliver(event));
        running.queue.advance(pointerInterval);
        if (++inBurst == burstLength) {
            inBurst = 0;
            running.queue.advance(2.5);
            running.queue.runTasks();
        }
    }
    running.queue.runTasks();
    if (!running.guard->isRunning() ||
        running.guard->blockedCount() != static_cast<std::int64_t>(state.iterations())) {
        state.SkipWithError("the runaway-blocking shutdown tripped");
    }
    state.counters["messages"] = static_cast<double>(running.messages);
}

void BM_FilterBlocked(benchmark::State& state) {
    RunningGuard running(static_cast<int>(state.range(0)));
    runBlocked(state, running,
               [&](const platform::PointerEvent& e) { return running.guard->eventTapCallback(e); });
}

void BM_TapBlocked(benchmark::State& state) {
    RunningGuard running(static_cast<int>(state.range(0)));
    runBlocked(state, running,
               [&](const platform::PointerEvent& e) { return running.tap->deliver(e); });
}

BENCHMARK(BM_ContainmentScanBaseline)->Arg(1)->Arg(4)->Arg(16);
BENCHMARK(BM_FilterPassThrough)->Arg(1)->Arg(4)->Arg(16);
BENCHMARK(BM_TapPassThrough)->Arg(1)->Arg(4)->Arg(16);
BENCHMARK(BM_FilterBlocked)->Arg(1)->Arg(4)->Arg(16);
BENCHMARK(BM_TapBlocked)->Arg(1)->Arg(4)->Arg(16);

} // namespace
} // namespace quillmere
