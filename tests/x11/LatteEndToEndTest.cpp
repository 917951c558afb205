#include <gtest/gtest.h>
// gtest first: the X11 headers' macros (None, Bool) clash with its names.
#include "PanelSessionFixture.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace quillmere::testing {
namespace {

namespace fs = std::filesystem;

// Latte Dock and the KWin it needs are Plasma 5 programs: they run from a
// Debian 12 chroot (tools/debian-chroot, built once by the x11_latte_chroot
// fixture) as clients of the rig's server, their folder this test's own,
// bound at the same path inside, so that Quillmere reads their files where
// their processes say they are.
const char* const chrootPackages = "dbus kactivitymanagerd kwin-x11 latte-dock";

std::string latteChroot() {
    std::string out;
    const std::string command =
        std::string(QUILLMERE_SOURCE_DIR "/tools/debian-chroot path bookworm ") + chrootPackages +
        " 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512] = {};
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            out += buffer;
        }
        if (pclose(pipe) != 0) {
            out.clear();
        }
    }
    while (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

// One auto-hiding Latte dock (visibility 1) at the left of DUMMY0, the
// primary, from the layout Latte ships, under kwin_x11, whose screen edges
// bring it back. Hidden, the dock's window stays mapped and takes the
// pointer in a 2-px strip at the edge.
class LatteEndToEndTest : public PanelSessionFixture {
protected:
    void SetUp() override {
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        startSession("latte", {"/usr/bin/dbus-daemon", "/usr/bin/gdbus"});
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        root_ = latteChroot();
        if (root_.empty() || !fs::exists(root_ / "usr/bin/latte-dock")) {
            GTEST_SKIP() << "no Debian 12 chroot with Latte Dock (tools/debian-chroot needs root)";
        }
        rig().server().run({"sh", "-c", "xrandr --listmonitors >/dev/null"});
        fs::create_directories(directory_ / "config" / "latte");
        // With several layouts at once, each runs on the activities it names.
        writeLayout("Left", 5, runsManyLayouts() ? "{0}" : "");
        writeLayout("Top", 3, runsManyLayouts() ? "{free-activities}" : "");
        std::ofstream(directory_ / "config" / "lattedockrc")
            << "[UniversalSettings]\nmemoryUsage=" << (runsManyLayouts() ? 1 : 0)
            << "\nshowInfoWindow=false\nsingleModeLayoutName=Left\nversion=2\n";
        std::ofstream(directory_ / "running");
        std::ofstream(directory_ / "session.sh") << sessionScript;
        panel_ = spawn(
            {QUILLMERE_SOURCE_DIR "/tools/debian-chroot", "enter", "--overlay", root_.string(),
             "sh", "-c",
             "mkdir -p \"$QUILLMERE_CHROOT$0\" && mount --bind \"$0\" \"$QUILLMERE_CHROOT$0\" && "
             "exec chroot \"$QUILLMERE_CHROOT\" env -i PATH=/usr/bin:/bin HOME=\"$0\" "
             "XDG_CONFIG_HOME=\"$0/config\" XDG_RUNTIME_DIR=\"$0/runtime\" DISPLAY=\"$DISPLAY\" "
             "QT_QPA_PLATFORM=xcb XDG_SESSION_TYPE=x11 XDG_CURRENT_DESKTOP=KDE "
             "KDE_SESSION_VERSION=5 sh \"$0/session.sh\" \"$0\"",
             directory_.string()},
            "chroot.log");
        ASSERT_NO_FATAL_FAILURE(openProbe());
        ASSERT_TRUE(waitFor([&] { return findDock(true) && isHidden(); }, 60))
            << "Latte did not hide at the left; see " << directory_;
        guarded_ = std::make_unique<GuardedSession>(rig(), rig().session().dock());
        guarded_->guard->start({}, QuillmereModifier::option, true);
        rig().settle();
    }

    void TearDown() override {
        // The session ends by itself, so that the chroot's processes go with it.
        std::error_code ignored;
        fs::remove(directory_ / "running", ignored);
        for (int i = 0; i < 100 && panel_ > 0 && waitpid(panel_, nullptr, WNOHANG) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (panel_ > 0 && kill(panel_, 0) != 0) {
            panel_ = -1;
        }
        if (HasFailure()) {
            for (const char* log : {"chroot.log", "bus.log", "latte.log", "kwin.log"}) {
                std::ifstream in(directory_ / log);
                std::cerr << "--- " << log << '\n';
                for (std::string line; std::getline(in, line);) {
                    std::cerr << line << '\n';
                }
            }
        }
        PanelSessionFixture::TearDown();
    }

    virtual bool runsManyLayouts() const { return false; }

    // Latte's own layout, its dock at this edge (Plasma's numbers), auto-hiding.
    void writeLayout(const std::string& name, int location, const std::string& activities) {
        std::ifstream in(root_ / "usr/share/plasma/shells/org.kde.latte.shell/contents/templates/"
                                 "Default.layout.latte");
        std::ofstream out(directory_ / "config" / "latte" / (name + ".layout.latte"));
        std::string group;
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("[")) {
                group = line;
            }
            const bool dock = group == "[Containments][1]";
            if (dock && line.starts_with("visibility=")) {
                continue;
            }
            if (dock && line.starts_with("location=")) {
                line = "location=" + std::to_string(location);
            }
            if (group == "[LayoutSettings]" && line.starts_with("activities=")) {
                line = "activities=" + activities;
            }
            out << line << '\n';
            if (dock && line == "plugin=org.kde.latte.containment") {
                out << "visibility=1\n";
            }
        }
    }

    // The dock's window along DUMMY0's left side or top (KWin holds it in a
    // frame and a wrapper of its own).
    bool findDock(bool left) {
        dock_ = findWindow(
            x_, DefaultRootWindow(x_), "latte-dock",
            [&](const XWindowAttributes& a) {
                return a.map_state == IsViewable && (left ? a.height == 1080 && a.width < 400
                                                          : a.width == 1920 && a.height < 400);
            },
            3);
        return dock_ != None;
    }

    bool isHidden() {
        const InputBox box = inputBox(x_, dock_);
        return std::min(box.width, box.height) <= 2;
    }

    static constexpr const char* sessionScript = R"(dir=$1
dbus-daemon --session --nofork --address="unix:path=$dir/chroot-bus" >"$dir/bus.log" 2>&1 &
export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/chroot-bus"
while [ ! -S "$dir/chroot-bus" ]; do sleep 0.1; done
kwin_x11 >"$dir/kwin.log" 2>&1 &
sleep 1
/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd >"$dir/kactivitymanagerd.log" 2>&1 &
latte-dock >"$dir/latte.log" 2>&1 &
while [ -e "$dir/running" ]; do sleep 0.2; done
)";

    fs::path root_;
    Window dock_ = None;
};

TEST_F(LatteEndToEndTest, APushAtItsEdgeStopsTheDockStaysHiddenAndItFollowsAnotherLayout) {
    expectLeftEdgeHeld();
    rig().runFor(1);
    EXPECT_TRUE(isHidden()) << "the dock came up";
    expectDiagGivesDummy0("left (Latte Dock)");

    expectPinningToDummy1FreesIt();

    // As Latte's layouts menu switches: the dock of the other layout, at the top.
    ASSERT_EQ(rig().server().run({"gdbus", "call", "--address",
                                  "unix:path=" + (directory_ / "chroot-bus").string(), "--dest",
                                  "org.kde.lattedock", "--object-path", "/Latte", "--method",
                                  "org.kde.LatteDock.switchToLayout", "Top"}),
              0);
    EXPECT_TRUE(waitFor([&] { return push(960, 300, 0, -400).y >= 12; }, 30))
        << "the push at the top reached y " << rig().pointer().y;
    EXPECT_TRUE(waitFor([&] { return push(300, 540, -400, 0).x == 0; }))
        << "the left edge is still held";
    EXPECT_TRUE(waitFor([&] { return findDock(false) && isHidden(); }))
        << "Latte's dock did not hide at the top; see " << directory_;
}

// Latte running both layouts at once, one on every activity and one on those
// no other layout has: both docks run, and both edges are held.
class LatteManyLayoutsTest : public LatteEndToEndTest {
protected:
    bool runsManyLayouts() const override { return true; }
};

TEST_F(LatteManyLayoutsTest, EachLayoutThatRunsIsGuarded) {
    EXPECT_TRUE(waitFor([&] { return findDock(false) && isHidden(); }))
        << "Latte's second layout did not hide at the top; see " << directory_;
    EXPECT_TRUE(waitFor([&] {
        return push(300, 540, -400, 0).x >= 12 && push(960, 300, 0, -400).y >= 12;
    })) << "the pushes reached "
        << rig().pointer().x << "," << rig().pointer().y;
    rig().runFor(1);
    EXPECT_TRUE(isHidden()) << "the top dock came up";
    EXPECT_TRUE(findDock(true) && isHidden()) << "the left dock came up";
}

} // namespace
} // namespace quillmere::testing
