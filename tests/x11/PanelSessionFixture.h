#pragma once

#include "GuardedSession.h"
#include "X11Fixture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gio/gio.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quillmere::testing {

// Two displays side by side, DUMMY0 the primary, and a desktop's panel that
// keeps its settings in dconf, on a session bus of its own that this process
// shares: the guard runs with the session's own dock, which reads the same
// settings the panel does.
class PanelSessionFixture : public X11Fixture {
protected:
    // Nothing is started when a tool is missing; the test is then skipped.
    void startSession(const std::string& name, const std::vector<const char*>& tools) {
        for (const char* tool : tools) {
            if (access(tool, X_OK) != 0) {
                GTEST_SKIP() << tool << " is not installed";
            }
        }
        ASSERT_TRUE(arrange());
        rig().moveAbsolute(960, 500);
        std::filesystem::create_directories(QUILLMERE_X11_TEST_SCRATCH_DIR);
        std::string pattern = std::string(QUILLMERE_X11_TEST_SCRATCH_DIR) + "/" + name + "-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        std::filesystem::create_directory(directory_ / "config");
        mkdir((directory_ / "runtime").c_str(), 0700);
        // This process reads what the panel reads: its bus and its settings.
        for (const auto& [variable, value] : std::vector<std::pair<std::string, std::string>>{
                 {"GSETTINGS_BACKEND", "dconf"},
                 {"XDG_DATA_DIRS", "/usr/local/share:/usr/share"},
                 {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (directory_ / "bus").string()},
                 {"XDG_RUNTIME_DIR", (directory_ / "runtime").string()},
                 {"XDG_CONFIG_HOME", (directory_ / "config").string()},
                 {"HOME", directory_.string()}}) {
            setenv(variable.c_str(), value.c_str(), 1);
        }
        unsetenv("GSETTINGS_SCHEMA_DIR");
        bus_ = spawn({"dbus-daemon", "--session", "--nofork",
                      "--address=unix:path=" + (directory_ / "bus").string()},
                     "bus.log");
        ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(directory_ / "bus"); }));
    }

    bool arrange() {
        return rig().arrange(
            {{"DUMMY0", 1920, 1080, 0, 0, true}, {"DUMMY1", 1920, 1080, 1920, 0}});
    }

    // The guard, pinned to DUMMY0, on the session's own dock.
    void guardDummy0() {
        guarded_ = std::make_unique<GuardedSession>(rig(), rig().session().dock());
        ASSERT_TRUE(guarded_->pinTo(rig(), "DUMMY0"));
    }

    // A connection of the test's own, to look at the panel's windows.
    void openProbe() {
        x_ = XOpenDisplay(rig().server().display().c_str());
        ASSERT_NE(x_, nullptr);
    }

    void TearDown() override {
        guarded_.reset();
        if (x_ != nullptr) {
            XCloseDisplay(x_);
            x_ = nullptr;
        }
        stop(panel_);
        stop(bus_);
        if (!directory_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(directory_, ignored);
        }
    }

    // Runs command on the rig's server with its output in log, in the folder.
    pid_t spawn(const std::vector<std::string>& command, const std::string& log) {
        std::vector<std::string> line{"sh", "-c", "exec \"$@\" >\"$0\" 2>&1",
                                      (directory_ / log).string()};
        line.insert(line.end(), command.begin(), command.end());
        return rig().server().spawn(line);
    }

    // As the panel's own settings write a key.
    bool set(const std::string& schema, const std::string& key, const std::string& value) {
        return rig().server().run({"gsettings", "set", schema, key, value}) == 0;
    }

    static void stop(pid_t& pid) {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }

    // Runs the server, the queue and the settings' notices until done() holds;
    // bounded only so that a missed change fails.
    bool waitFor(const std::function<bool()>& done, int seconds = 15) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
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

    // A push from a point by this much, as a mouse makes it; where the pointer ends.
    desktop::PixelPoint push(int fromX, int fromY, int dx, int dy) {
        rig().moveAbsolute(fromX, fromY);
        rig().xdotool({"mousemove_relative", "--", std::to_string(dx), std::to_string(dy)});
        rig().settle();
        return rig().pointer();
    }

    // The box around a window's input shape, in its own coordinates: what of
    // a panel that stays mapped while it hides still takes the pointer.
    struct InputBox {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        friend bool operator==(const InputBox&, const InputBox&) = default;
    };
    // Nothing for a window that is gone, as a panel's may be by the time it is read.
    static InputBox inputBox(Display* x, Window window) {
        int count = 0;
        int ordering = 0;
        XSync(x, False);
        const auto previous = XSetErrorHandler(+[](Display*, XErrorEvent*) { return 0; });
        XRectangle* rectangles = XShapeGetRectangles(x, window, ShapeInput, &count, &ordering);
        XSync(x, False);
        XSetErrorHandler(previous);
        InputBox box;
        for (int i = 0; i < count; ++i) {
            const XRectangle& r = rectangles[i];
            const int right = i == 0 ? r.x + r.width : std::max(box.x + box.width, r.x + r.width);
            const int bottom =
                i == 0 ? r.y + r.height : std::max(box.y + box.height, r.y + r.height);
            box.x = i == 0 ? r.x : std::min<int>(box.x, r.x);
            box.y = i == 0 ? r.y : std::min<int>(box.y, r.y);
            box.width = right - box.x;
            box.height = bottom - box.y;
        }
        if (rectangles != nullptr) {
            XFree(rectangles);
        }
        return box;
    }

    // What `quillmere-diag displays` says, run as a user runs it in this
    // session: on the rig's server, with this process's bus and settings.
    std::string diagDisplays() {
        const std::string command = "DISPLAY=" + rig().server().display() +
                                    " XDG_SESSION_TYPE=x11 " + QUILLMERE_DIAG_PATH +
                                    " displays 2>&1";
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        std::array<char, 4096> buffer{};
        for (std::size_t n;
             pipe != nullptr && (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
            out.append(buffer.data(), n);
        }
        if (pipe != nullptr) {
            pclose(pipe);
        }
        return out;
    }

    // Pinned to DUMMY1 instead: DUMMY0's left edge is still held, DUMMY1 is free.
    void expectPinningToDummy1FreesIt() {
        guarded_->guard->stop();
        ASSERT_TRUE(guarded_->pinTo(rig(), "DUMMY1"));
        EXPECT_EQ(push(200, 540, -300, 0).x, 12);
        EXPECT_EQ(push(2500, 700, 0, 400).y, 1079)
            << "the push on DUMMY1, where the guard is pinned, stopped";
    }

    // Pushes at DUMMY0's left edge, down its height: each stops 12 px in once
    // the zone is there.
    void expectLeftEdgeHeld(int fromY = 540) {
        ASSERT_TRUE(waitFor([&] { return push(300, fromY, -400, 0).x >= 12; }))
            << "the push reached x " << rig().pointer().x;
        for (int y = 60; y < 1080; y += 240) {
            EXPECT_EQ(push(200, y, -300, 0).x, 12) << "at y " << y;
        }
    }

    // With the unlock key held a push at DUMMY0's left edge reaches it, and
    // the panel comes up.
    void expectTheKeyLetsItUp(const std::function<bool()>& isUp, int fromY = 540) {
        ASSERT_TRUE(rig().xdotool({"keydown", "alt"}));
        push(300, fromY, -400, 0);
        if (rig().pointer().x > 0) {
            // A barrier lets a push through from its next motion on.
            push(rig().pointer().x, fromY, -100, 0);
        }
        EXPECT_EQ(rig().pointer().x, 0);
        EXPECT_TRUE(waitFor(isUp, 4)) << "the key did not let it up";
        ASSERT_TRUE(rig().xdotool({"keyup", "alt"}));
    }

    // quillmere-diag names the main display, DUMMY0, and the edge given for it.
    void expectDiagGivesDummy0(const std::string& edge) {
        const std::string diag = diagDisplays();
        EXPECT_NE(diag.find("display 1: DUMMY0 (main)"), std::string::npos) << diag;
        EXPECT_NE(diag.find("  dock edge:    " + edge + "\n"), std::string::npos) << diag;
    }

    // The first window below parent, down to depth levels (a window manager
    // holds a panel's window in a frame of its own), of this instance name
    // whose attributes match.
    static Window findWindow(Display* x, Window parentWindow, const std::string& name,
                             const std::function<bool(const XWindowAttributes&)>& matches,
                             int depth) {
        // Held still while it is looked through: a window the panel destroys
        // between the listing and the reading of it would be an X error.
        XGrabServer(x);
        const Window found = findWindowIn(x, parentWindow, name, matches, depth);
        XUngrabServer(x);
        XFlush(x);
        return found;
    }

    static Window findWindowIn(Display* x, Window parentWindow, const std::string& name,
                               const std::function<bool(const XWindowAttributes&)>& matches,
                               int depth) {
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        Window found = None;
        if (XQueryTree(x, parentWindow, &root, &parent, &children, &count) != 0) {
            for (unsigned int i = 0; i < count && found == None; ++i) {
                XClassHint hint{};
                XWindowAttributes attributes{};
                if (XGetClassHint(x, children[i], &hint) != 0) {
                    if (hint.res_name != nullptr && hint.res_name == name &&
                        XGetWindowAttributes(x, children[i], &attributes) != 0 &&
                        matches(attributes)) {
                        found = children[i];
                    }
                    XFree(hint.res_name);
                    XFree(hint.res_class);
                }
                if (found == None && depth > 1) {
                    found = findWindowIn(x, children[i], name, matches, depth - 1);
                }
            }
            XFree(children);
        }
        return found;
    }

    std::filesystem::path directory_;
    Display* x_ = nullptr;
    pid_t bus_ = -1;
    pid_t panel_ = -1;
    std::unique_ptr<GuardedSession> guarded_;
};

} // namespace quillmere::testing
