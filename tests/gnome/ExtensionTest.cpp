/*
 * Checks the shell extension over D-Bus on a two-monitor shell: ShellClient objects send calls and
 * collect signals, while ShellDriver moves the pointer, presses keys and reads back where the
 * pointer stopped. A client that sets barriers holds them until its connection ends, and others
 * are refused meanwhile, so several tests pair a holder with an outsider. The ids answered by
 * setBarriers and the event id in a Hit are what Release and Pass need. Signals arrive
 * asynchronously and pile up in received, so tests wait with spinUntil and clear the list between
 * rounds. The ending test starts this same program again as a child, where holdBarriers keeps a
 * line until told how to end.
 */
#include "ShellFixture.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QProcess>
#include <algorithm>
#include <csignal>
#include <optional>
#include <string>
#include <utility>

namespace quillmere::testing {
namespace {

using desktop::BarrierLine;
using gnome::ShellArea;

// Spans the second monitor alone, up to its last column 3839: a push at x 2880 meets it, one at x
// 960 does not.
const BarrierLine secondBottom{secondMonitorX, bottomLine, 3839, bottomLine, blocksDown};

// Gives a null string for anything but an error message, so comparing the result with QString()
// asserts that no error came back.
QString errorOf(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() : QString();
}

// An error or an empty reply gives an empty list, so the callers' check for a size of 1 covers
// both the success of the call and the number of barriers made.
QList<unsigned> idsOf(const QDBusMessage& reply) {
    QList<unsigned> ids;
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        // Qt leaves an array of unsigned integers undecoded in the reply, as a QDBusArgument that
        // has to be streamed into a list.
        const QDBusArgument array = reply.arguments()[0].value<QDBusArgument>();
        array >> ids;
    }
    return ids;
}

using ExtensionTest = ShellFixture;

TEST_F(ExtensionTest, ReportsItsProtocolVersion) {
    ShellClient client(QStringLiteral("version"));
    const QDBusMessage reply = client.call(QStringLiteral("GetVersion"));
    ASSERT_EQ(reply.arguments().size(), 2);
    EXPECT_EQ(reply.arguments()[0].toUInt(), gnome::shellProtocolVersion);
}

// One request to be refused: the lines and watches go out in the same call, and error is the D-Bus
// error name due back. Either list may be empty, so that the fault lies in the other.
struct Refusal {
    const char* name;
    QList<BarrierLine> lines;
    QList<ShellArea> watches;
    const char* error;
};

class ExtensionRefusalTest : public ShellFixture, public ::testing::WithParamInterface<Refusal> {};

// The error alone is not enough: pushes on both monitors must still reach the bottom row, which
// would fail if the valid part of a refused request had been put in place.
TEST_P(ExtensionRefusalTest, RefusesAndLeavesNothingBehind) {
    ShellClient client(QStringLiteral("refused"));
    EXPECT_EQ(errorOf(client.setBarriers(GetParam().lines, GetParam().watches)),
              QString::fromLatin1(GetParam().error));
    // The middle columns of the two monitors: 960 on the first, 1920 + 960 = 2880 on the second.
    for (const double x : {960.0, 2880.0}) {
        EXPECT_EQ(pushDownAt(x), bottomRow) << x;
    }
    // Nor may a pointer move come from a refused watch.
    EXPECT_EQ(errorOf(client.call(QStringLiteral("MovePointer"), {2880.0, 1000.0})),
              QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
}

QList<BarrierLine> manyLines(int count) {
    QList<BarrierLine> lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back({secondMonitorX + 20 * i, bottomLine, secondMonitorX + 20 * i + 10,
                         bottomLine, blocksDown});
    }
    return lines;
}

const char* invalid = "org.freedesktop.DBus.Error.InvalidArgs";
const char* limits = "org.freedesktop.DBus.Error.LimitsExceeded";

// The rows try position, shape, direction bits and count. oneGoodOneBad puts a valid line before a
// bad one, so the whole request must fail. ~0u sets every bit and reads as -1 in the signed
// integers of the flat lists. The two count rows expect LimitsExceeded, the others InvalidArgs.
INSTANTIATE_TEST_SUITE_P(
    Lines, ExtensionRefusalTest,
    ::testing::Values(
        Refusal{"middleOfAScreen", {{2000, 500, 2600, 500, blocksDown}}, {}, invalid},
        Refusal{"betweenTheMonitors", {{secondMonitorX, 0, secondMonitorX, 1079, 0}}, {}, invalid},
        Refusal{"tooDeep", {{secondMonitorX, 1000, 3839, 1000, blocksDown}}, {}, invalid},
        Refusal{"beyondTheScreen", {{secondMonitorX, 1100, 3839, 1100, blocksDown}}, {}, invalid},
        Refusal{"diagonal", {{secondMonitorX, 1060, 3839, 1070, blocksDown}}, {}, invalid},
        Refusal{"point", {{2000, bottomLine, 2000, bottomLine, blocksDown}}, {}, invalid},
        Refusal{
            "unknownDirections", {{secondMonitorX, bottomLine, 3839, bottomLine, 16}}, {}, invalid},
        Refusal{"negativeDirections",
                {{secondMonitorX, bottomLine, 3839, bottomLine, ~0u}},
                {},
                invalid},
        Refusal{"oneGoodOneBad", {secondBottom, {2000, 500, 2600, 500, blocksDown}}, {}, invalid},
        Refusal{"tooMany", manyLines(65), {}, limits},
        Refusal{"watchInTheMiddle", {secondBottom}, {{2000, 500, 100, 12}}, invalid},
        Refusal{"emptyWatch", {}, {{2000, 1068, 0, 12}}, invalid},
        Refusal{"tooManyWatches", {}, QList<ShellArea>(17, {2000, 1068, 100, 12}), limits}),
    CaseName{});

// The calls are built by hand, since setBarriers takes typed lists and could not send wrong types
// or leave an argument out. At the end the extension must still answer GetVersion, and no barrier
// may stand.
TEST_F(ExtensionTest, AnswersMalformedCallsWithAnErrorAndKeepsRunning) {
    ShellClient client(QStringLiteral("malformed"));
    const QList<QVariantList> calls = {
        {QStringLiteral("text"), 5},
        {},
        {QVariant::fromValue(gnome::flatLines({secondBottom}))},
        // Structures where flat integers are due.
        {QVariant::fromValue(QList<ShellArea>{{secondMonitorX, 1068, 1920, 12}}),
         QVariant::fromValue(QList<ShellArea>{})},
    };
    // That an error comes back is enough here; its name is left open, unlike for the ragged list
    // below.
    for (const QVariantList& arguments : calls) {
        EXPECT_FALSE(errorOf(client.call(QStringLiteral("SetBarriers"), arguments)).isEmpty());
    }
    // A line and a part of one.
    QList<qint32> ragged = gnome::flatLines({secondBottom});
    // The types are right this time, so the call can fail only on its content: two integers are
    // left over after the one whole line.
    ragged << 1 << 2;
    EXPECT_EQ(
        errorOf(client.call(QStringLiteral("SetBarriers"),
                            {QVariant::fromValue(ragged), QVariant::fromValue(QList<qint32>{})})),
        QString::fromLatin1(invalid));
    EXPECT_FALSE(errorOf(client.call(QStringLiteral("Release"), {QStringLiteral("x")})).isEmpty());
    // Well-typed, but this client holds no barriers, so the id 7 is not one it may release or
    // pass.
    EXPECT_FALSE(errorOf(client.call(QStringLiteral("Release"), {7u, 1u})).isEmpty());
    EXPECT_FALSE(errorOf(client.call(QStringLiteral("Pass"), {7u, 1u})).isEmpty());
    EXPECT_FALSE(errorOf(client.call(QStringLiteral("Trap"))).isEmpty());
    EXPECT_EQ(client.call(QStringLiteral("GetVersion")).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(pushDownAt(2880), bottomRow);
}

// One line over two monitors counts as one barrier with one id, yet it has to stop pushes on
// either of them.
TEST_F(ExtensionTest, TakesALineAlongTheBottomOfBothMonitors) {
    ShellClient client(QStringLiteral("both"));
    ASSERT_EQ(idsOf(client.setBarriers({{0, bottomLine, 3839, bottomLine, blocksDown}})).size(), 1);
    EXPECT_EQ(pushDownAt(960), bottomLine);
    EXPECT_EQ(pushDownAt(2880), bottomLine);
}

// The compositor stops the pointer on the line itself, where X11 stops it one
// pixel before: the line for a zone starting at row 1068 stands at 1067.
TEST_F(ExtensionTest, StopsThePointerOnTheLine) {
    // Two neighbouring rows show that the stop follows the line that was asked for and is not a
    // fixed row.
    for (const int line : {bottomLine, bottomLine + 1}) {
        // A new client for each line: the previous one is gone at the end of its round, and its
        // barrier with it.
        ShellClient client(QStringLiteral("line"));
        ASSERT_EQ(
            idsOf(client.setBarriers({{secondMonitorX, line, 3839, line, blocksDown}})).size(), 1);
        EXPECT_EQ(pushDownAt(2880), line);
    }
}

TEST_F(ExtensionTest, ReportsHitsToTheOwnerAloneWithTheModifiers) {
    ShellClient owner(QStringLiteral("owner"));
    ShellClient other(QStringLiteral("other"));
    const QList<unsigned> ids = idsOf(owner.setBarriers({secondBottom}));
    ASSERT_EQ(ids.size(), 1);
    // Alt goes down before the push so that the Hit itself carries it, as bit 8 in the last
    // argument.
    ShellDriver::key(altKeysym, true);
    pushDownAt(2880);
    // Released before any assertion, so a failure below cannot leave the key held down for later
    // tests.
    ShellDriver::key(altKeysym, false);
    ASSERT_TRUE(spinUntil([&] { return !owner.received.empty(); }));
    const auto& hit = owner.received.front();
    ASSERT_EQ(hit.name, QStringLiteral("Hit"));
    ASSERT_EQ(hit.arguments.size(), 7);
    EXPECT_EQ(hit.arguments[0].toUInt(), ids[0]);
    EXPECT_EQ(hit.arguments[2].toDouble(), 2880);
    EXPECT_EQ(hit.arguments[3].toDouble(), bottomLine);
    EXPECT_GT(hit.arguments[5].toDouble(), 0);
    EXPECT_TRUE(hit.arguments[6].toUInt() & 8u) << "Alt";
    // Leaves time for a stray Hit to reach the other client; MonitorsChanged is the one signal it
    // may have received.
    spinFor(0.1);
    for (const auto& signal : other.received) {
        EXPECT_EQ(signal.name, QStringLiteral("MonitorsChanged"));
    }
}

// The app decides once per push: one Hit, and another only when the
// modifiers change during it; the modifiers also come on their own while the
// push rests on the line, and with its end.
TEST_F(ExtensionTest, ReportsAPushOnceUntilItEndsOrTheModifiersChange) {
    ShellClient client(QStringLiteral("quiet"));
    ASSERT_EQ(idsOf(client.setBarriers({secondBottom})).size(), 1);
    // Counts over everything received since the client was made. The list is not cleared in this
    // test, so the Hit counts are running totals: 1, then 2.
    const auto count = [&](const char* name) {
        return std::ranges::count_if(client.received,
                                     [name](const auto& s) { return s.name == name; });
    };
    // Starting 40 above the line, the first motion of 30 ends 10 short of it and the second is
    // stopped. The third and fourth push against the line, and these three stopped motions must
    // make a single Hit.
    ShellDriver::moveTo(2880, bottomLine - 40);
    spinFor(0.03);
    for (int i = 0; i < 4; ++i) {
        ShellDriver::moveBy(0, 30);
        spinFor(0.02);
    }
    spinFor(0.1);
    EXPECT_EQ(count("Hit"), 1);
    ShellDriver::key(altKeysym, true);
    // Waits before the pointer moves again, which shows that the modifiers are reported while the
    // push merely rests on the line.
    ASSERT_TRUE(spinUntil([&] { return count("ModifiersChanged") > 0; }, 1));
    EXPECT_TRUE(std::ranges::find_if(client.received,
                                     [](const auto& s) { return s.name == "ModifiersChanged"; })
                    ->arguments[0]
                    .toUInt() &
                8u)
        << "Alt";
    // The first motion with Alt held brings the second Hit; the three after it, with the same
    // modifiers, must bring none.
    ShellDriver::moveBy(0, 30);
    ASSERT_TRUE(spinUntil([&] { return count("Hit") == 2; }, 1));
    EXPECT_TRUE(client.received.back().arguments[6].toUInt() & 8u);
    for (int i = 0; i < 3; ++i) {
        ShellDriver::moveBy(0, 30);
        spinFor(0.02);
    }
    spinFor(0.1);
    EXPECT_EQ(count("Hit"), 2) << "the push goes on with the same modifiers";
    ShellDriver::key(altKeysym, false);
    // Upwards off the line, which ends the push and brings Left.
    ShellDriver::moveBy(0, -100);
    ASSERT_TRUE(spinUntil([&] { return count("Left") > 0; }, 1));
    EXPECT_EQ(std::ranges::find_if(client.received, [](const auto& s) { return s.name == "Left"; })
                  ->arguments.size(),
              3);
}

// Through at the next motion when the pointer has rested on the line since
// the stop the release names; within a motion more when it has pushed on.
TEST_F(ExtensionTest, LetsAReleasedPushThrough) {
    ShellClient client(QStringLiteral("release"));
    const QList<unsigned> ids = idsOf(client.setBarriers({secondBottom}));
    ASSERT_EQ(ids.size(), 1);
    // With 0, the Hit names the latest stop when Release is called. With 5, the pointer has pushed
    // on since, so the release names an older stop.
    for (const int pushesAfterTheHit : {0, 5}) {
        SCOPED_TRACE(pushesAfterTheHit);
        ShellDriver::moveTo(2880, bottomLine - 40);
        spinFor(0.03);
        // Cleared so that the wait below ends on this round's signal and the event id is not taken
        // from the round before.
        client.received.clear();
        ShellDriver::moveBy(0, 60);
        ASSERT_TRUE(spinUntil([&] { return !client.received.empty(); }));
        const unsigned eventId = client.received.back().arguments[1].toUInt();
        for (int i = 0; i < pushesAfterTheHit; ++i) {
            ShellDriver::moveBy(0, 10);
            spinFor(0.01);
        }
        ASSERT_EQ(ShellDriver::pointer().y, bottomLine);
        const QDBusMessage reply = client.call(QStringLiteral("Release"), {ids[0], eventId});
        ASSERT_EQ(reply.arguments().size(), 1);
        EXPECT_TRUE(reply.arguments()[0].toBool());
        // A rested pointer must be through after one motion; one that has pushed on is allowed a
        // second. Each motion of 40 is long enough to run into the screen's edge.
        const int motions = pushesAfterTheHit == 0 ? 1 : 2;
        for (int i = 0; i < motions; ++i) {
            ShellDriver::moveBy(0, 40);
            spinFor(0.05);
        }
        EXPECT_EQ(ShellDriver::pointer().y, bottomRow);
    }
}

// Pass, for a push let through at its first stop: the stopped motion goes on
// across the line, to the monitor's edge and no farther, once per push; only
// the holder may ask.
TEST_F(ExtensionTest, PassCarriesAStoppedJumpOnOnce) {
    ShellClient client(QStringLiteral("pass"));
    const QList<unsigned> ids = idsOf(client.setBarriers({secondBottom}));
    ASSERT_EQ(ids.size(), 1);
    ShellClient other(QStringLiteral("not the holder"));
    // The second round shows that a used Pass does not spend the barrier: a new push gets a new
    // event id and can be passed again.
    for (int round = 0; round < 2; ++round) {
        ShellDriver::moveTo(2880, 900);
        spinFor(0.03);
        client.received.clear();
        // 900 + 300 = 1200 lies beyond the monitor's 1080 rows, so the carried motion has to end
        // at the bottom row.
        ShellDriver::moveBy(0, 300);
        ASSERT_TRUE(spinUntil([&] { return !client.received.empty(); }));
        const unsigned eventId = client.received.back().arguments[1].toUInt();
        ASSERT_EQ(ShellDriver::pointer().y, bottomLine);
        // Asked before the holder does, so the holder's success below also shows that a refused
        // call does not use up the push.
        EXPECT_EQ(errorOf(other.call(QStringLiteral("Pass"), {ids[0], eventId})),
                  QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
        const QDBusMessage reply = client.call(QStringLiteral("Pass"), {ids[0], eventId});
        ASSERT_EQ(reply.arguments().size(), 1);
        EXPECT_TRUE(reply.arguments()[0].toBool());
        // No motion is sent after Pass: the pointer gets across by the call alone.
        EXPECT_TRUE(spinUntil([] { return ShellDriver::pointer().y == bottomRow; }, 1));
        EXPECT_EQ(ShellDriver::pointer().x, 2880);
        // Gone from the line: the push has ended, and nothing more is carried.
        ShellDriver::moveTo(2880, 900);
        spinFor(0.1);
        // The same ids once more, after the push has ended: the answer is false and not an error,
        // and the pointer stays at 900.
        const QDBusMessage late = client.call(QStringLiteral("Pass"), {ids[0], eventId});
        ASSERT_EQ(late.arguments().size(), 1);
        EXPECT_FALSE(late.arguments()[0].toBool());
        EXPECT_EQ(ShellDriver::pointer().y, 900);
    }
}

// The pointer is looked at every few milliseconds while it moves: a jump
// right after a motion, and then no motion at all, is still reported.
TEST_F(ExtensionTest, ReportsAJumpIntoAWatchedAreaRightAfterAMotion) {
    ShellClient client(QStringLiteral("jump"));
    // A watch without any line is a valid request. It covers rows 1068 to 1079 of the second
    // monitor, and nothing stops the pointer there.
    ASSERT_EQ(errorOf(client.setBarriers({}, {{secondMonitorX, 1068, 1920, 12}})), QString());
    // Whether the jump falls between two looks at the pointer depends on timing, so it is tried
    // five times.
    for (int round = 0; round < 5; ++round) {
        ShellDriver::moveTo(2880, 540);
        spinFor(0.03);
        client.received.clear();
        // No waiting between this small motion and the jump to row 1075: a pause would let the
        // extension look at the pointer in between, and the case would not be tested.
        ShellDriver::moveBy(0, 1);
        ShellDriver::moveTo(2880, 1075);
        EXPECT_TRUE(spinUntil(
            [&] {
                return std::ranges::any_of(client.received,
                                           [](const auto& s) { return s.name == "PointerInside"; });
            },
            1))
            << "round " << round;
    }
}

TEST_F(ExtensionTest, MovesThePointerOnlyAShortWayOutOfAWatchedArea) {
    ShellClient client(QStringLiteral("mover"));
    ASSERT_EQ(errorOf(client.setBarriers({}, {{secondMonitorX, 1068, 1920, 12}})), QString());
    ShellDriver::moveTo(2880, 540);
    spinFor(0.03);
    // The target is near the watched area, but the pointer itself is at row 540, outside it, so
    // the move is refused.
    EXPECT_EQ(errorOf(client.call(QStringLiteral("MovePointer"), {2880.0, 1060.0})),
              QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    ShellDriver::moveTo(2880, 1075);
    // PointerInside shows that the extension has seen the pointer in the area; a MovePointer sent
    // earlier could be refused as above.
    ASSERT_TRUE(spinUntil([&] {
        return !client.received.empty() && client.received.back().name == "PointerInside";
    }));
    // From row 1075 to 540 is 535 rows, too far. The move to 1067 is 8 rows, just above the area,
    // and still works after this refusal.
    EXPECT_EQ(errorOf(client.call(QStringLiteral("MovePointer"), {2880.0, 540.0})),
              QString::fromLatin1(invalid));
    EXPECT_EQ(errorOf(client.call(QStringLiteral("MovePointer"), {2880.0, 1067.0})), QString());
    spinFor(0.03);
    EXPECT_EQ(ShellDriver::pointer().y, 1067);
}

// A program with no window under the pointer asks the shell which monitor it
// is on; a program that does not hold the barriers while another does is not
// told.
TEST_F(ExtensionTest, TellsWhichMonitorThePointerIsOnToAllButOutsidersWhileTheBarriersAreHeld) {
    ShellClient owner(QStringLiteral("owner"));
    ShellClient other(QStringLiteral("other"));
    // A refusal becomes nullopt, so it cannot be mistaken for monitor 0.
    const auto monitorOf = [](ShellClient& client) {
        const QDBusMessage reply = client.call(QStringLiteral("GetPointerMonitor"));
        return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1
                   ? std::optional(reply.arguments()[0].toInt())
                   : std::nullopt;
    };
    // The two middle positions are the last column of the first monitor and the first column of
    // the second, where an error of one pixel would show.
    for (const auto& [x, monitor] : {std::pair(100.0, 0), std::pair(secondMonitorX - 1.0, 0),
                                     std::pair(double(secondMonitorX), 1), std::pair(3839.0, 1)}) {
        ShellDriver::moveTo(x, 300);
        spinFor(0.03);
        // Nobody holds barriers yet, so even a client that has set nothing is told.
        EXPECT_EQ(monitorOf(other), std::optional(monitor)) << "at x " << x;
    }
    ASSERT_EQ(errorOf(owner.setBarriers({secondBottom})), QString());
    // The pointer still stands at x 3839 from the loop's last round, hence monitor 1.
    EXPECT_EQ(monitorOf(owner), std::optional(1));
    EXPECT_EQ(errorOf(other.call(QStringLiteral("GetPointerMonitor"))),
              QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
}

TEST_F(ExtensionTest, ShowsOneProgramsStatusItemInTheTopBarAndReportsItsClicks) {
    {
        // The clients live in this inner block so that its end takes them away; the check after it
        // needs the owner gone.
        ShellClient owner(QStringLiteral("tray"));
        ASSERT_EQ(errorOf(owner.call(QStringLiteral("ShowStatusItem"), {false})), QString());
        auto item = ShellDriver::statusItem();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->iconName, QStringLiteral("quillmere-unlocked-symbolic"));
        // A second call by the same client changes the item already shown: true gives the locked
        // icon, false the unlocked one.
        ASSERT_EQ(errorOf(owner.call(QStringLiteral("ShowStatusItem"), {true})), QString());
        EXPECT_EQ(ShellDriver::statusItem()->iconName, QStringLiteral("quillmere-locked-symbolic"));

        ShellClient other(QStringLiteral("other tray"));
        EXPECT_EQ(errorOf(other.call(QStringLiteral("ShowStatusItem"), {false})),
                  QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));

        // The item exists as soon as the call returns, but its place may not be settled. The click
        // and the comparison with the signal's coordinates both need the final geometry.
        spinFor(0.2);
        item = ShellDriver::statusItem(); // laid out by now
        ASSERT_TRUE(item);
        ShellDriver::click(item->x + item->width / 2.0, item->y + item->height / 2.0);
        ASSERT_TRUE(spinUntil([&] {
            return std::ranges::any_of(owner.received, [](const ShellClient::Signal& s) {
                return s.name == "StatusItemActivated";
            });
        }));
        const auto activated = std::ranges::find_if(
            owner.received, [](const auto& s) { return s.name == "StatusItemActivated"; });
        // The size is asserted first because the lines below index the list. Position and height
        // must match the button's, which tells the owner where its button stands.
        ASSERT_EQ(activated->arguments.size(), 4);
        EXPECT_EQ(activated->arguments[0].toInt(), item->x);
        EXPECT_EQ(activated->arguments[1].toInt(), item->y);
        EXPECT_EQ(activated->arguments[3].toInt(), item->height);
        EXPECT_TRUE(std::ranges::none_of(
            other.received, [](const auto& s) { return s.name == "StatusItemActivated"; }));
    }
    // Gone with its program.
    EXPECT_TRUE(spinUntil([] { return !ShellDriver::statusItem(); }));
}

// How a client ends, from a clean disconnection to SIGKILL.
enum class Ending { disconnect, exit, abort, kill };

// The names are indexed by the enum's value, so they must keep the order of Ending, and a new
// ending needs its name at the same position.
struct EndingName {
    std::string operator()(const ::testing::TestParamInfo<Ending>& row) const {
        constexpr const char* names[] = {"disconnect", "exit", "abort", "kill"};
        return names[static_cast<int>(row.param)];
    }
};

class ExtensionClientEndTest : public ShellFixture, public ::testing::WithParamInterface<Ending> {};

// The disconnect case uses a client in this process, and the others a child process that can
// really die. In each case the barrier is first shown to hold, then to be gone.
TEST_P(ExtensionClientEndTest, TakesTheClientsBarriersAway) {
    QProcess holder;
    std::unique_ptr<ShellClient> inProcess;
    if (GetParam() == Ending::disconnect) {
        inProcess = std::make_unique<ShellClient>(QStringLiteral("ending"));
        ASSERT_EQ(idsOf(inProcess->setBarriers({secondBottom})).size(), 1);
    } else {
        // Starts this test program itself with an argument that makes it hold barriers instead of
        // running tests.
        holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-barriers")});
        ASSERT_TRUE(holder.waitForStarted());
        // The child prints ready only after its barrier is set; without this wait the push below
        // could come too early.
        ASSERT_TRUE(spinUntil([&] { return holder.readAllStandardOutput().contains("ready"); }));
    }
    EXPECT_EQ(pushDownAt(2880), bottomLine);
    switch (GetParam()) {
    case Ending::disconnect:
        inProcess->disconnect();
        break;
    case Ending::exit:
        // The newline matters: the child reads a whole line and compares it with its newline
        // included.
        holder.write("exit\n");
        break;
    case Ending::abort:
        holder.write("abort\n");
        break;
    case Ending::kill:
        ::kill(static_cast<pid_t>(holder.processId()), SIGKILL);
        break;
    }
    EXPECT_TRUE(pushReachesEdge(2880));
    // Reaps the child before holder is destroyed. In the disconnect case it was never started, so
    // there is nothing to wait for.
    if (holder.state() != QProcess::NotRunning) {
        holder.waitForFinished();
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, ExtensionClientEndTest,
                         ::testing::Values(Ending::disconnect, Ending::exit, Ending::abort,
                                           Ending::kill),
                         EndingName{});

} // namespace

// The other side of the ending test: a separate program that holds a barrier
// until it is told how to end.
int holdBarriers() {
    ShellClient client(QStringLiteral("holder"));
    // Returns without printing ready, so the parent's wait runs out and the test fails there, not
    // at a later push.
    if (idsOf(client.setBarriers({secondBottom})).size() != 1) {
        return 1;
    }
    std::fputs("ready\n", stdout);
    // Output to a pipe is buffered: without the flush, ready would stay in this process while it
    // blocks on its input and the parent waits for it.
    std::fflush(stdout);
    char line[16] = {};
    // The end of input means the parent has closed the pipe or is gone, so the holder does not
    // stay behind with its barrier.
    if (std::fgets(line, sizeof line, stdin) == nullptr) {
        return 0;
    }
    if (std::string(line) == "abort\n") {
        std::abort();
    }
    // Reached for any line but abort. _Exit runs no destructors or exit handlers, so the client is
    // not torn down in an orderly way, and the extension has to notice that the connection is
    // gone.
    std::_Exit(0);
}

} // namespace quillmere::testing
