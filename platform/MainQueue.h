#pragma once

#include <functional>
#include <memory>

namespace quillmere::platform {

using Task = std::function<void()>;

// Destroying the handle cancels the timer.
class RepeatingTimer {
public:
    virtual ~RepeatingTimer() = default;
    virtual void cancel() = 0;
};

// The main thread's queue and its monotonic clock. Tasks run later, on the
// main thread, in submission order (delayed ones when their time has come).
class MainQueue {
public:
    virtual ~MainQueue() = default;
    virtual void submit(Task task) = 0;
    virtual void submitAfter(double seconds, Task task) = 0;
    virtual std::unique_ptr<RepeatingTimer> startRepeating(double intervalSeconds, Task tick) = 0;
    // Seconds; never goes backwards.
    virtual double now() const = 0;
};

} // namespace quillmere::platform
