#pragma once

#include "platform/MainQueue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quillmere::testing {

// A main queue on the real monotonic clock, run by the test's own loop.
class TestMainQueue final : public platform::MainQueue {
public:
    void submit(platform::Task task) override { schedule(now(), 0, std::move(task)); }
    void submitAfter(double seconds, platform::Task task) override {
        schedule(now() + seconds, 0, std::move(task));
    }
    std::unique_ptr<platform::RepeatingTimer> startRepeating(double intervalSeconds,
                                                             platform::Task tick) override;
    double now() const override;

    // Runs every task that is due, also those they submit for now; whether any ran.
    bool runDue();
    // Seconds until the next task comes due; nothing when none is waiting.
    std::optional<double> secondsUntilNext() const;

private:
    struct Entry {
        double due = 0;
        std::uint64_t sequence = 0;
        platform::Task task;
        double interval = 0;
        std::shared_ptr<bool> cancelled;
    };
    void schedule(double due, double interval, platform::Task task,
                  std::shared_ptr<bool> cancelled = nullptr);

    std::uint64_t nextSequence_ = 0;
    std::vector<Entry> entries_;
};

} // namespace quillmere::testing
