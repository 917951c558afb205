/*
 * Checks that LinuxPanels finds the panels that run on one display, reads their edge and hiding
 * from their own settings, and follows changes to both. A scratch folder stands in for /proc and
 * for the configuration folders: startProcess() adds a process, removing its folder ends it, and
 * save() writes a configuration file. Panels that use GSettings get schemas compiled in SetUp(). A
 * Follower owns the LinuxPanels under test and counts its notices, and describe() turns the result
 * into one line of text to compare. The steps run in a child process, after isolate() has set the
 * environment.
 */
#include "platform/linux/LinuxPanels.h"

#include "ChildProcessCheck.h"
#include "PanelFixtures.h"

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
using namespace fixtures;

// The panels' keys with the names, types and enumerations of their own schemas.
constexpr const char* panelSchemas = R"(<schemalist>
  <schema id="org.cinnamon" path="/org/cinnamon/">
    <key name="panels-enabled" type="as"><default>['1:0:bottom']</default></key>
    <key name="panels-autohide" type="as"><default>['1:false']</default></key>
  </schema>
  <enum id="test.mate.PanelOrientation">
    <value nick="top" value="1"/>
    <value nick="right" value="2"/>
    <value nick="bottom" value="4"/>
    <value nick="left" value="8"/>
  </enum>
  <schema id="org.mate.panel" path="/org/mate/panel/general/">
    <key name="toplevel-id-list" type="as"><default>[]</default></key>
  </schema>
  <schema id="org.mate.panel.toplevel">
    <key name="monitor" type="i"><default>0</default></key>
    <key name="orientation" enum="test.mate.PanelOrientation"><default>'top'</default></key>
    <key name="auto-hide" type="b"><default>false</default></key>
  </schema>
  <enum id="test.budgie.Position">
    <value nick="none" value="1"/>
    <value nick="bottom" value="2"/>
    <value nick="top" value="4"/>
    <value nick="left" value="8"/>
    <value nick="right" value="16"/>
  </enum>
  <enum id="test.budgie.AutohidePolicy">
    <value nick="none" value="1"/>
    <value nick="automatic" value="2"/>
    <value nick="intelligent" value="4"/>
  </enum>
  <schema id="com.solus-project.budgie-panel" path="/com/solus-project/budgie-panel/">
    <key name="panels" type="as"><default>[]</default></key>
  </schema>
  <schema id="com.solus-project.budgie-panel.panel">
    <key name="location" enum="test.budgie.Position"><default>'none'</default></key>
    <key name="autohide" enum="test.budgie.AutohidePolicy"><default>'none'</default></key>
  </schema>
</schemalist>
)";

using child::check;
using child::finish;

// Turns the list into text so that one comparison covers kind, display, edge and hiding. The
// enumerations appear as numbers; in the expected texts edge 0 is top, 1 bottom, 2 left and 3
// right. An LXQt panel at the bottom of the first monitor reads "LXQt panel display 2/0 edge 1
// shows; ". The "; " closes every entry, the last one too, so expected texts must end with it.
std::string describe(const std::vector<LinuxPanels::Panel>& panels) {
    std::string text;
    for (const LinuxPanels::Panel& panel : panels) {
        text += std::string(dockKindName(panel.kind)) + " display " +
                std::to_string(static_cast<int>(panel.placement.display.by)) + "/" +
                std::to_string(panel.placement.display.index) + panel.placement.display.output +
                " edge " + std::to_string(static_cast<int>(panel.placement.edge)) +
                (panel.placement.hides ? " hides; " : " shows; ");
    }
    return text.empty() ? "none" : text;
}

// The panels found, counting their notices (the processes are looked at once a second).
struct Follower : child::NoticeCounter {
    // Follows display ":7" and looks for processes under the given folder instead of /proc. The
    // count is in the base class, so it exists before the panels are built and can call back. The
    // callback holds this object's address, so a Follower must not be moved.
    explicit Follower(const fs::path& processes)
        : panels([this] { ++changes; }, ":7", processes.string()) {}

    std::string now() const { return describe(panels.panels()); }

    LinuxPanels panels;
};

// A process as /proc shows it: its name, arguments and folder.
void startProcess(const fs::path& processes, int pid, const std::string& name,
                  const std::vector<std::string>& arguments, const fs::path& cwd = "/",
                  const std::string& display = ":7.0", const std::string& home = {}) {
    // Call isolate() first: the process is given the XDG_CONFIG_HOME of this test, and getenv()
    // must not return null here. The pid must be new within the folder too, since making the cwd
    // link throws if it already exists.
    const fs::path dir = processes / std::to_string(pid);
    fs::create_directories(dir);
    std::ofstream(dir / "comm") << name << '\n';
    // Its settings where this process keeps its own, on the display the panels are followed on.
    std::ofstream(dir / "environ", std::ios::binary)
        << "DISPLAY=" << display << '\0' << "XDG_CONFIG_HOME=" << std::getenv("XDG_CONFIG_HOME")
        << '\0';
    // Opened to append, or HOME would replace the DISPLAY and XDG_CONFIG_HOME written just before.
    if (!home.empty()) {
        std::ofstream(dir / "environ", std::ios::binary | std::ios::app) << "HOME=" << home << '\0';
    }
    // As in /proc, a zero byte ends each argument, so {"tint2", "-c", "left.tint2rc"} stays three
    // arguments and one with a space would stay whole. It is added as a single character, because
    // a string literal would stop at the zero and add nothing.
    std::string line;
    for (const std::string& argument : arguments) {
        line += argument;
        line += '\0';
    }
    std::ofstream(dir / "cmdline", std::ios::binary) << line;
    // A relative path among the arguments is meant from here: tint2's "left.tint2rc" is found only
    // because its cwd points to the home folder of the test.
    fs::create_directory_symlink(cwd, dir / "cwd");
}

// Saved as the panels save: a new file renamed over the old one.
void save(const fs::path& path, const std::string& text) {
    // The new file lies beside the old one, so the rename stays within one file system and swaps
    // the whole file at once. A reader never meets half a file, but the path then leads to a
    // different file, which the follower has to keep up with.
    fs::create_directories(path.parent_path());
    const fs::path temporary = path.string() + ".new";
    std::ofstream(temporary) << text;
    fs::rename(temporary, path);
}

// Changes the first match only, in a copy, so the fixture stays as it was. The text must contain
// "from": otherwise find() gives npos and replace() throws, so a fixture that no longer has the
// line cannot pass unnoticed as an edit that did nothing.
std::string edited(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

class LinuxPanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each case in a process of its own, started afresh: GLib's file
        // monitors and schema folders, made by other tests of this program,
        // would not survive a fork.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // In the style set above, the child starts the program again and runs this test from its
        // beginning up to EXPECT_EXIT. SetUp() and isolate() therefore run in the child as well,
        // and it works in a scratch folder of its own, not in the parent's.
        fs::create_directories(QUILLMERE_LINUX_TEST_SCRATCH_DIR);
        std::string pattern = std::string(QUILLMERE_LINUX_TEST_SCRATCH_DIR) + "/panels-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        const fs::path schemas = root_ / "data" / "glib-2.0" / "schemas";
        fs::create_directories(schemas);
        // Starts out empty, so no panel runs until startProcess() adds one.
        fs::create_directories(root_ / "proc");
        std::ofstream(schemas / "test.panels.gschema.xml") << panelSchemas;
        ASSERT_EQ(std::system(("glib-compile-schemas '" + schemas.string() + "'").c_str()), 0);
    }
    void TearDown() override { fs::remove_all(root_); }

    // In the child only: GSettings reads its schema folders once per process.
    void isolate() const {
        // The folders for data, user configuration and default configuration all lead into the
        // scratch folder, so installed schemas and the user's own panel files stay out of the
        // results. HOME is left as it is; a test that needs another passes it to startProcess().
        setenv("XDG_DATA_DIRS", (root_ / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (root_ / "xdg").c_str(), 1);
        unsetenv("GSETTINGS_SCHEMA_DIR");
        setenv("GSETTINGS_BACKEND", "memory", 1);
    }

    // The same folder that isolate() puts in XDG_CONFIG_HOME, so a file saved below it is where a
    // started process keeps its settings.
    fs::path config() const { return root_ / "config"; }
    fs::path processes() const { return root_ / "proc"; }

    fs::path root_;
};

TEST_F(LinuxPanelsTest, FilePanelsCountWhileTheyRunAndFollowTheirFiles) {
    isolate();
    // The files exist before any process does, and alone they count for nothing. Three processes
    // then start, but Cairo-Dock is on ":8" and stays out; ":7.0" matches ":7". tint2 at "center
    // left vertical" with "autohide = 1" gives edge 2 and hides; saved again as "center right
    // vertical" without that line, it gives edge 3 and shows. The LXQt panel goes from edge 1 to
    // edge 0 and starts to hide. Once folder 4100 is gone, only tint2 is left.
    EXPECT_EXIT(
        {
            save(config() / "lxqt" / "panel.conf", lxqtUserConf);
            save(root_ / "xdg" / "lxqt" / "panel.conf", lxqtDefaultConf);
            save(root_ / "home" / "left.tint2rc",
                 edited(tint2Default, "bottom center horizontal", "center left vertical") +
                     "autohide = 1\n");
            Follower follower(processes());
            check(follower.now() == "none", "panels that do not run count: " + follower.now());
            startProcess(processes(), 4100, "lxqt-panel", {"lxqt-panel"});
            // Another X server's dock, with settings where this one would look.
            save(config() / "cairo-dock" / "current_theme" / "cairo-dock.conf", cairoDockConf);
            startProcess(processes(), 4150, "cairo-dock", {"cairo-dock"}, "/", ":8");
            startProcess(processes(), 4200, "tint2", {"tint2", "-c", "left.tint2rc"},
                         root_ / "home");
            check(follower.waitForChange(), "the panels' start is not followed");
            check(follower.now() == "LXQt panel display 2/0 edge 1 shows; "
                                    "tint2 display 0/0 edge 2 hides; ",
                  "started: " + follower.now());
            save(config() / "lxqt" / "panel.conf",
                 edited(edited(lxqtUserConf, "position=Bottom", "position=Top"), "hidable=false",
                        "hidable=true"));
            check(follower.waitForChange() &&
                      follower.now().starts_with("LXQt panel display 2/0 edge 0 hides;"),
                  "moving the LXQt panel is not followed: " + follower.now());
            save(root_ / "home" / "left.tint2rc",
                 edited(tint2Default, "bottom center horizontal", "center right vertical"));
            check(follower.waitForChange() &&
                      follower.now().ends_with("tint2 display 0/0 edge 3 shows; "),
                  "moving tint2 is not followed: " + follower.now());
            fs::remove_all(processes() / "4100");
            check(follower.waitForChange(), "the LXQt panel's end is not followed");
            finish(follower.now() == "tint2 display 0/0 edge 3 shows; ",
                   "after the LXQt panel quit: " + follower.now());
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(LinuxPanelsTest, LatteFollowsTheLayoutItUses) {
    isolate();
    // The process starts before the Follower is made, so the first reading finds it without a
    // wait. lattedockrc names the layout, and the layout file holds the edge: location=4 gives
    // edge 1, 5 gives edge 2 and 3 gives edge 0, while visibility=2 hides and 0 shows. After the
    // switch to "Left" its file must be followed too. The last save starts again from the plain
    // fixture, so visibility is back at 2 and the dock hides again.
    EXPECT_EXIT(
        {
            save(config() / "lattedockrc", latteDockRc);
            save(config() / "latte" / "My Layout.layout.latte", latteLayout);
            save(config() / "latte" / "Left.layout.latte",
                 edited(edited(latteLayout, "location=4", "location=5"), "visibility=2",
                        "visibility=0"));
            startProcess(processes(), 4300, "latte-dock", {"latte-dock"});
            Follower follower(processes());
            check(follower.now() == "Latte Dock display 1/0 edge 1 hides; ",
                  "running: " + follower.now());
            save(config() / "lattedockrc", edited(latteDockRc, "singleModeLayoutName=My Layout",
                                                  "singleModeLayoutName=Left"));
            check(follower.waitForChange(), "another layout is not followed");
            check(follower.now() == "Latte Dock display 1/0 edge 2 shows; ",
                  "the other layout: " + follower.now());
            save(config() / "latte" / "Left.layout.latte",
                 edited(latteLayout, "location=4", "location=3"));
            finish(follower.waitForChange() &&
                       follower.now() == "Latte Dock display 1/0 edge 0 hides; ",
                   "a change of the layout in use is not followed: " + follower.now());
        },
        ::testing::ExitedWithCode(0), "");
}

// Several layouts at once, by activities: each layout that has activities
// runs, a new one included; one without any does not.
TEST_F(LinuxPanelsTest, LatteWithSeveralLayoutsFollowsEachThatRuns) {
    isolate();
    // With memoryUsage=1 the activities decide, not the layout name in lattedockrc. Bottom has {0}
    // and counts; Unused has an empty list, so its location=6 never shows up. Left is then added
    // with {free-activities} and comes after Bottom. The last save of lattedockrc starts from the
    // plain fixture, which drops memoryUsage=1 and names Left, so Bottom no longer counts although
    // its file is unchanged.
    EXPECT_EXIT(
        {
            const std::string many = edited(latteDockRc, "version=2", "memoryUsage=1\nversion=2");
            const std::string onAll = "[LayoutSettings]\nactivities={0}\n\n";
            save(config() / "lattedockrc", many);
            save(config() / "latte" / "Bottom.layout.latte", onAll + latteLayout);
            save(config() / "latte" / "Unused.layout.latte",
                 "[LayoutSettings]\nactivities=\n\n" +
                     edited(latteLayout, "location=4", "location=6"));
            startProcess(processes(), 4600, "latte-dock", {"latte-dock"});
            Follower follower(processes());
            check(follower.now() == "Latte Dock display 1/0 edge 1 hides; ",
                  "running: " + follower.now());
            save(config() / "latte" / "Left.layout.latte",
                 "[LayoutSettings]\nactivities={free-activities}\n\n" +
                     edited(latteLayout, "location=4", "location=5"));
            check(follower.waitForChange() &&
                      follower.now() == "Latte Dock display 1/0 edge 1 hides; "
                                        "Latte Dock display 1/0 edge 2 hides; ",
                  "a new layout is not followed: " + follower.now());
            save(config() / "lattedockrc", edited(latteDockRc, "singleModeLayoutName=My Layout",
                                                  "singleModeLayoutName=Left"));
            // The new layout's own notices may come first.
            const std::string single = "Latte Dock display 1/0 edge 2 hides; ";
            for (int i = 0; i < 3 && follower.now() != single; ++i) {
                // The result is not checked here: a wait that fails just uses up one of the three
                // tries, and finish() judges the text that is reached in the end.
                follower.waitForChange();
            }
            finish(follower.now() == single, "back to one layout: " + follower.now());
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(LinuxPanelsTest, CairoDockFollowsItsTheme) {
    isolate();
    // Cairo-Dock already runs while neither its theme file nor the folders above it exist, which
    // must give "none" and not an error. save() then makes the folders and the file together, and
    // that has to be noticed. "screen border=0" gives edge 1 and 3 gives edge 2.
    EXPECT_EXIT(
        {
            const fs::path conf = config() / "cairo-dock" / "current_theme" / "cairo-dock.conf";
            startProcess(processes(), 4400, "cairo-dock", {"cairo-dock", "-f"});
            Follower follower(processes());
            check(follower.now() == "none", "a theme not yet made: " + follower.now());
            save(conf, cairoDockConf);
            check(follower.waitForChange() &&
                      follower.now() == "Cairo-Dock display 2/0 edge 1 hides; ",
                  "its theme made: " + follower.now());
            save(conf, edited(cairoDockConf, "screen border=0", "screen border=3"));
            finish(follower.waitForChange() &&
                       follower.now() == "Cairo-Dock display 2/0 edge 2 hides; ",
                   "moving it is not followed: " + follower.now());
        },
        ::testing::ExitedWithCode(0), "");
}

// Cairo-Dock 3.4 keeps its folder in $HOME/.config, whatever $XDG_CONFIG_HOME
// says, and expands a "~" in "-d DIR" itself.
TEST_F(LinuxPanelsTest, CairoDockBeforeItsXdgFolderIsReadFromHome) {
    isolate();
    // The two files differ in their border, so the edge tells which was read: 3 in .config gives
    // edge 2, 0 in docks/two gives edge 1. XDG_CONFIG_HOME is set for the process, but holds no
    // cairo-dock folder, so the one under HOME is used. HOME comes from the process's own environ,
    // and so does the meaning of "~" in the -d argument, which arrives unexpanded.
    EXPECT_EXIT(
        {
            const fs::path home = root_ / "home";
            save(home / ".config" / "cairo-dock" / "current_theme" / "cairo-dock.conf",
                 edited(cairoDockConf, "screen border=0", "screen border=3"));
            save(home / "docks" / "two" / "current_theme" / "cairo-dock.conf", cairoDockConf);
            startProcess(processes(), 4500, "cairo-dock", {"cairo-dock"}, "/", ":7.0",
                         home.string());
            Follower follower(processes());
            check(follower.now() == "Cairo-Dock display 2/0 edge 2 hides; ",
                  "in $HOME/.config: " + follower.now());
            fs::remove_all(processes() / "4500");
            startProcess(processes(), 4501, "cairo-dock", {"cairo-dock", "-d", "~/docks/two"}, "/",
                         ":7.0", home.string());
            finish(follower.waitForChange() &&
                       follower.now() == "Cairo-Dock display 2/0 edge 1 hides; ",
                   "with -d ~/docks/two: " + follower.now());
        },
        ::testing::ExitedWithCode(0), "");
}

// Lives in this file's unnamed namespace, so it does not clash with the function of the same name
// in the dock tests.
void setStrings(GSettings* settings, const char* key, std::initializer_list<const char*> values) {
    std::vector<const char*> list(values);
    list.push_back(nullptr);
    g_settings_set_strv(settings, key, list.data());
}

TEST_F(LinuxPanelsTest, GSettingsPanelsFollowTheirKeys) {
    isolate();
    // MATE's "top" panel has no keys written and takes the schema defaults: edge 0 on monitor 0.
    // In Cinnamon's lists the first number ties the entries together: "1:1:top" puts panel 1 on
    // monitor 1 at the top, and "1:intel" makes it hide. Cinnamon is listed before MATE despite
    // its higher pid, hence starts_with(). Budgie's list also holds "../escape", which must add no
    // panel. Its panel's path has the id in braces, and 'intelligent' counts as hiding.
    EXPECT_EXIT(
        {
            // As mate-panel 1.27 wrote them on its first start.
            GSettings* mate = g_settings_new("org.mate.panel");
            setStrings(mate, "toplevel-id-list", {"top", "bottom"});
            GSettings* bottom = g_settings_new_with_path("org.mate.panel.toplevel",
                                                         "/org/mate/panel/toplevels/bottom/");
            g_settings_set_string(bottom, "orientation", "bottom");
            Follower follower(processes());
            startProcess(processes(), 4500, "mate-panel", {"mate-panel"});
            check(follower.waitForChange(), "MATE's start is not followed");
            check(follower.now() == "MATE panel display 2/0 edge 0 shows; "
                                    "MATE panel display 2/0 edge 1 shows; ",
                  "MATE: " + follower.now());
            g_settings_set_string(bottom, "orientation", "left");
            g_settings_set_int(bottom, "monitor", 1);
            g_settings_set_boolean(bottom, "auto-hide", TRUE);
            check(follower.waitForChange() &&
                      follower.now().ends_with("MATE panel display 2/1 edge 2 hides; "),
                  "moving MATE's panel is not followed: " + follower.now());
            setStrings(mate, "toplevel-id-list", {"bottom"});
            check(follower.waitForChange() &&
                      follower.now() == "MATE panel display 2/1 edge 2 hides; ",
                  "a MATE panel removed still counts: " + follower.now());

            GSettings* cinnamon = g_settings_new("org.cinnamon");
            startProcess(processes(), 4600, "cinnamon", {"cinnamon", "--replace"});
            check(follower.waitForChange() &&
                      follower.now().starts_with("Cinnamon panel display 2/0 edge 1 shows; "),
                  "Cinnamon's default panel: " + follower.now());
            setStrings(cinnamon, "panels-enabled", {"1:1:top"});
            setStrings(cinnamon, "panels-autohide", {"1:intel"});
            check(follower.waitForChange() &&
                      follower.now().starts_with("Cinnamon panel display 2/1 edge 0 hides; "),
                  "moving Cinnamon's panel is not followed: " + follower.now());

            fs::remove_all(processes() / "4500");
            fs::remove_all(processes() / "4600");
            check(follower.waitForChange() && follower.now() == "none",
                  "panels that quit still count: " + follower.now());

            GSettings* budgie = g_settings_new("com.solus-project.budgie-panel");
            const char* uuid = "7d8b5ad6-4c87-11ed-8c14-525400123456";
            setStrings(budgie, "panels", {uuid, "../escape"});
            GSettings* panel = g_settings_new_with_path(
                "com.solus-project.budgie-panel.panel",
                (std::string("/com/solus-project/budgie-panel/panels/{") + uuid + "}/").c_str());
            g_settings_set_string(panel, "location", "bottom");
            startProcess(processes(), 4700, "budgie-panel", {"budgie-panel"});
            check(follower.waitForChange() &&
                      follower.now() == "Budgie panel display 1/0 edge 1 shows; ",
                  "Budgie: " + follower.now());
            g_settings_set_string(panel, "location", "right");
            g_settings_set_string(panel, "autohide", "intelligent");
            finish(follower.waitForChange() &&
                       follower.now() == "Budgie panel display 1/0 edge 3 hides; ",
                   "moving Budgie's panel is not followed: " + follower.now());
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace quillmere::desktop
