// What another program on the session bus can try against Quillmere's
// extension, one row each: the shell must stay responsive, keep nothing of a
// program that has gone, never shut the pointer in, and say nothing of it.
// The foreign programs are connections of this test's own.

#include "GuardedShellSession.h"
#include "ShellFixture.h"
#include "platform/gnome/ShellStatusItem.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <memory>
#include <vector>

namespace quillmere::testing {
namespace {

using desktop::BarrierLine;

const QString accessDenied = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
const QString invalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");

QString errorOf(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() : QString();
}

QDBusMessage shellCall(const char* method, const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(gnome::shellService), QString::fromLatin1(gnome::shellPath),
        QString::fromLatin1(gnome::shellInterface), QString::fromLatin1(method));
    call.setArguments(arguments);
    return call;
}

QDBusMessage setBarriersCall(const QList<BarrierLine>& lines,
                             const QList<gnome::ShellArea>& watches = {}) {
    return shellCall("SetBarriers", {QVariant::fromValue(gnome::flatLines(lines)),
                                     QVariant::fromValue(gnome::flatAreas(watches))});
}

// How often GJS complained of being called back while it collected garbage.
qsizetype sweepComplaints() {
    QFile log(qEnvironmentVariable("GNOME_SHELL_TEST_LOG"));
    if (!log.open(QIODevice::ReadOnly)) {
        return -1;
    }
    return log.readAll().count("during the sweeping phase of GC");
}

// A short line above the bottom zone, one of forty spread along both monitors.
constexpr int markers = 40;
int markerX(int i) {
    return 48 + (i % markers) * 94;
}
BarrierLine marker(int i) {
    return {markerX(i), bottomLine, markerX(i) + 40, bottomLine, blocksDown};
}

class AbuseTest;

struct Abuse {
    const char* name;
    void (*run)(AbuseTest& test);
};

class AbuseTest : public ShellFixture, public ::testing::WithParamInterface<Abuse> {
public:
    using ShellFixture::pushDownAt;

    // The extension holds nothing of programs that have gone: every marker
    // can be pushed through.
    static void everyMarkerIsGone() {
        for (int i = 0; i < markers; ++i) {
            EXPECT_EQ(pushDownAt(markerX(i) + 20), bottomRow) << "a line is left at " << markerX(i);
        }
    }
};

TEST_P(AbuseTest, Run) {
    GetParam().run(*this);
}

// Many programs come and go, each sending its lines without waiting.
void aChurnOfConnectionsLeavesNoLine(AbuseTest&) {
    const qsizetype complaints = sweepComplaints();
    // In bursts, as programs starting together would come.
    for (int burst = 0; burst < 20; ++burst) {
        QStringList names;
        for (int i = burst * 100; i < (burst + 1) * 100; ++i) {
            names.push_back(QStringLiteral("churn %1").arg(i));
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, names.back())
                .send(setBarriersCall({marker(i)}));
        }
        for (const QString& name : names) {
            QDBusConnection::disconnectFromBus(name);
        }
    }
    spinFor(1);
    AbuseTest::everyMarkerIsGone();
    EXPECT_EQ(sweepComplaints(), complaints) << "GJS blocked callbacks while collecting garbage";
}

// Refused by its length before the shell reads it, and its flat arrays cost
// the bus library little to parse: meanwhile another program is still
// answered. The bound only catches a stall, loose enough for a loaded
// machine; the shell's goal of 50 ms is read from the printed figure. The
// request comes from a process of its own, so that its sending holds up none
// of this one's calls.
void aHugeRequestStallsNothing(AbuseTest&) {
    QProcess sender;
    sender.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--send-huge-request")});
    ASSERT_TRUE(sender.waitForStarted());
    ASSERT_TRUE(spinUntil([&] { return sender.readAllStandardOutput().contains("sending"); }));
    ShellClient other(QStringLiteral("other"));
    qint64 slowest = 0;
    QElapsedTimer window;
    window.start();
    while (window.elapsed() < 1000) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(other.call(QStringLiteral("GetVersion")).type(), QDBusMessage::ReplyMessage);
        slowest = std::max(slowest, timer.elapsed());
        spinFor(0.01);
    }
    std::printf("a 100,000-line request: GetVersion answered within %lld ms\n",
                static_cast<long long>(slowest));
    EXPECT_LT(slowest, 250);
    sender.waitForFinished(60000);
    ASSERT_EQ(sender.state(), QProcess::NotRunning);
    EXPECT_EQ(sender.readAllStandardOutput().trimmed().toStdString(),
              "org.freedesktop.DBus.Error.LimitsExceeded");
}

// Pipelined calls from one program: every one is answered, in order.
void aFloodIsAnsweredInOrder(AbuseTest&) {
    ShellClient flood(QStringLiteral("flood"));
    ShellClient other(QStringLiteral("other"));
    QDBusConnection connection(QStringLiteral("flood"));
    constexpr int calls = 5000;
    std::vector<int> answered;
    int errors = 0;
    QList<BarrierLine> lines;
    for (int i = 0; i < 64; ++i) {
        lines.push_back(marker(i));
    }
    for (int i = 0; i < calls; ++i) {
        auto* watcher =
            new QDBusPendingCallWatcher(connection.asyncCall(setBarriersCall(
                                            i % 2 == 0 ? lines : QList<BarrierLine>{marker(i)})),
                                        &flood);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                         [&answered, &errors, i](QDBusPendingCallWatcher* finished) {
                             answered.push_back(i);
                             if (finished->isError() && errors++ == 0) {
                                 std::printf("the first error: %s\n",
                                             qPrintable(finished->error().name()));
                             }
                             finished->deleteLater();
                         });
    }
    qint64 slowest = 0;
    spinUntil(
        [&] {
            QElapsedTimer timer;
            timer.start();
            other.call(QStringLiteral("GetVersion"));
            slowest = std::max(slowest, timer.elapsed());
            return answered.size() == calls;
        },
        30);
    std::printf("a flood of %d calls: %zu answered, %d errors; GetVersion within %lld ms\n", calls,
                answered.size(), errors, static_cast<long long>(slowest));
    ASSERT_EQ(answered.size(), std::size_t(calls));
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(std::ranges::is_sorted(answered));
}

// Five hundred connections of one program: only the first gets lines.
void manyConnectionsGetOneHolder(AbuseTest&) {
    std::vector<std::unique_ptr<ShellClient>> clients;
    int accepted = 0;
    int denied = 0;
    for (int i = 0; i < 500; ++i) {
        clients.push_back(std::make_unique<ShellClient>(QStringLiteral("many %1").arg(i)));
        const QString error = errorOf(clients.back()->setBarriers({marker(i)}));
        accepted += error.isEmpty() ? 1 : 0;
        denied += error == accessDenied ? 1 : 0;
    }
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(denied, 499);
    clients.clear();
    EXPECT_TRUE(spinUntil([] { return AbuseTest::pushDownAt(markerX(0) + 20) == bottomRow; }, 2));
}

// Lines that close a box over the Activities corner, and a fence below the
// top bar: refused, and the pointer leaves the corner.
void noCageAndNoFence(AbuseTest&) {
    ShellClient cage(QStringLiteral("cage"));
    EXPECT_EQ(errorOf(cage.setBarriers({{32, 0, 32, 32, 0}, {0, 32, 32, 32, 0}})), invalidArgs);
    EXPECT_EQ(errorOf(cage.setBarriers({{0, 32, 1920, 32, 0}, {1920, 32, 3839, 32, 0}})),
              invalidArgs);
    EXPECT_EQ(errorOf(cage.setBarriers({{32, 0, 32, 31, desktop::barrierPositiveY},
                                        {0, 31, 31, 31, desktop::barrierNegativeY}})),
              invalidArgs);
    ShellDriver::moveTo(10, 10);
    spinFor(0.03);
    ShellDriver::moveBy(100, 100);
    spinFor(0.05);
    const ShellPointer pointer = ShellDriver::pointer();
    EXPECT_GT(pointer.x, 32);
    EXPECT_GT(pointer.y, 32);
}

// Another program took the top-bar button first; when it goes, the app's
// own button comes.
void theItemSquatterGoes(AbuseTest&) {
    auto squatter = std::make_unique<ShellClient>(QStringLiteral("item squatter"));
    ASSERT_EQ(errorOf(squatter->call(QStringLiteral("ShowStatusItem"), {true})), QString());
    GuardedShellSession app;
    ASSERT_TRUE(app.session);
    gnome::ShellStatusItem item(app.session->shell(), QDBusConnection::sessionBus());
    item.setGuarding(false);
    spinFor(0.2);
    ASSERT_EQ(ShellDriver::statusItem()->iconName, QStringLiteral("quillmere-locked-symbolic"))
        << "the squatter's";
    squatter.reset();
    EXPECT_TRUE(spinUntil(
        [] {
            const auto shown = ShellDriver::statusItem();
            return shown && shown->iconName == QStringLiteral("quillmere-unlocked-symbolic");
        },
        1))
        << "the app's button did not come";
}

void getPointerIsGone(AbuseTest&) {
    ShellClient spy(QStringLiteral("spy"));
    EXPECT_EQ(errorOf(spy.call(QStringLiteral("GetPointer"))),
              QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
}

// One move per report of the pointer in the area, out of its inner edge or
// within it, never a walk along the screen.
void movesCannotWalkThePointer(AbuseTest&) {
    ShellClient walker(QStringLiteral("walker"));
    ASSERT_EQ(errorOf(walker.setBarriers({}, {{secondMonitorX, 1068, 1920, 12}})), QString());
    ShellDriver::moveTo(2000, 1075);
    ASSERT_TRUE(spinUntil([&] {
        return !walker.received.empty() && walker.received.back().name == "PointerInside";
    }));
    EXPECT_EQ(errorOf(walker.call(QStringLiteral("MovePointer"), {2000.0, 1011.0})), invalidArgs)
        << "out of the band";
    int refused = 0;
    for (int i = 1; i < 60; ++i) {
        refused += errorOf(walker.call(QStringLiteral("MovePointer"), {2000.0 + 64 * i, 1075.0})) ==
                           accessDenied
                       ? 1
                       : 0;
        spinFor(0.005);
    }
    EXPECT_EQ(refused, 58);
    EXPECT_EQ(ShellDriver::pointer().x, 2064);
}

void aLineLeftOfTheScreenIsRefused(AbuseTest&) {
    ShellClient client(QStringLiteral("minus one"));
    EXPECT_EQ(errorOf(client.setBarriers({{-1, bottomLine, 1919, bottomLine, blocksDown}})),
              invalidArgs);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AbuseTest,
    ::testing::Values(Abuse{"aChurnOfConnectionsLeavesNoLine", aChurnOfConnectionsLeavesNoLine},
                      Abuse{"aHugeRequestStallsNothing", aHugeRequestStallsNothing},
                      Abuse{"aFloodIsAnsweredInOrder", aFloodIsAnsweredInOrder},
                      Abuse{"manyConnectionsGetOneHolder", manyConnectionsGetOneHolder},
                      Abuse{"noCageAndNoFence", noCageAndNoFence},
                      Abuse{"theItemSquatterGoes", theItemSquatterGoes},
                      Abuse{"getPointerIsGone", getPointerIsGone},
                      Abuse{"movesCannotWalkThePointer", movesCannotWalkThePointer},
                      Abuse{"aLineLeftOfTheScreenIsRefused", aLineLeftOfTheScreenIsRefused}),
    CaseName{});

} // namespace

// The other side of the huge request: a program of its own that sends it and
// says what came back.
int sendHugeRequest() {
    const QString name = QStringLiteral("huge");
    QDBusConnection connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    gnome::registerShellTypes();
    const QDBusMessage call = setBarriersCall(QList<BarrierLine>(100000, marker(0)));
    std::puts("sending");
    std::fflush(stdout);
    std::puts(qPrintable(connection.call(call, QDBus::Block, 60000).errorName()));
    return 0;
}

} // namespace quillmere::testing
