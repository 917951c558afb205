/*
 * Runs tasks on the Qt event loop by means of timers. One-shot tasks are bound to context_, and
 * deleting it with the queue drops those still waiting. Repeating ticks do not depend on it: each
 * belongs to the handle that startRepeating returns, and stops when that is cancelled or
 * destroyed.
 */
#include "QtMainQueue.h"

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

namespace quillmere {

namespace {

std::chrono::milliseconds toMilliseconds(double seconds) {
    // The negated test sends NaN to 0 together with zero and negative delays.
    if (!(seconds > 0)) {
        return std::chrono::milliseconds(0);
    }
    // Rounding up keeps a delay from being cut short: 0.0012 s becomes 2 ms. The cap applies
    // before the cast, so a huge or infinite delay still fits.
    return std::chrono::milliseconds(
        static_cast<long long>(std::min(std::ceil(seconds * 1000), static_cast<double>(INT_MAX))));
}

class QtRepeatingTimer final : public platform::RepeatingTimer {
public:
    QtRepeatingTimer(std::chrono::milliseconds interval, platform::Task tick) : timer_(new QTimer) {
        timer_->setTimerType(Qt::CoarseTimer);
        // An interval of 0 would fire on each pass of the event loop.
        timer_->setInterval(std::max(interval, std::chrono::milliseconds(1)));
        QObject::connect(timer_, &QTimer::timeout, timer_, std::move(tick));
        timer_->start();
    }
    ~QtRepeatingTimer() override {
        cancel();
        // The handle may be dropped from inside its own tick.
        timer_->deleteLater();
    }
    void cancel() override {
        timer_->stop();
        // Disconnecting also lets go of the stored tick and what it captured.
        QObject::disconnect(timer_, nullptr, nullptr, nullptr);
    }

private:
    QTimer* timer_;
};

} // namespace

QtMainQueue::QtMainQueue() : context_(std::make_unique<QObject>()) {
    clock_.start();
    // The start time has whole milliseconds, but now() adds elapsed nanoseconds to it, so
    // differences between two calls keep the finer resolution.
    origin_ = static_cast<double>(clock_.msecsSinceReference()) / 1000.0;
}

QtMainQueue::~QtMainQueue() = default;

void QtMainQueue::submit(platform::Task task) {
    // A zero delay still goes through the event loop, so the task does not run inside submit.
    QTimer::singleShot(0, context_.get(), std::move(task));
}

void QtMainQueue::submitAfter(double seconds, platform::Task task) {
    // Precise, so that tasks due at the same moment keep their order.
    QTimer::singleShot(toMilliseconds(seconds), Qt::PreciseTimer, context_.get(), std::move(task));
}

std::unique_ptr<platform::RepeatingTimer> QtMainQueue::startRepeating(double intervalSeconds,
                                                                      platform::Task tick) {
    return std::make_unique<QtRepeatingTimer>(toMilliseconds(intervalSeconds), std::move(tick));
}

double QtMainQueue::now() const {
    return origin_ + static_cast<double>(clock_.nsecsElapsed()) / 1e9;
}

} // namespace quillmere
