/*
 * Plays a queue and clock by hand: submitting only stores an entry with its due time, and advance
 * picks the earliest entry, moves the clock to it and runs its task. A repeating timer and its
 * handle share one cancelled flag, which advance checks before each pick.
 */
#include "FakeMainQueue.h"

#include <algorithm>
#include <utility>

namespace quillmere::fake {

namespace {

class FakeTimer final : public platform::RepeatingTimer {
public:
    explicit FakeTimer(std::shared_ptr<bool> cancelled) : cancelled_(std::move(cancelled)) {}
    ~FakeTimer() override { cancel(); }
    void cancel() override { *cancelled_ = true; }

private:
    std::shared_ptr<bool> cancelled_;
};

} // namespace

void FakeMainQueue::schedule(Entry entry) {
    // Settles ties between equal due times; the callers' 0 is only a placeholder.
    entry.sequence = nextSequence_++;
    entries_.push_back(std::move(entry));
}

void FakeMainQueue::submit(platform::Task task) {
    schedule({now_, 0, std::move(task), 0, nullptr});
}

void FakeMainQueue::submitAfter(double seconds, platform::Task task) {
    schedule({now_ + std::max(0.0, seconds), 0, std::move(task), 0, nullptr});
}

std::unique_ptr<platform::RepeatingTimer> FakeMainQueue::startRepeating(double intervalSeconds,
                                                                        platform::Task tick) {
    auto cancelled = std::make_shared<bool>(false);
    schedule({now_ + intervalSeconds, 0, std::move(tick), intervalSeconds, cancelled});
    return std::make_unique<FakeTimer>(cancelled);
}

void FakeMainQueue::advance(double seconds) {
    const double target = now_ + std::max(0.0, seconds);
    for (;;) {
        std::erase_if(entries_, [](const Entry& e) { return e.cancelled && *e.cancelled; });
        auto next =
            std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
                return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
            });
        if (next == entries_.end() || next->due > target) {
            break;
        }
        // Taken out before it runs, because the task may submit and so reallocate entries_, which
        // would leave next dangling.
        Entry entry = std::move(*next);
        entries_.erase(next);
        now_ = std::max(now_, entry.due);
        // The next tick is queued before this one runs and shares its flag, so a tick that cancels
        // its own timer also drops the one waiting. With an interval of 0.5 started at 1000,
        // advance(1.2) ticks at 1000.5 and 1001, leaves 1001.5 waiting and ends at 1001.2.
        if (entry.interval > 0) {
            Entry again{entry.due + entry.interval, 0, entry.task, entry.interval, entry.cancelled};
            schedule(std::move(again));
        }
        entry.task();
    }
    // A task may have advanced the clock further itself.
    now_ = std::max(now_, target);
}

std::size_t FakeMainQueue::pendingCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const Entry& e) { return e.interval == 0; }));
}

// A cancelled timer stays in entries_ until the next advance, so the flag is checked here too.
std::size_t FakeMainQueue::activeTimerCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(),
                      [](const Entry& e) { return e.interval > 0 && !*e.cancelled; }));
}

} // namespace quillmere::fake
