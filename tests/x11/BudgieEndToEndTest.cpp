#include <gtest/gtest.h>
// gtest first: the X11 headers' macros (None, Bool) clash with its names.
#include "PanelSessionFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace quillmere::testing {
namespace {

constexpr const char* panelId = "5b1c4f0e-7a3d-4c2b-9e61-0d8f2a7c3b19";
const std::string panelKeys =
    std::string("com.solus-project.budgie-panel.panel:/com/solus-project/budgie-panel/panels/{") +
    panelId + "}/";

// A real Budgie panel at the left of DUMMY0, the primary display (Budgie
// keeps its panels there), set to hide intelligently in its own settings:
// it hides while the active window comes near it, so a window of the test's
// own stands over DUMMY0, under openbox (Budgie follows the windows through
// the window manager). Hidden, the panel's window stays mapped and only its
// input shape shrinks to the column at the edge. The guard is pinned to
// DUMMY1 with the session's own dock.
class BudgieEndToEndTest : public PanelSessionFixture {
protected:
    void SetUp() override {
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        startSession("budgie", {"/usr/bin/budgie-panel", "/usr/bin/openbox", "/usr/bin/dbus-daemon",
                                "/usr/bin/gsettings"});
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // GTK sees the second output only once something has listed the monitors.
        rig().server().run({"sh", "-c", "xrandr --listmonitors >/dev/null"});
        windowManager_ = spawn({"openbox", "--config-file", "/dev/null"}, "openbox.log");
        // One panel and no applets (the status applet needs upower); a
        // migrated layout, so that none are added.
        ASSERT_TRUE(
            set("com.solus-project.budgie-panel", "panels", std::string("['") + panelId + "']"));
        ASSERT_TRUE(set("com.solus-project.budgie-panel", "migration-level", "1"));
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {"location", "left"}, {"autohide", "intelligent"}, {"applets", "[]"}}) {
            ASSERT_TRUE(set(panelKeys, key, value)) << key;
        }
        ASSERT_NO_FATAL_FAILURE(openProbe());
        startPanel();
        ASSERT_TRUE(waitFor([&] { return findPanel(1080) && isHidden(); }))
            << "the Budgie panel did not hide at the left; see " << directory_;
        guarded_ = std::make_unique<GuardedSession>(rig(), rig().session().dock());
        ASSERT_TRUE(guarded_->pinTo(rig(), "DUMMY1"));
    }

    void TearDown() override {
        PanelSessionFixture::TearDown();
        stop(windowManager_);
    }

    // The panel, and an active window over DUMMY0 for it to make way for.
    void startPanel() {
        panel_ = spawn({"budgie-panel", "--replace"}, "budgie-panel.log");
        if (window_ == None) {
            window_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 100, 100, 1700, 900, 0, 0, 0);
            XMapWindow(x_, window_);
            XFlush(x_);
        }
    }

    // The panel's DOCK window, along a whole side of DUMMY0 (it has others).
    bool findPanel(int length) {
        panelWindow_ = findWindow(
            x_, DefaultRootWindow(x_), "budgie-panel",
            [&](const XWindowAttributes& a) {
                return a.map_state == IsViewable && std::max(a.width, a.height) == length;
            },
            2);
        return panelWindow_ != None;
    }

    // Hidden, the panel takes the pointer along one row or column only.
    bool isHidden() {
        const InputBox box = inputBox(x_, panelWindow_);
        return std::min(box.width, box.height) == 1;
    }

    bool isUp() {
        const InputBox box = inputBox(x_, panelWindow_);
        return std::min(box.width, box.height) > 1;
    }

    pid_t windowManager_ = -1;
    Window window_ = None;
    Window panelWindow_ = None;
};

TEST_F(BudgieEndToEndTest, APushAtItsEdgeStopsThePanelStaysDownAndTheKeyLetsItUp) {
    expectLeftEdgeHeld();
    rig().runFor(0.5);
    EXPECT_TRUE(isHidden()) << "the panel came up";
    // DUMMY1, where the guard is pinned, is left alone.
    EXPECT_EQ(push(2500, 700, 0, 400).y, 1079);
    expectDiagGivesDummy0("left (Budgie panel)");
    expectTheKeyLetsItUp([&] { return isUp(); });
}

// Budgie's settings window writes the new edge and moves the panel in the
// same step; the panel itself reads the key only when it starts. The key is
// followed at once, the settings winning over the window still at the left;
// the panel started again hides at the top, and stays down there.
TEST_F(BudgieEndToEndTest, MovingThePanelToTheTopMovesTheZoneAndItsEndFreesTheEdge) {
    ASSERT_TRUE(waitFor([&] { return push(300, 540, -400, 0).x >= 12; }));
    ASSERT_TRUE(set(panelKeys, "location", "top"));
    EXPECT_TRUE(waitFor([&] { return push(960, 300, 0, -400).y >= 12; }))
        << "the push at the top reached y " << rig().pointer().y;
    EXPECT_TRUE(waitFor([&] { return push(300, 540, -400, 0).x == 0; }))
        << "the left edge is still guarded";

    stop(panel_);
    startPanel();
    ASSERT_TRUE(waitFor([&] { return findPanel(1920) && isHidden(); }))
        << "the Budgie panel did not hide at the top; see " << directory_;
    EXPECT_EQ(push(960, 300, 0, -400).y, 12);
    rig().runFor(0.5);
    EXPECT_TRUE(isHidden()) << "the panel came up at the top";

    stop(panel_);
    EXPECT_TRUE(waitFor([&] { return push(960, 300, 0, -400).y == 0; }))
        << "the top is still guarded once the panel quit";
}

} // namespace
} // namespace quillmere::testing
