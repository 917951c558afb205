#include <gtest/gtest.h>
// gtest first: the X11 headers' macros (None, Bool) clash with its names.
#include "PanelSessionFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quillmere::testing {
namespace {

namespace fs = std::filesystem;

// The version a cairo-dock prints, "3.4.1"; empty when it prints none.
std::string cairoDockVersion() {
    std::string out;
    if (FILE* pipe = popen("cairo-dock --version 2>/dev/null", "r")) {
        char buffer[64] = {};
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            out += buffer;
        }
        pclose(pipe);
    }
    return out.substr(0, out.find_first_of(" \n"));
}

// A real Cairo-Dock (its core, without plug-ins), its main dock at the left
// of DUMMY0 and kept hidden (its own file says so: [Position] screen border
// 3, num_screen 0; [Accessibility] visibility 5). It hides only under a
// compositor, xcompmgr here, and needs no window manager. Hidden, its window
// stays mapped with an empty input shape; it polls the pointer and comes up
// about a second after a push where it sits. Its theme is the one it ships,
// with launchers of its own in place of programs this machine may lack.
class CairoDockEndToEndTest : public PanelSessionFixture {
protected:
    void SetUp() override {
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        startSession("cairo-dock",
                     {"/usr/bin/cairo-dock", "/usr/bin/xcompmgr", "/usr/bin/dbus-daemon"});
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        rig().server().run({"sh", "-c", "xrandr --listmonitors >/dev/null"});
        compositor_ = spawn({"xcompmgr"}, "xcompmgr.log");
        writeTheme();
        writeConf(3, 0);
        ASSERT_NO_FATAL_FAILURE(openProbe());
        startDock();
        ASSERT_TRUE(waitFor([&] { return findDock(0, 1080) && isHidden(); }))
            << "Cairo-Dock did not hide at the left; see " << directory_;
        guarded_ = std::make_unique<GuardedSession>(rig(), rig().session().dock());
        guarded_->guard->start({}, QuillmereModifier::option, true);
        rig().settle();
    }

    void TearDown() override {
        PanelSessionFixture::TearDown();
        stop(compositor_);
    }

    // Where this version keeps its folder: $HOME/.config before 3.5,
    // $XDG_CONFIG_HOME from then on.
    void writeTheme() {
        version_ = cairoDockVersion();
        const bool followsXdg = version_ >= "3.5";
        const fs::path folder =
            (followsXdg ? directory_ / "config" : directory_ / ".config") / "cairo-dock";
        theme_ = folder / "current_theme";
        fs::create_directories(theme_);
        fs::copy("/usr/share/cairo-dock/themes/Default-Single", theme_,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::remove_all(theme_ / "launchers");
        fs::create_directory(theme_ / "launchers");
        for (int i = 1; i <= 4; ++i) {
            std::ofstream(theme_ / "launchers" / ("0" + std::to_string(i) + "item.desktop"))
                << "[Desktop Entry]\nContainer=_MainDock_\nName=Item " << i
                << "\nIcon=/usr/share/cairo-dock/cairo-dock.svg\nExec=true\nOrder=" << i
                << "\nIcon Type=0\nType=Application\n";
        }
        // As after a launch of this version earlier in the year: no
        // changelog or greeting dialog, which would keep the dock up.
        std::ofstream(folder / ".cairo-dock") << "[Launch]\nlast version=" << version_
                                              << "\ndefault backend=cairo\nlast year=9999\n"
                                                 "ping server=true\n[Gui]\nmode=0\n";
    }

    // As its settings window saves it: the theme's file with these values.
    void writeConf(int border, int screen) {
        std::ifstream in(theme_ / "cairo-dock.conf");
        std::ostringstream out;
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("screen border")) {
                line = "screen border=" + std::to_string(border);
            } else if (line.starts_with("num_screen")) {
                line = "num_screen=" + std::to_string(screen);
            } else if (line.starts_with("visibility=") || line.starts_with("visibility =")) {
                line = "visibility=5";
            }
            out << line << '\n';
        }
        in.close();
        const fs::path saved = theme_ / "cairo-dock.conf.new";
        std::ofstream(saved) << out.str();
        fs::rename(saved, theme_ / "cairo-dock.conf");
    }

    void startDock() { panel_ = spawn({"cairo-dock", "-f", "-c"}, "cairo-dock.log"); }

    // The main dock's window, along a whole side, its frame's corner here.
    bool findDock(int x, int length) {
        dock_ = findWindow(
            x_, DefaultRootWindow(x_), "cairo-dock",
            [&](const XWindowAttributes& a) {
                return a.map_state == IsViewable && a.x == x &&
                       (a.width == length || a.height == length);
            },
            1);
        return dock_ != None;
    }

    bool isHidden() { return inputBox(x_, dock_).width == 0; }

    pid_t compositor_ = -1;
    std::string version_;
    fs::path theme_;
    Window dock_ = None;
};

TEST_F(CairoDockEndToEndTest, APushAtItsEdgeStopsTheDockStaysHiddenAndPinningFreesTheOther) {
    expectLeftEdgeHeld();
    rig().runFor(1.5);
    EXPECT_TRUE(isHidden()) << "the dock came up";
    expectDiagGivesDummy0("left (Cairo-Dock)");

    expectPinningToDummy1FreesIt();

    expectTheKeyLetsItUp([&] { return !isHidden(); });
}

// Moved in its settings to the top of the second display: the file is
// followed at once (the dock reads it as it starts), and the dock started
// again sits where num_screen 1 names, DUMMY1, and is held there. Its
// screens count as the X server lists them, the primary first: with DUMMY1
// the primary, screen 1 is DUMMY0, and the zone moves there at once, the
// dock once it starts again (it keeps its place when only the primary changes).
TEST_F(CairoDockEndToEndTest, MovingItToTheTopOfTheOtherDisplayIsFollowed) {
    ASSERT_TRUE(waitFor([&] { return push(300, 540, -400, 0).x >= 12; }));
    writeConf(1, 1);
    EXPECT_TRUE(waitFor([&] { return push(2500, 300, 0, -400).y >= 12; }))
        << "the push at DUMMY1's top reached y " << rig().pointer().y;
    EXPECT_TRUE(waitFor([&] { return push(300, 540, -400, 0).x == 0; }))
        << "DUMMY0's left edge is still held";

    stop(panel_);
    startDock();
    ASSERT_TRUE(waitFor([&] { return findDock(1920, 1920) && isHidden(); }))
        << "Cairo-Dock did not hide at DUMMY1's top; see " << directory_;
    EXPECT_EQ(push(2880, 300, 0, -400).y, 12);
    rig().runFor(1.5);
    EXPECT_TRUE(isHidden()) << "the dock came up at the top";

    ASSERT_TRUE(
        rig().arrange({{"DUMMY0", 1920, 1080, 0, 0}, {"DUMMY1", 1920, 1080, 1920, 0, true}}));
    EXPECT_TRUE(waitFor([&] { return push(960, 300, 0, -400).y >= 12; }))
        << "the push at DUMMY0's top reached y " << rig().pointer().y;
    stop(panel_);
    startDock();
    EXPECT_TRUE(waitFor([&] { return findDock(0, 1920) && isHidden(); }))
        << "Cairo-Dock did not start at DUMMY0's top; see " << directory_;
    EXPECT_EQ(push(960, 300, 0, -400).y, 12);
}

} // namespace
} // namespace quillmere::testing
