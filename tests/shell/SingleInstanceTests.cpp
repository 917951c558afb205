/*
 * Checks how SingleInstance limits a program to one running copy per display. The claim tests put
 * every instance in one temporary directory, so only the display string tells them apart. A losing
 * instance calls handOver, which the winner reports as reopenRequested once its event loop runs.
 */
#include "ShellTestSupport.h"
#include "SingleInstance.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <future>

namespace quillmere::test {

class SingleInstanceTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void displayKeys_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("key");
        QTest::newRow("local") << ":0"
                               << "_0";
        QTest::newRow("screen number names the same server") << ":0.1"
                                                             << "_0";
        // The host stays in the key, the colon becomes an underscore and the ".0" screen suffix
        // goes: "localhost:10.0" gives "localhost_10".
        QTest::newRow("remote") << "localhost:10.0"
                                << "localhost_10";
        QTest::newRow("no display") << ""
                                    << "none";
        // Both dots and the slash each become an underscore, so the key cannot climb out of a
        // directory.
        QTest::newRow("path characters") << "../x:1"
                                         << "___x_1";
    }
    void displayKeys() {
        QFETCH(QString, display);
        QFETCH(QString, key);
        QCOMPARE(SingleInstance::displayKey(display), key);
    }

    void oneInstancePerDisplayAndALaterOneHandsOver() {
        QTemporaryDir dir;
        SingleInstance first(":7", dir.path());
        QVERIFY(first.claim());
        SingleInstance second(":7", dir.path());
        QVERIFY(!second.claim());
        SingleInstance otherDisplay(":8", dir.path());
        QVERIFY(otherDisplay.claim());

        QSignalSpy reopen(&first, &SingleInstance::reopenRequested);
        // The later process blocks while it asks; the first answers from its event loop.
        auto answered = std::async(std::launch::async, [&second] { return second.handOver(); });
        QTRY_COMPARE(reopen.count(), 1);
        // Waiting for the future before the spy saw the signal would block the very event loop
        // that has to answer.
        QVERIFY(answered.get());
    }

    void nobodyToHandOverTo() {
        QTemporaryDir dir;
        SingleInstance lone(":9", dir.path());
        QVERIFY(!lone.handOver(200));
    }
};

namespace {
// Runs during static initialization, so the suite is registered before main walks the list.
const bool registered = registerTest<SingleInstanceTests>();
}

} // namespace quillmere::test

#include "SingleInstanceTests.moc"
