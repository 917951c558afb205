#include <gtest/gtest.h>
// gtest first: the X11 headers' macros (None, Bool) clash with its names.
#include "PanelSessionFixture.h"

#include <string>
#include <vector>

namespace quillmere::testing {
namespace {

constexpr const char* toplevel = "org.mate.panel.toplevel:/org/mate/panel/toplevels/top/";

// A real mate-panel, one auto-hiding panel at the top of DUMMY1 (its own
// settings say so, in dconf on a bus of its own), the guard pinned to DUMMY0
// with the session's own dock: the zone follows the panel's settings along
// DUMMY1's top edge, y 0 to 11. MATE's panel runs without a window manager.
class MateEndToEndTest : public PanelSessionFixture {
protected:
    void SetUp() override {
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        startSession("mate", {"/usr/bin/mate-panel", "/usr/bin/dbus-daemon", "/usr/bin/gsettings"});
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // GTK sees the second output only once something has listed the monitors.
        rig().server().run({"sh", "-c", "xrandr --listmonitors >/dev/null"});
        ASSERT_TRUE(set("org.mate.panel", "toplevel-id-list", "['top']"));
        ASSERT_TRUE(set("org.mate.panel", "object-id-list", "[]"));
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {"orientation", "top"},
                 {"monitor", "1"},
                 {"expand", "true"},
                 {"auto-hide", "true"},
                 {"unhide-delay", "0"},
                 {"hide-delay", "0"}}) {
            ASSERT_TRUE(set(toplevel, key, value)) << key;
        }
        panel_ = spawn({"mate-panel"}, "mate-panel.log");
        ASSERT_NO_FATAL_FAILURE(openProbe());
        ASSERT_TRUE(waitFor([&] { return findPanel() && panelTop() == -23; }))
            << "mate-panel did not come up hidden at the top; see " << directory_;
        guardDummy0();
    }

    // The panel's DOCK window across DUMMY1 (mate-panel has others).
    bool findPanel() {
        window_ = findWindow(x_, DefaultRootWindow(x_), "mate-panel",
                             [](const XWindowAttributes& a) { return a.width == 1920; }, 1);
        return window_ != None;
    }

    // The panel window's top row: -23 while hidden (one row of it shows), 0 when up.
    int panelTop() const {
        XWindowAttributes attributes{};
        return window_ != None && XGetWindowAttributes(x_, window_, &attributes) != 0
                   ? attributes.y
                   : -1000;
    }

    Window window_ = None;
};

TEST_F(MateEndToEndTest, APushAtTheTopStopsAndThePanelStaysDown) {
    ASSERT_TRUE(waitFor([&] { return push(2500, 300, 0, -400).y >= 12; }))
        << "the push reached y " << rig().pointer().y;
    for (int x = 1950; x < 3840; x += 380) {
        EXPECT_GE(push(x, 200, 0, -300).y, 12) << "at x " << x;
    }
    rig().runFor(0.5);
    EXPECT_EQ(panelTop(), -23) << "the panel came up";
    // DUMMY0, where the guard is pinned, is left alone.
    EXPECT_EQ(push(500, 300, 0, -400).y, 0);
    const auto dock = rig().session().dock().current();
    ASSERT_TRUE(dock);
    EXPECT_EQ(dock->name, "MATE panel");
}

TEST_F(MateEndToEndTest, WithTheUnlockKeyHeldThePanelComesUp) {
    ASSERT_TRUE(waitFor([&] { return push(2500, 300, 0, -400).y >= 12; }));
    ASSERT_TRUE(rig().xdotool({"keydown", "alt"}));
    push(2500, 300, 0, -400);
    if (rig().pointer().y > 0) {
        // A barrier lets a push through from its next motion on.
        push(2500, rig().pointer().y, 0, -100);
    }
    EXPECT_EQ(rig().pointer().y, 0);
    EXPECT_TRUE(waitFor([&] { return panelTop() == 0; })) << "the panel did not come up";
    ASSERT_TRUE(rig().xdotool({"keyup", "alt"}));
}

TEST_F(MateEndToEndTest, MovingThePanelInItsSettingsMovesTheZone) {
    ASSERT_TRUE(waitFor([&] { return push(2500, 300, 0, -400).y >= 12; }));
    // As the panel's Properties write it.
    ASSERT_TRUE(set(toplevel, "orientation", "bottom"));
    EXPECT_TRUE(waitFor([&] { return push(2500, 700, 0, 400).y <= 1067; }))
        << "the push at the bottom reached y " << rig().pointer().y;
    EXPECT_TRUE(waitFor([&] { return push(2500, 300, 0, -400).y == 0; }))
        << "the top is still guarded";
}

TEST_F(MateEndToEndTest, AfterThePanelQuitsTheTopIsFree) {
    ASSERT_TRUE(waitFor([&] { return push(2500, 300, 0, -400).y >= 12; }));
    stop(panel_);
    EXPECT_TRUE(waitFor([&] { return push(2500, 300, 0, -400).y == 0; }))
        << "the top is still guarded";
}

} // namespace
} // namespace quillmere::testing
