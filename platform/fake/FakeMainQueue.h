#pragma once

#include "platform/MainQueue.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quillmere::fake {

// A manual clock and queue: nothing runs until a test advances the time, then
// every task that has come due runs in time order, ties in submission order.
class FakeMainQueue final : public platform::MainQueue {
public:
    void submit(platform::Task task) override;
    void submitAfter(double seconds, platform::Task task) override;
    std::unique_ptr<platform::RepeatingTimer> startRepeating(double intervalSeconds,
                                                             platform::Task tick) override;
    double now() const override { return now_; }

    // Runs everything due up to now + seconds, then sets the clock there.
    void advance(double seconds);
    // Runs what is due now, including tasks those tasks submit for now.
    void runPending() { advance(0); }
    std::size_t pendingCount() const;
    std::size_t activeTimerCount() const;

private:
    struct Entry {
        double due = 0;
        std::uint64_t sequence = 0;
        platform::Task task;
        double interval = 0; // > 0 for repeating timers
        std::shared_ptr<bool> cancelled;
    };
    void schedule(Entry entry);

    double now_ = 1000.0; // not 0, so "never happened" timestamps of 0 stay distinguishable
    std::uint64_t nextSequence_ = 0;
    std::vector<Entry> entries_;
};

} // namespace quillmere::fake
