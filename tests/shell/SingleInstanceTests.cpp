#include "LaunchRequestReader.h"
#include "ShellTestSupport.h"
#include "SingleInstance.h"

#include <QLocalSocket>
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
        QTest::newRow("remote") << "localhost:10.0"
                                << "localhost_10";
        QTest::newRow("no display") << ""
                                    << "none";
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
        QVERIFY(answered.get());
    }

    // Found by fuzz/single_instance: the instance kept whatever a program of
    // the user's sent without a line break, without end.
    void aSenderWithoutALineBreakIsHungUpOnAndTheNextLaunchHeard() {
        QTemporaryDir dir;
        SingleInstance first(":6", dir.path());
        QVERIFY(first.claim());
        QSignalSpy reopen(&first, &SingleInstance::reopenRequested);
        QLocalSocket flood;
        flood.connectToServer(first.socketPath());
        QVERIFY(flood.waitForConnected(2000));
        flood.write(QByteArray(100'000, 'x'));
        QTRY_COMPARE(flood.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(reopen.count(), 0);

        SingleInstance second(":6", dir.path());
        auto answered = std::async(std::launch::async, [&second] { return second.handOver(); });
        QTRY_COMPARE(reopen.count(), 1);
        QVERIFY(answered.get());
    }

    // What a socket hands over, piece by piece: the request is a line of its own.
    void launchRequests_data() {
        QTest::addColumn<QByteArrayList>("pieces");
        QTest::addColumn<int>("heard");
        const int nothing = int(LaunchRequestReader::Heard::nothing);
        const int reopen = int(LaunchRequestReader::Heard::reopen);
        const int refused = int(LaunchRequestReader::Heard::refused);
        QTest::newRow("the request") << QByteArrayList{"reopen\n"} << reopen;
        QTest::newRow("in pieces") << QByteArrayList{"re", "op", "en", "\n"} << reopen;
        QTest::newRow("after another line") << QByteArrayList{"hello\nreopen\n"} << reopen;
        QTest::newRow("not yet ended") << QByteArrayList{"reopen"} << nothing;
        QTest::newRow("part of a longer line") << QByteArrayList{"xreopen\n"} << nothing;
        QTest::newRow("a line as long as allowed")
            << QByteArrayList{QByteArray(63, 'x') + '\n', "reopen\n"} << reopen;
        QTest::newRow("a line too long, in pieces")
            << QByteArrayList{QByteArray(40, 'x'), QByteArray(40, 'x'), "\nreopen\n"} << refused;
    }
    void launchRequests() {
        QFETCH(QByteArrayList, pieces);
        QFETCH(int, heard);
        LaunchRequestReader reader;
        auto last = LaunchRequestReader::Heard::nothing;
        for (const QByteArray& piece : pieces) {
            last = reader.take(piece);
            if (last != LaunchRequestReader::Heard::nothing) {
                break;
            }
        }
        QCOMPARE(int(last), heard);
    }

    void nobodyToHandOverTo() {
        QTemporaryDir dir;
        SingleInstance lone(":9", dir.path());
        QVERIFY(!lone.handOver(200));
    }
};

namespace {
const bool registered = registerTest<SingleInstanceTests>();
}

} // namespace quillmere::test

#include "SingleInstanceTests.moc"
