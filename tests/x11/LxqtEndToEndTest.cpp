#include <gtest/gtest.h>
// gtest first: the X11 headers' macros (None, Bool) clash with its names.
#include "PanelSessionFixture.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace quillmere::testing {
namespace {

// The panel as LXQt's Configure Panel writes it, auto-hiding.
std::string panelConf(const std::string& position) {
    return "[General]\n__userfile__=true\npanels=panel1\n\n[panel1]\ndesktop=0\nhidable=true\n"
           "position=" +
           position + "\nshow-delay=0\nanimation-duration=0\nplugins=mainmenu\n";
}

// A real LXQt panel on the left of DUMMY0 (lxqt/panel.conf says so), the
// guard pinned to DUMMY1 with the session's own dock: the zone follows the
// panel's file along DUMMY0's left edge, x 0 to 11. Hidden, 4 pixels of the
// panel show (x -28); it hides only once the pointer has been over it.
class LxqtEndToEndTest : public PanelSessionFixture {
protected:
    void SetUp() override {
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        startSession("lxqt", {"/usr/bin/lxqt-panel", "/usr/bin/openbox", "/usr/bin/dbus-daemon"});
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        windowManager_ = spawn({"openbox", "--config-file", "/dev/null"}, "openbox.log");
        conf_ = directory_ / "config" / "lxqt" / "panel.conf";
        std::filesystem::create_directories(conf_.parent_path());
        std::ofstream(conf_) << panelConf("Left");
        panel_ = spawn({"lxqt-panel"}, "lxqt-panel.log");
        ASSERT_NO_FATAL_FAILURE(openProbe());
        ASSERT_TRUE(waitFor([&] { return findPanel() && panelLeft() == 0; }))
            << "the LXQt panel did not come up; see " << directory_;
        rig().moveAbsolute(10, 500);
        rig().moveAbsolute(900, 500);
        ASSERT_TRUE(waitFor([&] { return panelLeft() == -28; })) << "the LXQt panel did not hide";
        guarded_ = std::make_unique<GuardedSession>(rig(), rig().session().dock());
        ASSERT_TRUE(guarded_->pinTo(rig(), "DUMMY1"));
    }

    void TearDown() override {
        stop(windowManager_);
        PanelSessionFixture::TearDown();
    }

    bool findPanel() {
        window_ = findWindow(x_, DefaultRootWindow(x_), "lxqt-panel",
                             [](const XWindowAttributes& a) { return a.height == 1080; }, 2);
        return window_ != None;
    }

    // The panel window's left column in root coordinates: -28 hidden, 0 up.
    int panelLeft() const {
        int x = 0;
        int y = 0;
        Window child = None;
        if (window_ == None || XTranslateCoordinates(x_, window_, DefaultRootWindow(x_), 0, 0,
                                                     &x, &y, &child) == 0) {
            return -1000;
        }
        return x;
    }

    pid_t windowManager_ = -1;
    std::filesystem::path conf_;
    Window window_ = None;
};

TEST_F(LxqtEndToEndTest, APushAtItsEdgeStopsAndThePanelStaysDown) {
    expectLeftEdgeHeld(500);
    rig().runFor(0.5);
    EXPECT_EQ(panelLeft(), -28) << "the panel came up";

    expectTheKeyLetsItUp([&] { return panelLeft() == 0; }, 500);
}

// Its file changed before its window follows (the panel reads the file once
// it is restarted): the settings win over the window that is still at the left.
TEST_F(LxqtEndToEndTest, ItsFileWinsOverItsWindowAndItsEndFreesTheEdge) {
    ASSERT_TRUE(waitFor([&] { return push(300, 500, -400, 0).x >= 12; }));
    const auto saved = conf_.string() + ".new";
    std::ofstream(saved) << panelConf("Top");
    std::filesystem::rename(saved, conf_);
    EXPECT_TRUE(waitFor([&] { return push(500, 300, 0, -400).y >= 12; }))
        << "the push at the top reached y " << rig().pointer().y;
    EXPECT_TRUE(waitFor([&] { return push(300, 500, -400, 0).x == 0; }))
        << "the left edge is still guarded";
    stop(panel_);
    EXPECT_TRUE(waitFor([&] { return push(500, 300, 0, -400).y == 0; }))
        << "the top is still guarded once the panel quit";
}

} // namespace
} // namespace quillmere::testing
