/*
 * Checks the main queue's promises against a running Qt event loop: submitted tasks run later and
 * in order, timers stop for good once cancelled or dropped, pending tasks die with their queue,
 * and the clock moves forward. Tasks record what they did in local variables, which the tests read
 * after letting the loop run.
 */
#include "ShellTestSupport.h"
#include "platform/qt/QtMainQueue.h"

#include <QTest>

namespace quillmere::test {

class QtMainQueueTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tasksRunLaterInOrder() {
        QtMainQueue queue;
        std::vector<int> ran;
        // The delayed tasks are submitted first yet expected last, so the order cannot come from
        // submission alone. Task 3 is queued while 1 runs and therefore lands behind 2.
        queue.submitAfter(0.02, [&] { ran.push_back(4); });
        queue.submitAfter(0.02, [&] { ran.push_back(5); });
        queue.submit([&] {
            ran.push_back(1);
            queue.submit([&] { ran.push_back(3); });
        });
        queue.submit([&] { ran.push_back(2); });
        QVERIFY(ran.empty());
        QTRY_COMPARE(ran.size(), std::size_t(5));
        QCOMPARE(ran, (std::vector<int>{1, 2, 3, 4, 5}));
    }

    void aDroppedOrCancelledTimerNeverTicksAgain() {
        QtMainQueue queue;
        int ticks = 0;
        // Lives outside the callback so that the second tick can destroy the timer that is calling
        // it.
        std::unique_ptr<platform::RepeatingTimer> timer;
        timer = queue.startRepeating(0.01, [&] {
            // Dropped from inside its own tick.
            if (++ticks == 2) {
                timer.reset();
            }
        });
        QTRY_COMPARE(ticks, 2);
        int cancelledTicks = 0;
        auto cancelled = queue.startRepeating(0.01, [&] { ++cancelledTicks; });
        cancelled->cancel();
        QTest::qWait(60);
        QCOMPARE(ticks, 2);
        QCOMPARE(cancelledTicks, 0);
    }

    void tasksOfAQueueThatIsGoneDoNotRun() {
        bool ran = false;
        {
            QtMainQueue queue;
            queue.submit([&] { ran = true; });
            queue.submitAfter(0.001, [&] { ran = true; });
        }
        // Waits well past the 1 ms delay, so a task that outlived the queue would have had its
        // chance to run.
        QTest::qWait(30);
        QVERIFY(!ran);
    }

    void theClockNeverGoesBack() {
        QtMainQueue queue;
        const double first = queue.now();
        QTest::qWait(5);
        QVERIFY(queue.now() > first);
        // Far from zero, so "never happened" timestamps of zero stay apart.
        QVERIFY(first > 1.0);
    }
};

namespace {
const bool registered = registerTest<QtMainQueueTests>();
}

} // namespace quillmere::test

#include "QtMainQueueTests.moc"
