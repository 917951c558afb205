/*
 * Checks which dock LinuxDock picks, at which edge, and that changes bring a notice, with settings
 * and bus names the tests control. A test compiles GSettings schemas into a scratch folder, points
 * the environment at it, and runs its steps in a child process that must exit with code 0. There a
 * dock's settings are written through GSettings or xfconf-query, and Plank or the Xfce panel
 * "runs" once its bus name is owned. ChangeCounter waits for the notice before the new state is
 * read. Without a session bus the tests are skipped.
 */
#include "platform/linux/LinuxDock.h"

#include "ChildProcessCheck.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace quillmere::desktop {
namespace {

namespace fs = std::filesystem;

// The keys the docks keep, with the same names, types and enumeration words.
constexpr const char* dockSchemas = R"(<schemalist>
  <schema id="org.gnome.shell" path="/org/gnome/shell/">
    <key name="enabled-extensions" type="as"><default>[]</default></key>
    <key name="disabled-extensions" type="as"><default>[]</default></key>
    <key name="disable-user-extensions" type="b"><default>false</default></key>
  </schema>
  <enum id="test.dash-to-dock.position">
    <value value="0" nick="TOP"/>
    <value value="1" nick="RIGHT"/>
    <value value="2" nick="BOTTOM"/>
    <value value="3" nick="LEFT"/>
  </enum>
  <schema id="org.gnome.shell.extensions.dash-to-dock" path="/org/gnome/shell/extensions/dash-to-dock/">
    <key name="dock-position" enum="test.dash-to-dock.position"><default>'BOTTOM'</default></key>
    <key name="dock-fixed" type="b"><default>false</default></key>
  </schema>
  <enum id="test.plank.position">
    <value nick="left" value="0"/>
    <value nick="right" value="1"/>
    <value nick="top" value="2"/>
    <value nick="bottom" value="3"/>
  </enum>
  <enum id="test.plank.hide">
    <value nick="none" value="0"/>
    <value nick="intelligent" value="1"/>
    <value nick="auto" value="2"/>
  </enum>
  <schema id="net.launchpad.plank" path="/net/launchpad/plank/">
    <key name="enabled-docks" type="as"><default>['dock1']</default></key>
  </schema>
  <schema id="net.launchpad.plank.dock.settings">
    <key name="position" enum="test.plank.position"><default>'bottom'</default></key>
    <key name="hide-mode" enum="test.plank.hide"><default>'intelligent'</default></key>
  </schema>
</schemalist>
)";

using child::check;
using child::finish;

// Asks chosenDock() where found() asks current(), so a test that uses both also checks that the
// two agree.
std::string orientation(const LinuxDock& docks) {
    const auto dock = docks.chosenDock();
    return dock ? dock->position : "none";
}

std::string found(const LinuxDock& docks) {
    const auto dock = docks.current();
    return dock ? dock->name : "none";
}

// A subscription that counts the dock's notices.
struct ChangeCounter : child::NoticeCounter {
    // The callback holds this object's address, so a counter must stay where it was made. The
    // count sits in the base class, which is built before the subscription.
    explicit ChangeCounter(LinuxDock& docks)
        : subscription(docks.subscribe([this] { ++changes; })) {}

    std::unique_ptr<platform::Subscription> subscription;
};

// GLib shares one session connection within a process. That lets a later ownName() call release
// what an earlier one requested: the bus accepts a release only from the connection that owns the
// name.
GDBusConnection* bus() {
    return g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
}

// Owning a dock's bus name is what running looks like from here.
void ownName(const char* name, bool owned) {
    GVariant* reply = g_dbus_connection_call_sync(
        bus(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        owned ? "RequestName" : "ReleaseName",
        owned ? g_variant_new("(su)", name, 4u) : g_variant_new("(s)", name), nullptr,
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    check(reply != nullptr, std::string("cannot change the owner of ") + name);
    g_variant_unref(reply);
}

// The command goes through a shell, so a value such as 'p=6;x=0;y=0' needs its single quotes;
// without them the shell would end the command at the first semicolon.
void xfconf(const std::string& arguments) {
    check(std::system(("xfconf-query -c xfce4-panel " + arguments).c_str()) == 0,
          "xfconf-query " + arguments);
}

// g_settings_set_strv() is given no length and reads up to a null pointer, so the values are
// copied into a vector that can take one at the end.
void setStrings(GSettings* settings, const char* key, std::initializer_list<const char*> values) {
    std::vector<const char*> list(values);
    list.push_back(nullptr);
    g_settings_set_strv(settings, key, list.data());
}

class LinuxDockTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
            GTEST_SKIP() << "needs its own session bus: run it under dbus-run-session";
        }
        fs::create_directories(QUILLMERE_LINUX_TEST_SCRATCH_DIR);
        std::string pattern = std::string(QUILLMERE_LINUX_TEST_SCRATCH_DIR) + "/docks-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        const fs::path schemas = root_ / "data" / "glib-2.0" / "schemas";
        fs::create_directories(schemas);
        fs::create_directories(root_ / "home");
        // The stream is a temporary and closes at the end of this statement, so the whole schema
        // is on disk when glib-compile-schemas reads it.
        std::ofstream(schemas / "test.docks.gschema.xml") << dockSchemas;
        ASSERT_EQ(std::system(("glib-compile-schemas '" + schemas.string() + "'").c_str()), 0);
    }
    void TearDown() override {
        if (!root_.empty()) {
            fs::remove_all(root_);
        }
    }

    // In the child only: GSettings reads its schema folders once per process.
    void isolate() const {
        // Called ahead of EXPECT_EXIT, so the child starts with these variables set. Replacing the
        // data folders hides the schemas installed on the machine.
        setenv("XDG_DATA_DIRS", (root_ / "data").c_str(), 1);
        setenv("XDG_DATA_HOME", (root_ / "home").c_str(), 1);
        unsetenv("GSETTINGS_SCHEMA_DIR");
        unsetenv("GNOME_SHELL_SESSION_MODE");
        // The memory backend keeps values within the process: a child starts from the schema
        // defaults, and the user's own settings are neither read nor changed.
        setenv("GSETTINGS_BACKEND", "memory", 1);
    }

    // Empty until the scratch folder exists. TearDown() also runs after a skip in SetUp(), and an
    // empty path tells it that there is nothing to remove.
    fs::path root_;
};

[[noreturn]] void expectNoDockWhileNothingRuns() {
    LinuxDock docks;
    finish(found(docks) == "none" && orientation(docks) == "none" && docks.foundDocks().empty(),
           "a dock was found: " + found(docks));
}

[[noreturn]] void expectDashToDockOnlyWhileEnabled() {
    LinuxDock docks;
    ChangeCounter counter(docks);
    GSettings* shell = g_settings_new("org.gnome.shell");
    GSettings* dash = g_settings_new("org.gnome.shell.extensions.dash-to-dock");
    // The extension is still off, yet this write brings a notice: a notice says that something
    // changed, not that a dock is there.
    g_settings_set_string(dash, "dock-position", "LEFT");
    check(counter.waitForChange() && found(docks) == "none",
          "a disabled Dash to Dock counts: " + found(docks));
    setStrings(shell, "enabled-extensions", {dashToDockUuid});
    check(counter.waitForChange(), "enabling Dash to Dock is not followed");
    check(found(docks) == "Dash to Dock" && orientation(docks) == "left",
          "enabled: " + found(docks) + " at " + orientation(docks));
    g_settings_set_string(dash, "dock-position", "RIGHT");
    check(counter.waitForChange() && orientation(docks) == "right", "moving it is not followed");
    // The extension stays in enabled-extensions as well; an entry in disabled-extensions is enough
    // to switch it off.
    setStrings(shell, "disabled-extensions", {dashToDockUuid});
    check(counter.waitForChange(), "disabling it is not followed");
    finish(found(docks) == "none", "a disabled Dash to Dock still counts");
}

[[noreturn]] void expectPlankWhileItRuns() {
    LinuxDock docks;
    ChangeCounter counter(docks);
    // This schema has no path of its own, so one must be given; dock1 in it is the entry that
    // enabled-docks holds by default.
    GSettings* dock1 = g_settings_new_with_path("net.launchpad.plank.dock.settings",
                                                "/net/launchpad/plank/docks/dock1/");
    g_settings_set_string(dock1, "position", "right");
    check(orientation(docks) == "none", "a Plank that does not run counts");
    ownName("net.launchpad.plank", true);
    check(counter.waitForChange(), "Plank's start is not followed");
    check(found(docks) == "Plank" && orientation(docks) == "right",
          "running: " + found(docks) + " at " + orientation(docks));
    // hide-mode was never written, so its default 'intelligent' applies. That counts as hiding,
    // hence true in both the placement and the state.
    const platform::DockPlacement everywhere{{}, DockPosition::right, true, "Plank"};
    check(docks.current() == platform::DockState{"Plank", DockPosition::right, true, {everywhere}},
          "Plank's state is not what it says");
    g_settings_set_string(dock1, "position", "top");
    check(counter.waitForChange() && orientation(docks) == "top", "moving Plank is not followed");
    ownName("net.launchpad.plank", false);
    check(counter.waitForChange(), "Plank's end is not followed");
    finish(found(docks) == "none", "a Plank that ended still counts");
}

[[noreturn]] void expectTheDockThatHidesToCount() {
    LinuxDock docks;
    ChangeCounter counter(docks);
    GSettings* shell = g_settings_new("org.gnome.shell");
    GSettings* dash = g_settings_new("org.gnome.shell.extensions.dash-to-dock");
    setStrings(shell, "enabled-extensions", {dashToDockUuid});
    g_settings_set_string(dash, "dock-position", "LEFT");
    g_settings_set_boolean(dash, "dock-fixed", TRUE);
    ownName("net.launchpad.plank", true);
    check(counter.waitForChange(), "no change seen");
    check(docks.foundDocks().size() == 2, "both docks are not found");
    check(found(docks) == "Plank" && orientation(docks) == "bottom",
          "a dock that always shows wins: " + found(docks));
    // Until now only Plank hid, so it won. With both hiding, the order of the kinds decides, and
    // the answer moves from Plank at the bottom to Dash to Dock at the left.
    g_settings_set_boolean(dash, "dock-fixed", FALSE);
    check(counter.waitForChange(), "Dash to Dock's hiding is not followed");
    finish(found(docks) == "Dash to Dock" && orientation(docks) == "left",
           "with both hiding, the shell's dock does not count: " + found(docks));
}

[[noreturn]] void expectTheAutohidingPanel() {
    // xfconf keeps its values outside this process, where the memory backend plays no part, so
    // what an earlier run left under /panels is cleared first.
    xfconf("-p /panels -r -R");
    xfconf("-p /panels -n -a -t int -s 1 -t int -s 2");
    xfconf("-p /panels/panel-1/position -n -t string -s 'p=6;x=0;y=0'");
    xfconf("-p /panels/panel-2/position -n -t string -s 'p=10;x=0;y=0'");
    xfconf("-p /panels/panel-2/autohide-behavior -n -t uint -s 2");
    LinuxDock docks;
    ChangeCounter counter(docks);
    check(found(docks) == "none", "a panel that does not run counts");
    ownName("org.xfce.Panel", true);
    check(counter.waitForChange(), "the panel's start is not followed");
    // Panel 1 was given no autohide-behavior and is left out of the list altogether, unlike a Dash
    // to Dock with dock-fixed, which stays in foundDocks() and only loses the choice.
    check(docks.foundDocks().size() == 1, "the panel that never hides counts too");
    check(found(docks) == "xfce4-panel" && orientation(docks) == "bottom",
          "panel: " + found(docks) + " at " + orientation(docks));
    xfconf("-p /panels/panel-2/position -s 'p=5;x=0;y=0'");
    check(counter.waitForChange() && orientation(docks) == "left", "moving it is not followed");
    xfconf("-p /panels/panel-2/autohide-behavior -s 0");
    check(counter.waitForChange(), "its autohide is not followed");
    finish(found(docks) == "none", "a panel that no longer hides still counts");
}

TEST_F(LinuxDockTest, NoDockIsFoundWhileNoneRuns) {
    isolate();
    // The exit code is the whole result; the empty pattern accepts any output. A process for each
    // test also makes the bus drop the names a child still owns when it ends, such as Plank's in
    // the test with two docks, so the next test starts with none running.
    EXPECT_EXIT(expectNoDockWhileNothingRuns(), ::testing::ExitedWithCode(0), "");
}

TEST_F(LinuxDockTest, DashToDockCountsWhileTheShellHasItEnabled) {
    isolate();
    EXPECT_EXIT(expectDashToDockOnlyWhileEnabled(), ::testing::ExitedWithCode(0), "");
}

TEST_F(LinuxDockTest, PlankCountsWhileItRuns) {
    isolate();
    EXPECT_EXIT(expectPlankWhileItRuns(), ::testing::ExitedWithCode(0), "");
}

TEST_F(LinuxDockTest, OfTwoDocksTheOneThatHidesCounts) {
    isolate();
    EXPECT_EXIT(expectTheDockThatHidesToCount(), ::testing::ExitedWithCode(0), "");
}

TEST_F(LinuxDockTest, AnAutohidingXfcePanelCountsWhileThePanelRuns) {
    isolate();
    EXPECT_EXIT(expectTheAutohidingPanel(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace quillmere::desktop
