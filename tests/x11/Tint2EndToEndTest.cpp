#include <gtest/gtest.h>
// gtest first: the X11 headers' macros (None, Bool) clash with its names.
#include "X11Fixture.h"
#include "engine/DockMouseGuard.h"
#include "platform/fake/FakeServices.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gio/gio.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace quillmere::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* tint2Binary = "/usr/bin/tint2";
constexpr const char* tint2Defaults = "/etc/xdg/tint2/tint2rc";

// tint2's own default file with the panel placed and hiding at once.
std::string tint2rc(const std::string& position) {
    std::ifstream defaults(tint2Defaults);
    std::stringstream text;
    std::string line;
    while (std::getline(defaults, line)) {
        if (line.starts_with("panel_position ") || line.starts_with("panel_monitor ") ||
            line.starts_with("autohide")) {
            continue;
        }
        text << line << '\n';
    }
    text << "panel_position = " << position << "\npanel_monitor = 1\nautohide = 1\n"
         << "autohide_show_timeout = 0\nautohide_hide_timeout = 0\nautohide_height = 2\n";
    return text.str();
}

// The frame in root coordinates of tint2's panel window, a DOCK window of class tint2.
struct PanelWindow {
    explicit PanelWindow(const std::string& display) : x(XOpenDisplay(display.c_str())) {}
    ~PanelWindow() {
        if (x != nullptr) {
            XCloseDisplay(x);
        }
    }
    PanelWindow(const PanelWindow&) = delete;
    PanelWindow& operator=(const PanelWindow&) = delete;

    bool find() {
        window = search(DefaultRootWindow(x), 2);
        return window != None;
    }

    // The window manager holds the panel's window in a frame of its own.
    Window search(Window parentWindow, int depth) const {
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        Window found = None;
        if (XQueryTree(x, parentWindow, &root, &parent, &children, &count) != 0) {
            for (unsigned int i = 0; i < count && found == None; ++i) {
                XClassHint hint{};
                if (XGetClassHint(x, children[i], &hint) != 0) {
                    if (hint.res_class != nullptr && std::string(hint.res_class) == "Tint2") {
                        found = children[i];
                    }
                    XFree(hint.res_name);
                    XFree(hint.res_class);
                }
                if (found == None && depth > 1) {
                    found = search(children[i], depth - 1);
                }
            }
            XFree(children);
        }
        return found;
    }

    // Width and height: the hidden panel is 2 px across its edge.
    std::pair<int, int> size() const {
        XWindowAttributes attributes{};
        if (window == None || XGetWindowAttributes(x, window, &attributes) == 0) {
            return {0, 0};
        }
        return {attributes.width, attributes.height};
    }

    Display* x;
    Window window = None;
};

// A real tint2, hidden on the left of DUMMY0 (its settings say so), the guard
// pinned to DUMMY1 with the session's own dock: the zone follows tint2's
// settings along DUMMY0's left edge, x 0 to 11.
class Tint2EndToEndTest : public X11Fixture {
protected:
    void SetUp() override {
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        if (access(tint2Binary, X_OK) != 0 || access(tint2Defaults, R_OK) != 0 ||
            access("/usr/bin/openbox", X_OK) != 0) {
            GTEST_SKIP() << "tint2 or openbox is not installed";
        }
        ASSERT_TRUE(
            rig().arrange({{"DUMMY0", 1920, 1080, 0, 0, true}, {"DUMMY1", 1920, 1080, 1920, 0}}));
        rig().moveAbsolute(2880, 500);
        fs::create_directories(QUILLMERE_X11_TEST_SCRATCH_DIR);
        std::string pattern = std::string(QUILLMERE_X11_TEST_SCRATCH_DIR) + "/tint2-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        config_ = directory_ / "left.tint2rc";
        // tint2 draws its panel only under a window manager.
        windowManager_ = rig().server().spawn({"sh", "-c", "exec openbox >\"$0\" 2>&1",
                                               (directory_ / "openbox.log").string()});
        std::ofstream(config_) << tint2rc("center left vertical");
        tint2_ = rig().server().spawn({"sh", "-c", "exec \"$@\" >\"$0\" 2>&1",
                                       (directory_ / "tint2.log").string(), tint2Binary, "-c",
                                       config_.string()});
        panel_ = std::make_unique<PanelWindow>(rig().server().display());
        ASSERT_TRUE(waitFor([&] { return panel_->find() && panel_->size().first <= 2; }))
            << "tint2 did not come up hidden on the left; see " << (directory_ / "tint2.log");

        platform_ = std::make_unique<platform::Platform>(platform::Platform{
            rig().queue(), rig().session().taps(), rig().session().displays(),
            rig().session().dock(), rig().session().trust(), opener_, settings_, languages_,
            loginItem_});
        guard_ = DockMouseGuard::create(*platform_);
        for (const auto& display : DockMouseGuard::displays(*platform_)) {
            if (display.name == "DUMMY1") {
                guard_->start(display.id, QuillmereModifier::option, false);
            }
        }
        rig().settle();
        ASSERT_TRUE(guard_->isRunning());
    }

    void TearDown() override {
        guard_.reset();
        platform_.reset();
        panel_.reset();
        quit();
        stop(windowManager_);
        if (!directory_.empty()) {
            std::error_code ignored;
            fs::remove_all(directory_, ignored);
        }
    }

    void quit() { stop(tint2_); }

    static void stop(pid_t& pid) {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }

    // Runs the server, the queue and the settings' notices until done() holds;
    // bounded only so that a missed change fails.
    bool waitFor(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            rig().runFor(0.02);
        }
        return true;
    }

    // A push from inside DUMMY0 towards a point at its edge, as a mouse makes it.
    desktop::PixelPoint push(int fromX, int fromY, int dx, int dy) {
        rig().moveAbsolute(fromX, fromY);
        rig().xdotool({"mousemove_relative", "--", std::to_string(dx), std::to_string(dy)});
        rig().settle();
        return rig().pointer();
    }

    fs::path directory_;
    fs::path config_;
    pid_t tint2_ = -1;
    pid_t windowManager_ = -1;
    std::unique_ptr<PanelWindow> panel_;
    fake::FakeOpener opener_;
    fake::FakeSettingsStore settings_;
    fake::FakeLanguageSource languages_;
    fake::FakeLoginItem loginItem_;
    std::unique_ptr<platform::Platform> platform_;
    std::shared_ptr<DockMouseGuard> guard_;
};

TEST_F(Tint2EndToEndTest, APushAtItsEdgeStopsAndThePanelStaysDown) {
    const auto dock = rig().session().dock().current();
    ASSERT_TRUE(dock);
    EXPECT_EQ(dock->name, "tint2");
    EXPECT_EQ(dock->edge, DockPosition::left);
    ASSERT_TRUE(waitFor([&] { return push(300, 500, -400, 0).x >= 12; }))
        << "the push reached x " << rig().pointer().x;
    for (int y = 100; y < 1080; y += 240) {
        EXPECT_GE(push(200, y, -300, 0).x, 12) << "at y " << y;
    }
    rig().runFor(0.5);
    EXPECT_LE(panel_->size().first, 2) << "tint2 came up";
    // DUMMY1, where the guard is pinned, is left alone.
    EXPECT_EQ(push(2200, 500, -250, 0).x, 1950);
}

TEST_F(Tint2EndToEndTest, WithTheUnlockKeyHeldThePanelComesUp) {
    ASSERT_TRUE(waitFor([&] { return push(300, 500, -400, 0).x >= 12; }));
    ASSERT_TRUE(rig().xdotool({"keydown", "alt"}));
    push(300, 500, -400, 0);
    if (rig().pointer().x > 0) {
        // A barrier lets a push through from its next motion on.
        push(rig().pointer().x, 500, -100, 0);
    }
    EXPECT_EQ(rig().pointer().x, 0);
    EXPECT_TRUE(waitFor([&] { return panel_->size().first > 2; })) << "tint2 did not come up";
    ASSERT_TRUE(rig().xdotool({"keyup", "alt"}));
}

TEST_F(Tint2EndToEndTest, MovingThePanelInItsSettingsMovesTheZone) {
    ASSERT_TRUE(waitFor([&] { return push(300, 500, -400, 0).x >= 12; }));
    // As tint2's settings program saves a file and tells the panel to read it.
    const fs::path saved = config_.string() + ".new";
    std::ofstream(saved) << tint2rc("top center horizontal");
    fs::rename(saved, config_);
    kill(tint2_, SIGUSR1);
    EXPECT_TRUE(waitFor([&] { return push(500, 300, 0, -400).y >= 12; }))
        << "the push at the top reached y " << rig().pointer().y;
    EXPECT_TRUE(waitFor([&] { return push(300, 500, -400, 0).x == 0; }))
        << "the left edge is still guarded";
    rig().runFor(0.5);
    EXPECT_LE(panel_->size().second, 2) << "tint2 came up at the top";
}

TEST_F(Tint2EndToEndTest, AfterThePanelQuitsItsEdgeIsFree) {
    ASSERT_TRUE(waitFor([&] { return push(300, 500, -400, 0).x >= 12; }));
    quit();
    EXPECT_TRUE(waitFor([&] { return push(300, 500, -400, 0).x == 0; }))
        << "the left edge is still guarded";
}

} // namespace
} // namespace quillmere::testing
