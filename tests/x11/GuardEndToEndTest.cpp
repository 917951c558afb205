#include <gtest/gtest.h>
// gtest first: the X11 headers' macros (None, Bool) clash with its names.
#include "GuardedSession.h"
#include "X11Fixture.h"
#include "engine/DockMouseGuard.h"
#include "platform/x11/X11EventTapFactory.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quillmere::testing {
namespace {

using desktop::PixelPoint;

class GuardEndToEndTest : public X11Fixture {
protected:
    void SetUp() override {
        X11Fixture::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so it has to
        // be checked again before rig() is used.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        guarded_ = std::make_unique<GuardedSession>(rig());
        platform_ = guarded_->platform.get();
        guard_ = guarded_->guard;
        guard_->onEvent = [this](const GuardEvent& event) { messages_.push_back(event); };
        guard_->onTemporaryUnlockChanged = [this](bool unlocked) {
            unlockChanges_.push_back(unlocked);
        };
    }

    // The fixture gives up its share of the guard first, so that share cannot keep the guard alive
    // past the session. Both resets do nothing when SetUp returned early.
    void TearDown() override {
        guard_.reset();
        guarded_.reset();
    }

    // The guard takes a display id, while arrangements use output names. An unknown output gives
    // an empty string.
    std::string idOf(const std::string& output) const {
        for (const auto& display : DockMouseGuard::displays(*platform_)) {
            if (display.name == output) {
                return display.id;
            }
        }
        return {};
    }

    void pinTo(const std::string& output, QuillmereModifier modifier = QuillmereModifier::option) {
        guard_->start(idOf(output), modifier, false);
        rig().settle();
    }

    // xdotool's absolute moves are warps.
    void moveTo(int x, int y) {
        ASSERT_TRUE(rig().xdotool({"mousemove", std::to_string(x), std::to_string(y)}));
    }
    void moveBy(int dx, int dy) {
        // The "--" keeps xdotool from reading a negative offset as an option.
        ASSERT_TRUE(
            rig().xdotool({"mousemove_relative", "--", std::to_string(dx), std::to_string(dy)}));
    }

    // Searches everything reported since the list was last cleared, not just the latest event.
    bool said(const GuardEvent& message) const {
        return std::ranges::find(messages_, message) != messages_.end();
    }

    // Asks the tap factory itself, so a test can tell lifted barriers from a pointer that merely
    // got through. The reference cast throws if the session uses another kind of factory.
    std::vector<desktop::BarrierLine> standingBarriers() {
        return dynamic_cast<x11::X11EventTapFactory&>(rig().session().taps()).standingBarriers();
    }

    void arrangeSideBySide() {
        ASSERT_TRUE(
            rig().arrange({{"DUMMY0", 1920, 1080, 0, 0, true}, {"DUMMY1", 1920, 1080, 1920, 0}}));
    }

    std::unique_ptr<GuardedSession> guarded_;
    // Borrowed from guarded_, so it is valid only until TearDown resets that.
    const platform::Platform* platform_ = nullptr;
    std::shared_ptr<DockMouseGuard> guard_;
    std::vector<GuardEvent> messages_;
    std::vector<bool> unlockChanges_;
};

// Pinned to DUMMY0 on the left, the zone is DUMMY1's bottom edge:
// x 1920 to 3839, rows 1068 to 1079.
TEST_F(GuardEndToEndTest, PinnedAPushTowardsAnotherDisplaysEdgeStopsOutsideItsZone) {
    arrangeSideBySide();
    pinTo("DUMMY0");
    ASSERT_TRUE(guard_->isRunning());
    EXPECT_TRUE(said({GuardEventKind::started, 1}));

    moveTo(2500, 900);
    // 900 + 300 would pass the bottom of the display; the barrier holds the pointer on row 1067,
    // the last one above the zone.
    moveBy(0, 300);

    EXPECT_EQ(rig().pointer().x, 2500);
    EXPECT_EQ(rig().pointer().y, 1067);
    EXPECT_EQ(guard_->blockedCount(), 1);
    EXPECT_TRUE(said({.kind = GuardEventKind::blocked, .blockedCount = 1}));

    // The pinned display's own edge stays open.
    moveTo(500, 900);
    moveBy(0, 300);
    EXPECT_EQ(rig().pointer().y, 1079);
}

TEST_F(GuardEndToEndTest, AFlickNeverReachesTheEdgeRow) {
    arrangeSideBySide();
    pinTo("DUMMY0");
    struct Flick {
        desktop::PixelPoint from;
        int dx;
        int dy;
    };
    // Straight down, diagonally, and from only 8 rows above the zone. In one motion each would
    // pass row 1079: 1000 + 500 = 1500, 600 + 500 = 1100, 1060 + 900 = 1960.
    for (const Flick& flick : {Flick{{2500, 1000}, 0, 500}, Flick{{2200, 600}, 300, 500},
                               Flick{{3000, 1060}, -400, 900}}) {
        moveTo(flick.from.x, flick.from.y);
        moveBy(flick.dx, flick.dy);
        EXPECT_LT(rig().pointer().y, 1068) << "from " << flick.from.x << "," << flick.from.y;
    }
}

TEST_F(GuardEndToEndTest, ASidewaysSlideIntoAZoneIsStopped) {
    arrangeSideBySide();
    pinTo("DUMMY0");
    // Along the pinned display's bottom rows towards the neighbour's zone.
    moveTo(1000, 1075);
    // Row 1075 is within the zone's rows, so the move to x 2500 would enter from the side. It
    // stops at 1919, the pinned display's last column.
    moveBy(1500, 0);
    EXPECT_EQ(rig().pointer().x, 1919);
    EXPECT_EQ(rig().pointer().y, 1075);

    // A zone that ends inside its own display: a smaller display below the
    // middle of a larger one covers part of the larger one's bottom edge.
    ASSERT_TRUE(
        rig().arrange({{"DUMMY0", 2048, 1536, 0, 0, true}, {"DUMMY1", 1024, 768, 512, 1536}}));
    pinTo("DUMMY1");
    // DUMMY1 covers columns 512 to 1535 of the upper display's bottom edge, which leaves one zone
    // at 0 to 511 and another at 1536 to 2047. From x 1000 the pushes aim for 200 and 1800, and
    // each stops on the last free column.
    ASSERT_EQ(guard_->cachedTriggerZones().size(), 2u);
    moveTo(1000, 1530);
    moveBy(-800, 0);
    EXPECT_EQ(rig().pointer().x, 512);
    moveTo(1000, 1530);
    moveBy(800, 0);
    EXPECT_EQ(rig().pointer().x, 1535);
}

// Held before the pointer moves, the key lets even a single motion that
// lands beyond the line through (a jump, as a tablet or a remote desktop
// gives): no barrier stands while it is held.
TEST_F(GuardEndToEndTest, WithTheUnlockKeyHeldASingleJumpReachesTheEdge) {
    arrangeSideBySide();
    pinTo("DUMMY0");
    const auto lines = standingBarriers();
    ASSERT_FALSE(lines.empty());
    for (int round = 0; round < 2; ++round) {
        moveTo(2500, 900);
        ASSERT_TRUE(rig().xdotool({"keydown", "alt"}));
        EXPECT_TRUE(standingBarriers().empty());
        moveBy(0, 300);
        EXPECT_EQ(rig().pointer().y, 1079);
        EXPECT_TRUE(guard_->isTemporarilyUnlocked());

        // Released inside the zone, the pointer is moved out at once, and the
        // barriers stand again.
        ASSERT_TRUE(rig().xdotool({"keyup", "alt"}));
        EXPECT_EQ(rig().pointer().y, 1079 - 12);
        EXPECT_EQ(standingBarriers(), lines);
        moveTo(2500, 900);
        moveBy(0, 300);
        EXPECT_EQ(rig().pointer().y, 1067);
    }
    EXPECT_EQ(unlockChanges_, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(guard_->blockedCount(), 4) << "a nudge at each release, a stop at each push";

    // Another modifier lifts nothing.
    ASSERT_TRUE(rig().xdotool({"keydown", "ctrl"}));
    EXPECT_EQ(standingBarriers(), lines);
    moveBy(0, 300);
    EXPECT_EQ(rig().pointer().y, 1067);
    ASSERT_TRUE(rig().xdotool({"keyup", "ctrl"}));
}

// A guard started while the key is held stands aside from the start.
TEST_F(GuardEndToEndTest, AGuardStartedWhileTheUnlockKeyIsHeldLetsTheFirstJumpThrough) {
    arrangeSideBySide();
    moveTo(2500, 900);
    ASSERT_TRUE(rig().xdotool({"keydown", "alt"}));
    pinTo("DUMMY0");
    ASSERT_TRUE(guard_->isRunning());
    EXPECT_TRUE(standingBarriers().empty());
    moveBy(0, 300);
    EXPECT_EQ(rig().pointer().y, 1079);
    ASSERT_TRUE(rig().xdotool({"keyup", "alt"}));
    EXPECT_FALSE(standingBarriers().empty());
    EXPECT_LT(rig().pointer().y, 1068);
}

TEST_F(GuardEndToEndTest, TheUnlockKeyPressedWhilePushingLetsThePushThrough) {
    arrangeSideBySide();
    pinTo("DUMMY0", QuillmereModifier::control);
    moveTo(2500, 900);
    moveBy(0, 300);
    ASSERT_EQ(rig().pointer().y, 1067);

    ASSERT_TRUE(rig().xdotool({"keydown", "ctrl"}));
    // Two short moves, because a push is let through only from its next motion on. One that gets
    // through is enough: 1067 + 5 = 1072.
    moveBy(0, 5);
    moveBy(0, 5);
    EXPECT_GE(rig().pointer().y, 1068);

    // Released in the zone, the pointer leaves it without waiting for a motion,
    // which an absolute device might never make.
    ASSERT_TRUE(rig().xdotool({"keyup", "ctrl"}));
    EXPECT_LT(rig().pointer().y, 1068);
}

TEST_F(GuardEndToEndTest, AnAbsoluteMoveIntoAZoneIsNudgedOut) {
    arrangeSideBySide();
    pinTo("DUMMY0");
    moveTo(2500, 1075);
    EXPECT_EQ(rig().pointer().x, 2500);
    // The nudge takes the zone's depth of 12 off the row instead of going to the border: 1075
    // becomes 1063, and 1079 below becomes 1067. Both are above row 1068.
    EXPECT_EQ(rig().pointer().y, 1075 - 12);
    EXPECT_EQ(guard_->blockedCount(), 1);

    // A tablet or remote desktop: absolute device motion.
    rig().moveAbsolute(3000, 1079);
    EXPECT_EQ(rig().pointer().x, 3000);
    EXPECT_EQ(rig().pointer().y, 1079 - 12);
}

TEST_F(GuardEndToEndTest, PushingSteadilyAgainstABlockedEdgeKeepsTheGuardRunning) {
    arrangeSideBySide();
    pinTo("DUMMY0");
    moveTo(2500, 1000);
    // More than three seconds of pushes, far more than the runaway limit.
    std::vector<std::string> pushes{"mousemove_relative", "--", "0", "100"};
    for (int i = 0; i < 320; ++i) {
        pushes.insert(pushes.end(), {"sleep", "0.01", "mousemove_relative", "--", "0", "5"});
    }
    ASSERT_TRUE(rig().xdotool(pushes));

    EXPECT_TRUE(guard_->isRunning());
    EXPECT_EQ(rig().pointer().y, 1067);
    EXPECT_EQ(guard_->blockedCount(), 1) << "one push against the barrier is one blocked event";
}

TEST_F(GuardEndToEndTest, RemovingTheTargetDisplayPausesTheGuardAndAddingItBackResumesIt) {
    arrangeSideBySide();
    pinTo("DUMMY1");
    ASSERT_TRUE(guard_->isRunning());

    ASSERT_TRUE(rig().arrange({{"DUMMY0", 1920, 1080, 0, 0, true}}));
    EXPECT_FALSE(guard_->isRunning());
    EXPECT_TRUE(said({GuardEventKind::targetMissing}));
    EXPECT_TRUE(standingBarriers().empty());
    moveTo(500, 900);
    moveBy(0, 300);
    EXPECT_EQ(rig().pointer().y, 1079);

    // Cleared so that the started event found below must come from the resumption and not from
    // pinTo. No new start call is made; the returning display is enough.
    messages_.clear();
    arrangeSideBySide();
    EXPECT_TRUE(guard_->isRunning());
    EXPECT_TRUE(said({GuardEventKind::started, 1}));
    moveTo(500, 900);
    moveBy(0, 300);
    EXPECT_EQ(rig().pointer().y, 1067);
}

TEST_F(GuardEndToEndTest, RebuildsTheBarriersWhenTheArrangementChanges) {
    arrangeSideBySide();
    pinTo("DUMMY0");
    // The other display moves to the left: its root x becomes 0, the pinned one's 1920.
    ASSERT_TRUE(
        rig().arrange({{"DUMMY0", 1920, 1080, 1920, 0, true}, {"DUMMY1", 1920, 1080, 0, 0}}));
    ASSERT_TRUE(guard_->isRunning());

    // The sides have swapped: x 500 is now on the guarded display and x 2500 on the pinned one.
    // Barriers left at the old place would fail both checks.
    moveTo(500, 900);
    moveBy(0, 300);
    EXPECT_EQ(rig().pointer().y, 1067);
    moveTo(2500, 900);
    moveBy(0, 300);
    EXPECT_EQ(rig().pointer().y, 1079);
}

TEST_F(GuardEndToEndTest, PreventPopUpOnASingleDisplay) {
    ASSERT_TRUE(rig().arrange({{"DUMMY0", 1920, 1080, 0, 0, true}}));
    // The last argument, false in pinTo, makes the guard block the pinned display's own edge, here
    // the only one there is.
    guard_->start(idOf("DUMMY0"), QuillmereModifier::option, true);
    rig().settle();
    ASSERT_TRUE(guard_->isRunning());

    moveTo(960, 500);
    moveTo(960, 500);
    moveBy(0, 1000);
    EXPECT_EQ(rig().pointer().y, 1067);
    moveTo(960, 1079);
    EXPECT_EQ(rig().pointer().y, 1079 - 12);
}

TEST_F(GuardEndToEndTest, BlocksAtTheLeftAndRightEdgesToo) {
    struct Case {
        const char* edge;
        const char* pinned;
        desktop::PixelPoint from;
        int dx;
        int stopsAtX;
    };
    // The zones are 12 columns deep. On the left, columns 0 to 11 are blocked, so 300 - 600 stops
    // at 12; on the right, 3828 to 3839 are, so 3500 + 600 stops at 3827.
    for (const Case& c : {Case{"left", "DUMMY1", {300, 500}, -600, 12},
                          Case{"right", "DUMMY0", {3500, 500}, 600, 3827}}) {
        SCOPED_TRACE(c.edge);
        guarded_->dock.setEdge(dockPositionNamed(c.edge));
        arrangeSideBySide();
        pinTo(c.pinned);
        ASSERT_TRUE(guard_->isRunning());
        moveTo(c.from.x, c.from.y);
        moveBy(c.dx, 0);
        EXPECT_EQ(rig().pointer().x, c.stopsAtX);
        // Lifts this case's barriers before the next one changes the edge and the pinned display.
        guard_->stop();
    }
}

TEST_F(GuardEndToEndTest, TheRunawayShutdownLiftsEveryBarrierAtOnce) {
    arrangeSideBySide();
    pinTo("DUMMY0");
    // Something keeps putting the pointer back into the zone.
    for (int i = 0; i < 400 && guard_->isRunning(); ++i) {
        rig().moveAbsolute(2500, 1075);
    }
    EXPECT_FALSE(guard_->isRunning());
    EXPECT_TRUE(standingBarriers().empty());

    moveTo(2500, 900);
    moveBy(0, 300);
    EXPECT_EQ(rig().pointer().y, 1079);
}

TEST_F(GuardEndToEndTest, StoppingTheGuardLiftsTheBarriers) {
    arrangeSideBySide();
    pinTo("DUMMY0");
    // Shows that barriers stood before the stop, so the empty list afterwards means something.
    EXPECT_FALSE(standingBarriers().empty());
    guard_->stop();
    EXPECT_TRUE(standingBarriers().empty());
    moveTo(2500, 900);
    moveBy(0, 300);
    EXPECT_EQ(rig().pointer().y, 1079);
}

} // namespace
} // namespace quillmere::testing
