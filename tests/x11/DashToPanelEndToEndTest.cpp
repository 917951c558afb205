#include <gtest/gtest.h>
// gtest first: the X11 headers' macros (None, Bool) clash with its names.
#include "PanelSessionFixture.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace quillmere::testing {
namespace {

constexpr const char* dashToPanel = "dash-to-panel@jderose9.github.com";
constexpr const char* driverUuid = "quillmere-test-driver@quillmere.github.io";
constexpr const char* panelSchema = "org.gnome.shell.extensions.dash-to-panel";

// GNOME on Xorg: a real gnome-shell --x11 as the window manager and compositor
// of the rig's server, with Dash to Panel's intellihiding panels at the left of
// DUMMY0 and the bottom of DUMMY1, and the GNOME tests' driver extension to see
// them, since the shell draws them with no X window. DUMMY1 is the primary:
// RandR lists it first, the shell still numbers DUMMY0 first, and Dash to
// Panel's keys go by the shell. Quillmere prevents pop-up on both displays.
class DashToPanelEndToEndTest : public PanelSessionFixture {
protected:
    void SetUp() override {
        // Before the rig's session is made: it reads Dash to Panel on GNOME only.
        setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        if (access(("/usr/share/gnome-shell/extensions/" + std::string(dashToPanel)).c_str(),
                   F_OK) != 0) {
            GTEST_SKIP() << "Dash to Panel is not installed";
        }
        startSession("gnome-shell", {"/usr/bin/gnome-shell", "/usr/bin/dbus-daemon",
                                     "/usr/bin/gsettings", "/usr/bin/gdbus"});
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // Newer shells run on Wayland alone.
        if (output("gnome-shell --help 2>&1").find("--x11") == std::string::npos) {
            GTEST_SKIP() << "this gnome-shell has no X11 mode";
        }
        startSystemBus();
        installDriver();
        for (const auto& [schema, key, value] : std::vector<std::array<std::string, 3>>{
                 {"org.gnome.shell", "enabled-extensions",
                  "['" + std::string(dashToPanel) + "', '" + driverUuid + "']"},
                 {"org.gnome.shell", "disable-user-extensions", "false"},
                 {"org.gnome.shell", "welcome-dialog-last-shown-version", "'999'"},
                 {"org.gnome.desktop.interface", "enable-hot-corners", "false"},
                 // Keyed by index up to version 65 and by vendor-serial from 66:
                 // Mutter names a monitor without an EDID unknown-unknown, the
                 // second by its connector.
                 {panelSchema, "panel-positions",
                  R"('{"0":"LEFT","1":"BOTTOM","unknown-unknown":"LEFT","DUMMY1":"BOTTOM"}')"},
                 {panelSchema, "multi-monitors", "true"},
                 {panelSchema, "intellihide", "true"},
                 {panelSchema, "intellihide-use-pressure", "false"}}) {
            ASSERT_TRUE(set(schema, key, value)) << schema << " " << key;
        }
        panel_ = spawn({"env", "XDG_SESSION_TYPE=x11", "LIBGL_ALWAYS_SOFTWARE=1", "gnome-shell",
                        "--x11", "--replace"},
                       "gnome-shell.log");
        ASSERT_TRUE(waitFor([&] { return callDriver("StartedUp").find("true") != std::string::npos; },
                            60))
            << "gnome-shell did not start; see " << directory_;
        // The shell sets the outputs to their preferred modes as it starts, and
        // then follows what RandR is told.
        ASSERT_TRUE(rig().arrange(
            {{"DUMMY0", 1920, 1080, 0, 0}, {"DUMMY1", 1920, 1080, 1920, 0, true}}));
        ASSERT_TRUE(waitFor([&] {
            return callDriver("Monitors").find("(1920, 0, 1920, 1080") != std::string::npos;
        })) << callDriver("Monitors");
    }

    void TearDown() override {
        guarded_.reset();
        stop(panel_);
        stop(systemBus_);
        PanelSessionFixture::TearDown();
        unsetenv("XDG_CURRENT_DESKTOP");
        unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    }

    // The shell needs some system bus; an empty permissive one is enough.
    void startSystemBus() {
        const std::string socket = (directory_ / "system_bus").string();
        std::ofstream(directory_ / "system.conf")
            << "<busconfig><type>system</type><listen>unix:path=" << socket
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
               "<allow own=\"*\"/><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
               "</policy></busconfig>\n";
        systemBus_ = spawn({"dbus-daemon", "--nofork",
                            "--config-file=" + (directory_ / "system.conf").string()},
                           "system-bus.log");
        ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(socket); }));
        setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + socket).c_str(), 1);
    }

    // The driver in the form this shell loads: the legacy one before GNOME 45.
    void installDriver() {
        const std::string version = output("gnome-shell --version");
        std::smatch major;
        ASSERT_TRUE(std::regex_search(version, major, std::regex(R"(Shell (\d+))"))) << version;
        const char* form = std::stoi(major[1]) < 45 ? "legacy" : "module";
        const auto extensions = directory_ / ".local" / "share" / "gnome-shell" / "extensions";
        std::filesystem::create_directories(extensions);
        std::filesystem::create_directory_symlink(
            std::filesystem::path(QUILLMERE_GNOME_TEST_DRIVER_DIR) / form / driverUuid,
            extensions / driverUuid);
    }

    static std::string output(const std::string& command) {
        std::string text;
        FILE* pipe = popen(command.c_str(), "r");
        std::array<char, 4096> buffer{};
        for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
            text.append(buffer.data(), n);
        }
        pclose(pipe);
        return text;
    }

    static std::string callDriver(const std::string& method) {
        return output("gdbus call --session -d io.github.quillmere.TestDriver -o "
                      "/io/github/quillmere/TestDriver -m io.github.quillmere.TestDriver." +
                      method + " 2>/dev/null");
    }

    // Each panel's state by the shell's monitor index: 0 hidden, 1 sliding, 2 shown.
    static std::map<int, int> panelStates() {
        std::map<int, int> states;
        const std::string reply = callDriver("DockStates");
        const std::regex pair(R"(\((\d+), (\d+)\))");
        for (auto it = std::sregex_iterator(reply.begin(), reply.end(), pair);
             it != std::sregex_iterator(); ++it) {
            states[std::stoi((*it)[1])] = std::stoi((*it)[2]);
        }
        return states;
    }

    std::string diagDisplays() {
        return output("env DISPLAY=" + rig().server().display() + " XDG_SESSION_TYPE=x11 " +
                      QUILLMERE_DIAG_PATH + " displays");
    }

    pid_t systemBus_ = -1;
};

TEST_F(DashToPanelEndToEndTest, EachPanelStaysHiddenBehindItsOwnEdgeAndAMovedOneIsFollowed) {
    const std::map<int, int> hidden{{0, 0}, {1, 0}};
    ASSERT_TRUE(waitFor([&] { return panelStates() == hidden; }))
        << "intellihide did not hide the panels: " << ::testing::PrintToString(panelStates());
    const std::string diag = diagDisplays();
    std::size_t at = 0;
    for (const char* line : {"dock: Dash to Panel\n", "display 1: DUMMY1 (main)\n",
                             "  dock edge:    bottom (Dash to Panel)\n", "display 2: DUMMY0\n",
                             "  dock edge:    left (Dash to Panel)\n"}) {
        at = diag.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << "in:\n" << diag;
    }

    guarded_ = std::make_unique<GuardedSession>(rig(), rig().session().dock());
    guarded_->guard->start({}, QuillmereModifier::option, true);
    rig().settle();
    ASSERT_TRUE(guarded_->guard->isRunning());
    EXPECT_TRUE(waitFor([&] { return push(300, 540, -400, 0).x == 12; }))
        << "the push at the left reached x " << rig().pointer().x;
    EXPECT_EQ(push(2880, 700, 0, 400).y, 1067);
    // Past the panels' pointer poll (200 ms) and their slide.
    rig().runFor(0.6);
    EXPECT_EQ(panelStates(), hidden);

    // As Dash to Panel's settings write it: DUMMY0's panel at its top.
    ASSERT_TRUE(set(panelSchema, "panel-positions",
                    R"('{"0":"TOP","1":"BOTTOM","unknown-unknown":"TOP","DUMMY1":"BOTTOM"}')"));
    EXPECT_TRUE(waitFor([&] { return push(960, 540, 0, -600).y == 12; }))
        << "the push at the top reached y " << rig().pointer().y;
    EXPECT_EQ(push(300, 540, -400, 0).x, 0) << "the left is still guarded";
    // The panel made anew shows until its intellihide starts.
    EXPECT_TRUE(waitFor([&] { return panelStates() == hidden; }))
        << ::testing::PrintToString(panelStates());
    EXPECT_EQ(push(960, 540, 0, -600).y, 12);
    rig().runFor(0.6);
    EXPECT_EQ(panelStates(), hidden);

    // Not blocked, the same push brings the panel up.
    guarded_->guard->stop();
    rig().settle();
    EXPECT_EQ(push(960, 540, 0, -600).y, 0);
    EXPECT_TRUE(waitFor([] { return panelStates()[0] == 2; }, 5))
        << ::testing::PrintToString(panelStates());
}

} // namespace
} // namespace quillmere::testing
