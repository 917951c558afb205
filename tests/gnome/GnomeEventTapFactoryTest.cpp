#include "platform/gnome/GnomeEventTapFactory.h"

#include "engine/DockMouseGuard.h"
#include "platform/fake/FakePlatform.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace quillmere::gnome {
namespace {

constexpr unsigned clutterAlt = 1u << 3;

// The extension's side of the calls, answered when a test says so.
class FakeShellService final : public ShellBarrierService {
public:
    struct Call {
        QList<desktop::BarrierLine> lines;
        QList<ShellArea> watches;
        BarriersSet done;
    };

    bool answers() const override { return answering; }
    void setBarriers(const QList<desktop::BarrierLine>& lines, const QList<ShellArea>& watches,
                     BarriersSet done) override {
        calls.push_back({lines, watches, std::move(done)});
    }
    void release(unsigned barrier, unsigned eventId) override {
        releases.emplace_back(barrier, eventId);
    }
    void pass(unsigned barrier, unsigned eventId) override {
        passes.emplace_back(barrier, eventId);
    }
    void movePointer(double, double) override {}

    enum class Answer { ids, invalid, heldByAnother };
    // Answers the last call: ids 1, 2, ... for its lines, or a refusal.
    void answerLast(Answer answer = Answer::ids) {
        ASSERT_FALSE(calls.empty());
        std::vector<unsigned> ids;
        for (qsizetype i = 0; i < calls.back().lines.size(); ++i) {
            ids.push_back(unsigned(i) + 1);
        }
        calls.back().done({answer == Answer::ids ? std::optional(ids) : std::nullopt,
                           answer == Answer::heldByAnother});
    }

    // "lines" or "empty" for each call, in order.
    std::vector<std::string> kinds() const {
        std::vector<std::string> result;
        for (const Call& call : calls) {
            result.push_back(call.lines.isEmpty() && call.watches.isEmpty() ? "empty" : "lines");
        }
        return result;
    }

    bool answering = true;
    std::vector<Call> calls;
    std::vector<std::pair<unsigned, unsigned>> releases;
    std::vector<std::pair<unsigned, unsigned>> passes;
};

ShellMonitor monitor(const char* connector, int x, bool primary) {
    return {connector,
            {"MetaVendor", "MetaVirtualMonitor", connector},
            false,
            primary,
            {x, 0, 1920, 1080},
            1};
}

// The real guard on the GNOME taps, with the extension and the rest faked:
// two 1920x1080 monitors side by side, the dock at the bottom.
class GnomeLayoutTest : public ::testing::Test {
public:
    GnomeLayoutTest() {
        fakes.displays.set(arrangement.screens);
        fakes.trust.grantKind = platform::TrustGrant::shellExtension;
        // As the session does: the guard reads the refusal with the displays.
        taps.onHeldByAnotherChanged = [this] { displaysChanged(); };
        guard->onEvent = [this](const GuardEvent& event) { messages.push_back(event); };
    }

    void pin() { guard->start(firstDisplayId(), QuillmereModifier::option, false); }
    void blockAll() { guard->start(firstDisplayId(), QuillmereModifier::option, true); }
    // What the model does after a change of the displays: the guard and the
    // model both hear of it, and the model starts the running guard again.
    void displaysChanged() {
        fakes.displays.notify();
        if (guard->isRunning()) {
            guard->start(firstDisplayId(), QuillmereModifier::option, true);
        }
    }
    void run() { fakes.queue.runPending(); }

    std::string firstDisplayId() const { return DockMouseGuard::displays(platform)[0].id; }

    // The first line that blocks downward pushes, by its id in the last answer.
    std::pair<unsigned, desktop::BarrierLine> bottomLine() const {
        const auto& sent = taps.sentBarriers();
        for (std::size_t i = 0; i < sent.size(); ++i) {
            if (sent[i].y1 == sent[i].y2) {
                return {unsigned(i) + 1, sent[i]};
            }
        }
        ADD_FAILURE() << "no horizontal line";
        return {};
    }

    const ShellArrangement arrangement =
        describeMonitors(std::vector{monitor("Meta-0", 0, true), monitor("Meta-1", 1920, false)});
    fake::FakePlatform fakes;
    FakeShellService shell;
    GnomeEventTapFactory taps{shell, arrangement, fakes.queue};
    platform::Platform platform{fakes.queue,    taps,         fakes.displays, fakes.dock,
                                fakes.trust,    fakes.opener, fakes.settings, fakes.languages,
                                fakes.loginItem};
    std::shared_ptr<DockMouseGuard> guard = DockMouseGuard::create(platform);
    std::vector<GuardEvent> messages;
};

using Answer = FakeShellService::Answer;

struct LayoutCase {
    const char* name;
    void (*steps)(GnomeLayoutTest&);
    std::vector<std::string> calls;
};

class GnomeLayoutCalls : public GnomeLayoutTest,
                         public ::testing::WithParamInterface<LayoutCase> {};

// Each SetBarriers the extension gets: one layout at a time, never cleared
// on the way from one to the next, none it already holds.
TEST_P(GnomeLayoutCalls, AreTheLayoutsThatChange) {
    GetParam().steps(*this);
    run();
    EXPECT_EQ(shell.kinds(), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GnomeLayoutCalls,
    ::testing::Values(
        LayoutCase{"aStart", [](GnomeLayoutTest& test) { test.blockAll(); }, {"lines"}},
        // The app's start: the work areas arrive just after the first start.
        LayoutCase{"aStartThenTheDisplaysAnnouncedAgain",
                   [](GnomeLayoutTest& test) {
                       test.blockAll();
                       test.run();
                       test.shell.answerLast();
                       test.displaysChanged();
                   },
                   {"lines"}},
        LayoutCase{"aStartThenTheDisplaysAnnouncedBeforeTheAnswer",
                   [](GnomeLayoutTest& test) {
                       test.blockAll();
                       test.run();
                       test.displaysChanged();
                   },
                   {"lines"}},
        LayoutCase{"aRestartBeforeTheQueueRuns",
                   [](GnomeLayoutTest& test) {
                       test.pin();
                       test.guard->stop();
                       test.blockAll();
                   },
                   {"lines"}},
        LayoutCase{"anotherModeReplacesTheLinesInOneCall",
                   [](GnomeLayoutTest& test) {
                       test.pin();
                       test.run();
                       test.shell.answerLast();
                       test.blockAll();
                   },
                   {"lines", "lines"}},
        LayoutCase{"aStopClearsThemOnce",
                   [](GnomeLayoutTest& test) {
                       test.blockAll();
                       test.run();
                       test.shell.answerLast();
                       test.guard->stop();
                   },
                   {"lines", "empty"}},
        LayoutCase{"noModeNoCall", [](GnomeLayoutTest& test) { test.displaysChanged(); }, {}},
        LayoutCase{"aNewServiceGetsTheLinesAgain",
                   [](GnomeLayoutTest& test) {
                       test.blockAll();
                       test.run();
                       test.shell.answerLast();
                       test.taps.sendAgain();
                   },
                   {"lines", "lines"}},
        LayoutCase{"aNewServiceWithoutAModeGetsNothing",
                   [](GnomeLayoutTest& test) { test.taps.sendAgain(); },
                   {}},
        LayoutCase{"aRefusedLayoutGoesOutAgainOnTheNextChange",
                   [](GnomeLayoutTest& test) {
                       test.blockAll();
                       test.run();
                       test.shell.answerLast(Answer::invalid);
                       test.displaysChanged();
                   },
                   {"lines", "lines"}},
        LayoutCase{"nothingMoreWhileAnotherProgramHoldsTheBarriers",
                   [](GnomeLayoutTest& test) {
                       test.blockAll();
                       test.run();
                       test.shell.answerLast(Answer::heldByAnother);
                       test.displaysChanged();
                   },
                   {"lines"}},
        LayoutCase{"theLinesAgainOnceTheHolderLetsGo",
                   [](GnomeLayoutTest& test) {
                       test.blockAll();
                       test.run();
                       test.shell.answerLast(Answer::heldByAnother);
                       test.run();
                       test.taps.handleVacated();
                   },
                   {"lines", "lines"}},
        LayoutCase{"nothingGoesToAnExtensionThatDoesNotAnswer",
                   [](GnomeLayoutTest& test) {
                       test.blockAll();
                       test.shell.answering = false;
                   },
                   {}}),
    [](const auto& row) { return std::string(row.param.name); });

// The lines let go as the session ends, though the queue never runs again.
TEST_F(GnomeLayoutTest, TheLayoutDueGoesOutWhenTheTapsGo) {
    FakeShellService extension;
    {
        GnomeEventTapFactory ending{extension, arrangement, fakes.queue};
        auto tap = ending.create({});
        ASSERT_TRUE(tap);
        const TriggerZone zone{{0, 1068, 1920, 12}, {0, -12}};
        tap->setZones(std::span(&zone, 1));
        run();
        extension.answerLast();
        tap.reset();
    }
    EXPECT_EQ(extension.kinds(), (std::vector<std::string>{"lines", "empty"}));
}

TEST_F(GnomeLayoutTest, ALayoutAcceptedIsOneNoNewerIsDueAfter) {
    blockAll();
    EXPECT_FALSE(taps.layoutAccepted());
    run();
    shell.answerLast();
    EXPECT_TRUE(taps.layoutAccepted());
    pin();
    EXPECT_FALSE(taps.layoutAccepted()) << "a newer layout is due";
    run();
    EXPECT_FALSE(taps.layoutAccepted()) << "not answered yet";
}

// The lines the extension keeps after a restart belong to the new guard's
// tap: its filter decides their next hit.
TEST_F(GnomeLayoutTest, TheSameLinesAfterARestartAskTheNewFilter) {
    blockAll();
    run();
    shell.answerLast();
    guard->stop();
    blockAll();
    run();
    ASSERT_EQ(shell.calls.size(), 1u);
    const auto [id, line] = bottomLine();
    taps.handleHit({id, 7, double(line.x1 + 100), double(line.y1), 0, 5, clutterAlt});
    EXPECT_EQ(shell.passes, (std::vector<std::pair<unsigned, unsigned>>{{id, 7}}))
        << "the unlock key lets the push through";
}

// Held before the push, the unlock key lets its first stopped motion go on
// (a single jump); the push's later stops are only released, and a key
// pressed mid-push releases without carrying anything on.
TEST_F(GnomeLayoutTest, TheUnlockKeyHeldAtTheFirstStopCarriesTheMotionOn) {
    blockAll();
    run();
    shell.answerLast();
    const auto [id, line] = bottomLine();
    const double x = line.x1 + 100;
    taps.handleHit({id, 1, x, double(line.y1), 0, 300, clutterAlt});
    taps.handleHit({id, 2, x, double(line.y1), 0, 5, clutterAlt});
    EXPECT_EQ(shell.passes, (std::vector<std::pair<unsigned, unsigned>>{{id, 1}}));
    EXPECT_EQ(shell.releases, (std::vector<std::pair<unsigned, unsigned>>{{id, 2}}));
    taps.handleLeft(id, clutterAlt);
    taps.handleHit({id, 3, x, double(line.y1), 0, 5, 0});
    taps.handleModifiersChanged(clutterAlt);
    EXPECT_EQ(shell.passes.size(), 1u);
    EXPECT_EQ(shell.releases.back(), (std::pair<unsigned, unsigned>{id, 3}));
}

TEST_F(GnomeLayoutTest, APushIsDecidedOncePerSequence) {
    blockAll();
    run();
    shell.answerLast();
    const auto [id, line] = bottomLine();
    const double x = line.x1 + 100;
    taps.handleHit({id, 1, x, double(line.y1), 0, 5, 0});
    taps.handleHit({id, 2, x, double(line.y1), 0, 5, 0});
    EXPECT_TRUE(shell.releases.empty()) << "blocked";
    taps.handleHit({id, 3, x, double(line.y1), 0, 5, clutterAlt});
    taps.handleHit({id, 4, x, double(line.y1), 0, 5, clutterAlt});
    EXPECT_EQ(shell.releases, (std::vector<std::pair<unsigned, unsigned>>{{id, 3}, {id, 4}}))
        << "passed from the change of modifiers on";
    taps.handleLeft(id, clutterAlt);
    taps.handleHit({id, 5, x, double(line.y1), 0, 5, 0});
    EXPECT_EQ(shell.releases.size(), 2u) << "a new sequence is decided anew";
}

// The extension reports a push once; the unlock key pressed while it goes on
// comes as a change of modifiers, and lets the push through at once.
TEST_F(GnomeLayoutTest, TheUnlockKeyPressedMidPushReleasesIt) {
    blockAll();
    run();
    shell.answerLast();
    const auto [id, line] = bottomLine();
    taps.handleHit({id, 1, double(line.x1 + 100), double(line.y1), 0, 5, 0});
    taps.handleModifiersChanged(0);
    EXPECT_TRUE(shell.releases.empty());
    taps.handleModifiersChanged(clutterAlt);
    EXPECT_EQ(shell.releases, (std::vector<std::pair<unsigned, unsigned>>{{id, 1}}));
    EXPECT_TRUE(guard->isTemporarilyUnlocked());
    taps.handleModifiersChanged(0);
    EXPECT_EQ(shell.releases.size(), 1u) << "through already";
}

// The modifiers that come with the end of a push tell the guard whether the
// unlock key is still held, without counting a block.
TEST_F(GnomeLayoutTest, TheModifiersAtTheEndOfAPushReachTheGuard) {
    blockAll();
    run();
    shell.answerLast();
    const auto [id, line] = bottomLine();
    taps.handleHit({id, 1, double(line.x1 + 100), double(line.y1), 0, 5, clutterAlt});
    ASSERT_TRUE(guard->isTemporarilyUnlocked());
    taps.handleLeft(id, 0);
    EXPECT_FALSE(guard->isTemporarilyUnlocked());
    EXPECT_EQ(guard->blockedCount(), 0);
}

// Refused for another holder: the guard stops and says it could not set its
// barriers; once the holder lets go, it guards again by itself.
TEST_F(GnomeLayoutTest, AnotherHolderStopsTheGuardUntilItLetsGo) {
    blockAll();
    run();
    shell.answerLast(Answer::heldByAnother);
    EXPECT_TRUE(taps.heldByAnother());
    EXPECT_FALSE(guard->isRunning());
    run();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), GuardEvent{GuardEventKind::tapFailed});
    taps.handleVacated();
    EXPECT_TRUE(guard->isRunning());
    run();
    shell.answerLast();
    EXPECT_FALSE(taps.heldByAnother());
    EXPECT_TRUE(taps.layoutAccepted());
}

} // namespace
} // namespace quillmere::gnome
