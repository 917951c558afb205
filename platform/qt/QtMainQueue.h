#pragma once

#include "platform/MainQueue.h"

#include <QElapsedTimer>
#include <QObject>
#include <memory>

namespace quillmere {

// The main queue on the Qt event loop of the thread that creates it. Tasks
// still pending when the queue is destroyed never run.
class QtMainQueue final : public platform::MainQueue {
public:
    QtMainQueue();
    ~QtMainQueue() override;
    QtMainQueue(const QtMainQueue&) = delete;
    QtMainQueue& operator=(const QtMainQueue&) = delete;

    void submit(platform::Task task) override;
    void submitAfter(double seconds, platform::Task task) override;
    std::unique_ptr<platform::RepeatingTimer> startRepeating(double intervalSeconds,
                                                             platform::Task tick) override;
    // The system's monotonic clock, in seconds.
    double now() const override;

private:
    std::unique_ptr<QObject> context_;
    QElapsedTimer clock_;
    double origin_ = 0;
};

} // namespace quillmere
