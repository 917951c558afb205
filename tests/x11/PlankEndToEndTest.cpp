#include <gtest/gtest.h>
// gtest first: the X11 headers' macros (None, Bool) clash with its names.
#include "GuardedSession.h"
#include "PlankFixture.h"
#include "engine/DockMouseGuard.h"

#include <string>
#include <vector>

namespace quillmere::testing {
namespace {

// Plank on DUMMY1's bottom edge, the guard pinned to DUMMY0: the zone is
// DUMMY1's bottom rows, x 1920 to 3839, y 1068 to 1079, and Plank's trigger
// strip is its last row.
class PlankEndToEndTest : public PlankFixture {
protected:
    void SetUp() override {
        PlankFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        guarded_ = std::make_unique<GuardedSession>(rig());
        ASSERT_TRUE(guarded_->pinTo(rig(), "DUMMY0"));
    }

    void TearDown() override {
        guarded_.reset();
        PlankFixture::TearDown();
    }

    bool xdotool(const std::vector<std::string>& arguments) { return rig().xdotool(arguments); }

    std::unique_ptr<GuardedSession> guarded_;
};

TEST_F(PlankEndToEndTest, AbsoluteMovesIntoTheZoneLeaveItAndTheDockStaysHidden) {
    for (int i = 0; i < 20; ++i) {
        const int x = 1925 + i * 95;
        const int y = 1068 + i % 12;
        // As a tablet moves the pointer, as xdotool does, as another program warps it.
        if (i % 3 == 0) {
            rig().moveAbsolute(x, y);
        } else if (i % 3 == 1) {
            ASSERT_TRUE(xdotool({"mousemove", std::to_string(x), std::to_string(y)}));
        } else {
            rig().warp(x, y);
        }
        EXPECT_LT(rig().pointer().y, 1068) << "moved to " << x << "," << y;
    }
    rig().runFor(0.2);
    EXPECT_EQ(dock_->revealsSinceLastAsked(), 0);
    EXPECT_FALSE(dock_->revealed());
    EXPECT_EQ(guarded_->guard->blockedCount(), 20);
}

// Plank's window then lies above the shields until the guard raises them again.
TEST_F(PlankEndToEndTest, ADockStartedAfterTheGuardStaysHidden) {
    dock_.reset();
    std::string error;
    dock_ = PlankDock::start(rig(), "DUMMY1", 1079, error);
    ASSERT_TRUE(dock_) << error;
    for (int x = 1925; x < 3840; x += 190) {
        rig().moveAbsolute(x, 1079);
        EXPECT_LT(rig().pointer().y, 1068);
    }
    rig().runFor(0.2);
    EXPECT_EQ(dock_->revealsSinceLastAsked(), 0);
}

TEST_F(PlankEndToEndTest, WithTheUnlockKeyHeldTheDockReveals) {
    struct Way {
        const char* name;
        std::vector<std::string> move; // xdotool's arguments
    };
    for (const Way& way : {Way{"an absolute move", {"mousemove", "2880", "1079"}},
                           Way{"a push", {"mousemove_relative", "--", "0", "300"}}}) {
        SCOPED_TRACE(way.name);
        rig().moveAbsolute(2880, 900);
        ASSERT_TRUE(dock_->waitUntilHidden(5));
        ASSERT_TRUE(xdotool({"keydown", "alt"}));
        ASSERT_TRUE(xdotool(way.move));
        if (rig().pointer().y < 1079) {
            ASSERT_TRUE(xdotool(way.move)); // a barrier lets a push through from its next motion on
        }
        EXPECT_EQ(rig().pointer().y, 1079);
        EXPECT_TRUE(dock_->waitUntilRevealed(5));
        EXPECT_EQ(dock_->revealsSinceLastAsked(), 1);
        ASSERT_TRUE(xdotool({"keyup", "alt"}));
    }
}

TEST_F(PlankEndToEndTest, AfterQuittingTheDockReveals) {
    rig().moveAbsolute(2880, 1079);
    ASSERT_LT(rig().pointer().y, 1068);

    guarded_.reset();
    rig().closeSession();
    rig().moveAbsolute(2880, 900);
    rig().moveAbsolute(2880, 1079);
    EXPECT_EQ(rig().pointer().y, 1079);
    EXPECT_TRUE(dock_->waitUntilRevealed(5));
}

} // namespace
} // namespace quillmere::testing
