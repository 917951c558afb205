/*
 * Keeps tasks in an unsorted vector and runs the due ones on the thread that calls runDue,
 * earliest due time first and equal times in order of submission. A timer and its queued entry
 * share one flag: cancelling only sets it, and the entry is dropped when its time comes.
 */
#include "TestMainQueue.h"

#include <algorithm>
#include <chrono>
#include <tuple>

namespace quillmere::testing {
namespace {

class Timer final : public platform::RepeatingTimer {
public:
    explicit Timer(std::shared_ptr<bool> cancelled) : cancelled_(std::move(cancelled)) {}
    // Dropping the handle stops the timer, so the caller must keep what startRepeating returns.
    ~Timer() override { cancel(); }
    void cancel() override { *cancelled_ = true; }

private:
    std::shared_ptr<bool> cancelled_;
};

} // namespace

double TestMainQueue::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::unique_ptr<platform::RepeatingTimer> TestMainQueue::startRepeating(double intervalSeconds,
                                                                        platform::Task tick) {
    auto cancelled = std::make_shared<bool>(false);
    schedule(now() + intervalSeconds, intervalSeconds, std::move(tick), cancelled);
    return std::make_unique<Timer>(std::move(cancelled));
}

void TestMainQueue::schedule(double due, double interval, platform::Task task,
                             std::shared_ptr<bool> cancelled) {
    entries_.push_back({due, nextSequence_++, std::move(task), interval, std::move(cancelled)});
}

bool TestMainQueue::runDue() {
    bool ran = false;
    while (true) {
        // Read afresh on each pass, so tasks that come due while others run are still run in this
        // call.
        const double current = now();
        auto next = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->due <= current &&
                (next == entries_.end() ||
                 std::tie(it->due, it->sequence) < std::tie(next->due, next->sequence))) {
                next = it;
            }
        }
        if (next == entries_.end()) {
            return ran;
        }
        // Taken out before it runs: the task may submit others, and a growing vector would
        // invalidate the iterator.
        Entry entry = std::move(*next);
        entries_.erase(next);
        if (entry.cancelled && *entry.cancelled) {
            continue;
        }
        ran = true;
        if (entry.interval > 0) {
            // Counted from the due time, so lateness does not add up: due at 10.0 with interval
            // 0.5 and run at 10.2, it is next due at 10.5. Queued before the tick runs, yet a tick
            // that cancels its own timer still stops it through the shared flag.
            schedule(entry.due + entry.interval, entry.interval, entry.task, entry.cancelled);
        }
        entry.task();
    }
}

std::optional<double> TestMainQueue::secondsUntilNext() const {
    std::optional<double> soonest;
    for (const auto& entry : entries_) {
        // Cancelled entries wait in the vector until due, and must not wake the loop.
        if (!entry.cancelled || !*entry.cancelled) {
            soonest = std::min(soonest.value_or(entry.due), entry.due);
        }
    }
    if (!soonest) {
        return std::nullopt;
    }
    return std::max(0.0, *soonest - now());
}

} // namespace quillmere::testing
