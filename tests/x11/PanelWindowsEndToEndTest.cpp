#include <gtest/gtest.h>
// gtest first: the X11 headers' macros (None, Bool) clash with its names.
#include "GuardedSession.h"
#include "X11Fixture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glib.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quillmere::testing {
namespace {

// tint2, a panel Quillmere has no code of its own for, found by its windows
// alone: on the left of DUMMY0 and at the top of DUMMY1, hiding to 2 pixels
// at once, under openbox (tint2 waits for a window manager).
class PanelWindowsEndToEndTest : public X11Fixture {
protected:
    void SetUp() override {
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        for (const char* tool : {"/usr/bin/tint2", "/usr/bin/openbox"}) {
            if (access(tool, X_OK) != 0) {
                GTEST_SKIP() << tool << " is not installed";
            }
        }
        ASSERT_TRUE(
            rig().arrange({{"DUMMY0", 1920, 1080, 0, 0, true}, {"DUMMY1", 1920, 1080, 1920, 0}}));
        rig().moveAbsolute(960, 540);
        char pattern[] = "/tmp/quillmere-panels.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        windowManager_ = rig().server().spawn({"openbox", "--config-file", "/dev/null"});
        rig().runFor(0.3);
        left_ = startTint2("left", "center left vertical", 1);
        top_ = startTint2("top", "top center horizontal", 2);
        probe_ = XOpenDisplay(rig().server().display().c_str());
        ASSERT_NE(probe_, nullptr);

        guarded_ = std::make_unique<GuardedSession>(rig(), rig().session().dock());
        guard_ = guarded_->guard;
        guard_->start({}, QuillmereModifier::option, true);
    }

    void TearDown() override {
        guard_.reset();
        guarded_.reset();
        if (probe_ != nullptr) {
            XCloseDisplay(probe_);
        }
        for (const pid_t pid : {left_, top_, windowManager_}) {
            stop(pid);
        }
        if (!directory_.empty()) {
            std::filesystem::remove_all(directory_);
        }
    }

    static void stop(pid_t pid) {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    std::string writeConfig(const std::string& name, const std::string& position, int monitor,
                            bool hides = true) {
        const std::string path = directory_ + "/" + name + ".tint2rc";
        std::ofstream(path) << "panel_items = T\npanel_size = 100% 30\npanel_margin = 0 0\n"
                               "panel_padding = 0 0 0\npanel_layer = top\n"
                               "autohide = "
                            << (hides ? 1 : 0)
                            << "\nautohide_show_timeout = 0\n"
                               "autohide_hide_timeout = 0\nautohide_height = 2\n"
                               "strut_policy = follow_size\n"
                               "panel_position = "
                            << position << "\npanel_monitor = " << monitor << "\n";
        return path;
    }

    pid_t startTint2(const std::string& name, const std::string& position, int monitor) {
        return rig().server().spawn({"sh", "-c", "exec tint2 -c \"$0\" >/dev/null 2>&1",
                                     writeConfig(name, position, monitor)});
    }

    // Runs the server, the settings' notices and the queue until the guard
    // keeps these zones; bounded only so that a missed change fails.
    bool waitForZones(const std::vector<TriggerZone>& expected) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (guard_->cachedTriggerZones() != expected &&
               std::chrono::steady_clock::now() < deadline) {
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            rig().runFor(0.02);
        }
        return guard_->cachedTriggerZones() == expected;
    }

    // The thinnest of tint2's windows whose frame lies within this area, in root
    // coordinates: 2 while it hides there.
    int panelThickness(const desktop::PixelRect& area) {
        int thinnest = 0;
        const std::function<void(Window)> visit = [&](Window window) {
            Window root = None;
            Window parent = None;
            Window* children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(probe_, window, &root, &parent, &children, &count) == 0) {
                return;
            }
            for (unsigned int i = 0; i < count; ++i) {
                XClassHint hint{};
                XWindowAttributes attributes{};
                Window child = None;
                int x = 0;
                int y = 0;
                if (XGetClassHint(probe_, children[i], &hint) != 0) {
                    const bool isTint2 =
                        hint.res_class != nullptr && std::string(hint.res_class) == "Tint2";
                    XFree(hint.res_name);
                    XFree(hint.res_class);
                    if (isTint2 && XGetWindowAttributes(probe_, children[i], &attributes) != 0 &&
                        XTranslateCoordinates(probe_, children[i], root, 0, 0, &x, &y, &child) &&
                        area.contains(x, y)) {
                        const int thickness = std::min(attributes.width, attributes.height);
                        thinnest = thinnest == 0 ? thickness : std::min(thinnest, thickness);
                    }
                }
                visit(children[i]);
            }
            if (children != nullptr) {
                XFree(children);
            }
        };
        visit(DefaultRootWindow(probe_));
        return thinnest;
    }

    std::string directory_;
    pid_t windowManager_ = -1;
    pid_t left_ = -1;
    pid_t top_ = -1;
    Display* probe_ = nullptr;
    std::unique_ptr<GuardedSession> guarded_;
    std::shared_ptr<DockMouseGuard> guard_;
};

const TriggerZone leftOfA{{0, 0, 12, 1080}, {12, 0}};
const TriggerZone bottomOfA{{0, 1068, 1920, 12}, {0, -12}};
const TriggerZone topOfB{{1920, 0, 1920, 12}, {0, 12}};
const TriggerZone bottomOfB{{1920, 1068, 1920, 12}, {0, -12}};
const desktop::PixelRect leftArea{0, 0, 40, 1080};
const desktop::PixelRect topArea{1920, 0, 1920, 40};

TEST_F(PanelWindowsEndToEndTest, EachPanelIsGuardedAtItsOwnEdgeAndFollowed) {
    ASSERT_TRUE(waitForZones({leftOfA, topOfB}));
    ASSERT_TRUE(guard_->isRunning());
    const auto found = rig().session().dock().current();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "tint2");

    // A push at each panel's edge stops short of it, and the panels stay down:
    // hidden first, which tint2 does in its own time after it starts.
    const auto bothHidden = [this] {
        return panelThickness(leftArea) == 2 && panelThickness(topArea) == 2;
    };
    for (int i = 0; i < 100 && !bothHidden(); ++i) {
        rig().runFor(0.05);
    }
    ASSERT_TRUE(bothHidden()) << "tint2 never hid: " << panelThickness(leftArea) << ", "
                              << panelThickness(topArea);
    rig().moveAbsolute(300, 540);
    ASSERT_TRUE(rig().xdotool({"mousemove_relative", "--", "-400", "0"}));
    EXPECT_GE(rig().pointer().x, 12);
    rig().moveAbsolute(2800, 300);
    ASSERT_TRUE(rig().xdotool({"mousemove_relative", "--", "0", "-400"}));
    EXPECT_GE(rig().pointer().y, 12);
    rig().runFor(0.3);
    EXPECT_EQ(panelThickness(leftArea), 2);
    EXPECT_EQ(panelThickness(topArea), 2);

    // The unlock key lets the push through, and the panel comes up.
    rig().moveAbsolute(300, 540);
    ASSERT_TRUE(rig().xdotool({"keydown", "alt"}));
    for (int i = 0; i < 2 && rig().pointer().x > 0; ++i) {
        ASSERT_TRUE(rig().xdotool({"mousemove_relative", "--", "-400", "0"}));
    }
    EXPECT_EQ(rig().pointer().x, 0);
    rig().runFor(0.3);
    EXPECT_GT(panelThickness(leftArea), 2);
    ASSERT_TRUE(rig().xdotool({"keyup", "alt"}));
    rig().moveAbsolute(960, 540);

    // Moved to the bottom while guarded: the zone follows.
    writeConfig("left", "bottom center horizontal", 1);
    kill(left_, SIGUSR1);
    EXPECT_TRUE(waitForZones({bottomOfA, topOfB}));

    // Always shown: it never pops up, and its display needs no zone.
    writeConfig("left", "bottom center horizontal", 1, false);
    kill(left_, SIGUSR1);
    EXPECT_TRUE(waitForZones({topOfB}));

    // Quit: its display keeps the bottom, as where no panel is found.
    stop(top_);
    top_ = -1;
    EXPECT_TRUE(waitForZones({bottomOfB}));
    EXPECT_TRUE(guard_->isRunning());
}

} // namespace
} // namespace quillmere::testing
