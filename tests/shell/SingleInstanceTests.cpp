/*
 * Checks the claim one process holds on a display and the local socket on which later processes
 * reach it. The holder claims, sets its handler and then listens; a later instance on the same
 * display and directory fails to claim, and sends its command instead. Sending blocks the caller
 * while the holder answers from its event loop, so where an answer is expected it runs on another
 * thread and a QTRY macro keeps the loop going here. Temporary directories keep the tests apart
 * from a running application.
 */
#include "ShellTestSupport.h"
#include "SingleInstance.h"

#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <future>
#include <vector>

namespace quillmere::test {

class SingleInstanceTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void displayKeys_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("key");
        // The screen number after the colon is cut off, then characters unfit for a file name
        // become underscores: ":0.1" loses ".1" and turns into "_0". In "../x:1" the dots and the
        // slash are replaced as well, so a display name cannot lead out of the directory.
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
        int reopened = 0;
        first.setHandler([&reopened](const RemoteCommand& command) {
            // Adds 1 for a reopen command and 0 for another kind, so a hand-over sent as something
            // else would leave the count at 0.
            reopened += command.kind == RemoteCommand::Kind::reopen;
            return RemoteReply{};
        });
        first.listen();
        SingleInstance second(":7", dir.path());
        QVERIFY(second.isClaimed());
        QVERIFY(!second.claim());
        SingleInstance otherDisplay(":8", dir.path());
        // Asking does not claim: the display is still free for the claim on the next line.
        QVERIFY(!otherDisplay.isClaimed());
        QVERIFY(otherDisplay.claim());

        // The later process blocks while it asks; the first answers from its event loop.
        auto answered = std::async(std::launch::async, [&second] { return second.handOver(); });
        // The loop has to run here before get() is called; waiting on the future first would leave
        // the holder unable to answer.
        QTRY_COMPARE(reopened, 1);
        QVERIFY(answered.get());
    }

    // A command and its answer, and a request the instance does not know.
    void commandsAreAnswered() {
        QTemporaryDir dir;
        SingleInstance first(":7", dir.path());
        QVERIFY(first.claim());
        std::vector<RemoteCommand> heard;
        first.setHandler([&heard](const RemoteCommand& command) {
            heard.push_back(command);
            // The answer depends on the command, so a reply that belongs to the other request
            // would be noticed.
            return command.display == "Nowhere" ? RemoteReply{2, "no display 'Nowhere'\n"}
                                                : RemoteReply{0, "{\"running\":true}\n"};
        });
        // Nobody is reached before the instance listens.
        SingleInstance later(":7", dir.path());
        RemoteCommand status;
        status.kind = RemoteCommand::Kind::status;
        status.json = true;
        // The claim alone opens no socket. The short limit keeps this failing attempt from holding
        // up the test.
        QVERIFY(!later.send(status, 200));
        first.listen();
        auto answer =
            std::async(std::launch::async, [&later, &status] { return later.send(status); });
        // A wait of zero just asks whether the answer is there, so the macro can go on running the
        // event loop between its tries.
        QTRY_VERIFY(answer.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready);
        QCOMPARE(answer.get(), std::optional(RemoteReply{0, "{\"running\":true}\n"}));
        RemoteCommand pin;
        pin.kind = RemoteCommand::Kind::pin;
        pin.display = "Nowhere";
        answer = std::async(std::launch::async, [&later, &pin] { return later.send(pin); });
        QTRY_VERIFY(answer.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready);
        QCOMPARE(answer.get(), std::optional(RemoteReply{2, "no display 'Nowhere'\n"}));
        QCOMPARE(heard.size(), std::size_t(2));

        // A request of another kind is refused without reaching the handler.
        QLocalSocket socket;
        // A plain socket is used because send() takes a RemoteCommand and cannot form a request of
        // an unknown kind.
        socket.connectToServer(first.socketPath());
        QVERIFY(socket.waitForConnected(1000));
        socket.write("format c:\n");
        // The holder closes the connection after its answer. What it wrote is still readable then:
        // the exit status on a line of its own, followed by the text.
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QVERIFY(socket.readAll().startsWith("2\n"));
        QCOMPARE(heard.size(), std::size_t(2));
    }

    // A line that never ends is cut off at its bound, not gathered without end.
    void anEndlessLineIsDropped() {
        QTemporaryDir dir;
        SingleInstance first(":7", dir.path());
        QVERIFY(first.claim());
        int heard = 0;
        first.setHandler([&heard](const RemoteCommand&) {
            ++heard;
            return RemoteReply{};
        });
        first.listen();
        QLocalSocket socket;
        socket.connectToServer(first.socketPath());
        QVERIFY(socket.waitForConnected(1000));
        // Twice the bound and no newline: the connection has to be dropped while the line is still
        // unfinished, and no part of it may reach the handler.
        socket.write(QByteArray(qsizetype(maxRemoteRequestLength) * 2, 'x'));
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(heard, 0);
    }

    void nobodyToHandOverTo() {
        QTemporaryDir dir;
        SingleInstance lone(":9", dir.path());
        // No instance holds this display, so the hand-over reports failure and the caller learns
        // that it is alone.
        QVERIFY(!lone.handOver(200));
    }
};

namespace {
// Puts the class on the list of tests while statics are initialised.
const bool registered = registerTest<SingleInstanceTests>();
}

} // namespace quillmere::test

#include "SingleInstanceTests.moc"
