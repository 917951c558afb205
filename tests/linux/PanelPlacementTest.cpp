/*
 * Runs the readers that turn the settings of LXQt, tint2, Cairo-Dock, Latte, Cinnamon, MATE and
 * Budgie panels into a display, an edge and whether the panel hides. Most tests edit a fixture's
 * text or write a short one, hand it to a reader and compare the result with a value built by
 * placed(). The later tests cover the steps around the readers: parsing the ini dialects, telling
 * a panel process from other programs, finding its settings directory and resolving the display it
 * names. Inputs are plain strings and arrays, so no panel has to run, and the tests share only
 * constant fixtures and can run in any order.
 */
#include "platform/linux/IniText.h"
#include "platform/linux/PanelPlacement.h"

#include "PanelFixtures.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace quillmere::desktop {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in PanelPlacement's own
// namespace; inside the unnamed namespace below it would not be found, and a failure would print
// raw bytes. The two enums are cast because they are shown by number.
void PrintTo(const PanelPlacement& panel, std::ostream* out) {
    *out << "{display " << static_cast<int>(panel.display.by) << "/" << panel.display.index << "/"
         << panel.display.output << ", edge " << static_cast<int>(panel.edge) << ", hides "
         << panel.hides << "}";
}

namespace {

using namespace fixtures;

// Builds the expected value by position, so the argument order must stay that of PanelPlacement's
// members: display, edge, hides.
PanelPlacement placed(PanelDisplay display, DockPosition edge, bool hides) {
    return {std::move(display), edge, hides};
}


// The user's file is laid over the desktop's defaults. The user fixture has no panels key, so its
// list comes from the defaults, while edge, screen and hiding come from the user's [panel1] group.
TEST(PanelPlacement, LxqtPanelsOverTheDesktopsDefaults) {
    // Takes the text by value, so calls can be nested and the fixture stays as it was. The
    // searched text must occur in it: otherwise find returns npos and replace throws
    // std::out_of_range, which fails the test instead of quietly checking an unedited file.
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string user = lxqtUserConf;
    const std::string left = replaced(replaced(user, "position=Bottom", "position=Left"),
                                      "hidable=false", "hidable=true");
    struct Row {
        const char* name;
        std::string user;
        std::string defaults;
        std::vector<PanelPlacement> panels;
    };
    // Either hidable or hide-on-overlap is enough to count as hiding. In the quoted list, panel1
    // has no group in the user's text and falls back to the defaults' Bottom on screen 0, while
    // panel2 is read from the user's own group. An unknown position drops the panel, and a
    // [panel1] group that no list names is not a panel.
    const Row rows[] = {
        {"as the panel wrote it", user, lxqtDefaultConf,
         {placed(PanelDisplay::atIndex(0), DockPosition::bottom, false)}},
        {"moved left, hiding", left, lxqtDefaultConf,
         {placed(PanelDisplay::atIndex(0), DockPosition::left, true)}},
        {"on the second screen, hiding over windows",
         replaced(replaced(user, "desktop=0", "desktop=1"), "hide-on-overlap=false",
                  "hide-on-overlap=true"),
         lxqtDefaultConf, {placed(PanelDisplay::atIndex(1), DockPosition::bottom, true)}},
        {"the position in any case", replaced(user, "position=Bottom", "position=top"),
         lxqtDefaultConf, {placed(PanelDisplay::atIndex(0), DockPosition::top, false)}},
        {"no screen named: the primary",
         "[General]\npanels=panel1\n[panel1]\nposition=Right\nhidable=true\n", "",
         {placed(PanelDisplay::primary(), DockPosition::right, true)}},
        {"the user's own list, quoted",
         "[General]\npanels=\"panel1, panel2\"\n[panel2]\nposition=Top\ndesktop=1\n",
         lxqtDefaultConf,
         {placed(PanelDisplay::atIndex(0), DockPosition::bottom, false),
          placed(PanelDisplay::atIndex(1), DockPosition::top, false)}},
        {"an unknown position", replaced(user, "position=Bottom", "position=Middle"),
         lxqtDefaultConf, {}},
        {"no list anywhere", user, "", {}},
        {"not a settings file", "\x01\x02[[[\n===\n", "\n", {}},
    };
    // EXPECT_EQ lets the remaining rows run after a failure, and the streamed name tells which row
    // failed.
    for (const Row& row : rows) {
        EXPECT_EQ(lxqtPanels(row.user, row.defaults), row.panels) << row.name;
    }
}


TEST(PanelPlacement, Tint2PanelByPositionAndMonitor) {
    // The extra lines go after the fixture's own "autohide = 0", so a row with "autohide = 1" also
    // relies on the later of two assignments winning.
    const auto with = [](const std::string& position, const std::string& monitor,
                         const std::string& more) {
        std::string text = tint2Default;
        // 24 and 19 are the lengths of the searched texts; change a text and its number together,
        // or the edit eats into the next line or leaves a remnant behind.
        text.replace(text.find("bottom center horizontal"), 24, position);
        text.replace(text.find("panel_monitor = all"), 19, "panel_monitor = " + monitor);
        return text + more;
    };
    struct Row {
        std::string text;
        std::optional<PanelPlacement> panel;
    };
    // tint2 counts monitors from 1 and the reader from 0, so "2" in the file becomes position 1.
    const PanelDisplay second = PanelDisplay::byPosition(1, false);
    // The last word of the position decides which of the others names the edge: "top left
    // horizontal" lies at the top, "bottom right vertical" at the right. Monitor "0" is no valid
    // number and falls back to all displays, and a word that is neither "all" nor "primary" is
    // taken as an output name. An empty file still gives a panel, because tint2's defaults apply.
    const Row rows[] = {
        {tint2Default, placed(PanelDisplay::all(), DockPosition::bottom, false)},
        {with("top left horizontal", "all", "autohide = 1\n"),
         placed(PanelDisplay::all(), DockPosition::top, true)},
        {with("center left vertical", "2", "autohide = 1\n"),
         placed(second, DockPosition::left, true)},
        {with("bottom right vertical", "1", "primary_monitor_first = 1\n"),
         placed(PanelDisplay::byPosition(0, true), DockPosition::right, false)},
        {with("top center horizontal", "primary", ""),
         placed(PanelDisplay::primary(), DockPosition::top, false)},
        {with("bottom center horizontal", "HDMI-1", ""),
         placed(PanelDisplay::named("HDMI-1"), DockPosition::bottom, false)},
        {with("bottom center horizontal", "0", ""),
         placed(PanelDisplay::all(), DockPosition::bottom, false)},
        // Centred on the display, at no edge.
        {with("center center horizontal", "all", ""), std::nullopt},
        {with("center center vertical", "all", ""), std::nullopt},
        {"", placed(PanelDisplay::all(), DockPosition::bottom, false)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(tint2Panel(row.text), row.panel) << row.text;
    }
}


TEST(PanelPlacement, CairoDockByBorderScreenAndVisibility) {
    // The numbers 15 and 12 are the lengths of the replaced texts. "visibility=4" matches only the
    // [Accessibility] key; the fixture's "visibility alpha" in [TaskBar] has a space where the
    // search expects '='.
    const auto with = [](int border, int screen, int visibility) {
        std::string text = cairoDockConf;
        text.replace(text.find("screen border=0"), 15, "screen border=" + std::to_string(border));
        text.replace(text.find("num_screen=0"), 12, "num_screen=" + std::to_string(screen));
        text.replace(text.find("visibility=4"), 12, "visibility=" + std::to_string(visibility));
        return text;
    };
    struct Row {
        std::string text;
        std::optional<PanelPlacement> panel;
    };
    // The borders run 0 bottom, 1 top, 2 right, 3 left, and 4 is no edge, so it gives no panel.
    // Screen -1 means all displays. Visibility 2 to 5 counts as hiding, while 0, 1 and 6 do not.
    // Unlike tint2, an empty file gives nothing.
    const Row rows[] = {
        {cairoDockConf, placed(PanelDisplay::atIndex(0), DockPosition::bottom, true)},
        {with(1, 1, 5), placed(PanelDisplay::atIndex(1), DockPosition::top, true)},
        {with(2, 0, 2), placed(PanelDisplay::atIndex(0), DockPosition::right, true)},
        {with(3, -1, 3), placed(PanelDisplay::all(), DockPosition::left, true)},
        {with(0, 0, 0), placed(PanelDisplay::atIndex(0), DockPosition::bottom, false)},
        {with(0, 0, 1), placed(PanelDisplay::atIndex(0), DockPosition::bottom, false)},
        {with(0, 0, 6), placed(PanelDisplay::atIndex(0), DockPosition::bottom, false)},
        {with(4, 0, 4), std::nullopt},
        {"", std::nullopt},
        // Spaces around '=', as the file the package ships has them.
        {"[Position]\nscreen border = 3\nnum_screen = 1\n[Accessibility]\nvisibility = 5\n",
         placed(PanelDisplay::atIndex(1), DockPosition::left, true)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(cairoDockPanel(row.text), row.panel) << row.text;
    }
}


TEST(PanelPlacement, LatteDocksOfTheLayoutInUse) {
    using Edits = std::vector<std::pair<std::string, std::string>>;
    // Edits apply in order, each to the first match in the text as already edited. Containment 1,
    // the dock, comes before containment 6, the system tray, so keys both groups have are changed
    // in the dock.
    const auto with = [](const Edits& edits) {
        std::string text = latteLayout;
        for (const auto& [from, to] : edits) {
            text.replace(text.find(from), from.size(), to);
        }
        return text;
    };
    struct Row {
        const char* name;
        std::string layout;
        std::vector<PanelPlacement> docks;
    };
    // Locations 3, 4, 5 and 6 are top, bottom, left and right, and 0 is at no edge. The tray in
    // containment 6 also has location 3 but is not a dock, so the template gives one placement and
    // not two. With onPrimary=true the lastScreen of -1 does not matter; otherwise the number is
    // looked up in lattedockrc: 11 gives HDMI-1, 10 gives DP-1 with the geometry after the name
    // cut off, and 12 is not listed, so that dock is dropped.
    const Row rows[] = {
        {"the template: dodging the active window at the bottom", latteLayout,
         {placed(PanelDisplay::primary(), DockPosition::bottom, true)}},
        {"on the left, always shown", with({{"location=4", "location=5"}, {"visibility=2", "visibility=0"}}),
         {placed(PanelDisplay::primary(), DockPosition::left, false)}},
        {"on a screen of its own, auto-hiding",
         with({{"lastScreen=-1\nlocation=4\nonPrimary=true",
                "lastScreen=11\nlocation=6\nonPrimary=false"},
               {"visibility=2", "visibility=1"}}),
         {placed(PanelDisplay::named("HDMI-1"), DockPosition::right, true)}},
        {"a screen with its geometry",
         with({{"lastScreen=-1\nlocation=4\nonPrimary=true",
                "lastScreen=10\nlocation=3\nonPrimary=false"}}),
         {placed(PanelDisplay::named("DP-1"), DockPosition::top, true)}},
        {"a screen lattedockrc does not know",
         with({{"lastScreen=-1\nlocation=4\nonPrimary=true",
                "lastScreen=12\nlocation=3\nonPrimary=false"}}),
         {}},
        {"windows always cover it", with({{"visibility=2", "visibility=7"}}),
         {placed(PanelDisplay::primary(), DockPosition::bottom, false)}},
        {"floating", with({{"location=4", "location=0"}}), {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(lattePanels(row.layout, latteDockRc), row.docks) << row.name;
    }
    // The single-layout key keeps the space in its value. The currentLayout key is read when that
    // key is absent, and a value that is a path instead of a plain name gives no name.
    EXPECT_EQ(latteLayoutName(latteDockRc), "My Layout");
    EXPECT_EQ(latteLayoutName("[UniversalSettings]\ncurrentLayout=Old\n"), "Old");
    EXPECT_EQ(latteLayoutName("[UniversalSettings]\nsingleModeLayoutName=../../.bashrc\n"),
              std::nullopt);
    EXPECT_EQ(latteLayoutName(""), std::nullopt);
    // Several layouts at once, each on its activities.
    EXPECT_FALSE(latteRunsManyLayouts(latteDockRc));
    // Only a memoryUsage of 1 means several layouts; the fixture above has no such key and counts
    // as one layout.
    EXPECT_TRUE(latteRunsManyLayouts("[UniversalSettings]\nmemoryUsage=1\n"));
    EXPECT_FALSE(latteRunsManyLayouts("[UniversalSettings]\nmemoryUsage=0\n"));
    // What counts is that the key has a value, whichever activities it lists. An empty value and a
    // missing key both mean the layout is not loaded.
    for (const auto& [activities, loaded] : std::vector<std::pair<std::string, bool>>{
             {"activities={0}", true},
             {"activities={free-activities}", true},
             {"activities=8c1b3f3e-2f4d-4b8e-9d61-3a7e0f5c2b10,{free-activities}", true},
             {"activities=", false},
             {"color=blue", false}}) {
        EXPECT_EQ(latteLayoutHasActivities("[LayoutSettings]\n" + activities + "\n"), loaded)
            << activities;
    }
}

// An enabled entry reads id:monitor:edge and an autohide entry id:mode. The two lists are joined
// by id, not by their order.
TEST(PanelPlacement, CinnamonPanelsByIdMonitorAndAutohide) {
    struct Row {
        const char* name;
        std::vector<std::string> enabled;
        std::vector<std::string> autohide;
        std::vector<PanelPlacement> panels;
    };
    // In the second row the autohide entries stand in reverse order, so pairing by index would go
    // unnoticed only because both modes hide: "intel" counts as hiding just as "true" does. Panel
    // 3 has no entry of its own and must not borrow panel 1's. Each malformed entry is dropped: a
    // missing edge, a monitor that is no number or is negative, an unknown edge, an empty string.
    const Row rows[] = {
        {"Cinnamon's default", {"1:0:bottom"}, {"1:false"},
         {placed(PanelDisplay::atIndex(0), DockPosition::bottom, false)}},
        {"two panels, each its own hiding",
         {"1:0:left", "2:1:top"},
         {"2:intel", "1:true"},
         {placed(PanelDisplay::atIndex(0), DockPosition::left, true),
          placed(PanelDisplay::atIndex(1), DockPosition::top, true)}},
        {"no autohide entry", {"3:1:right"}, {"1:true"},
         {placed(PanelDisplay::atIndex(1), DockPosition::right, false)}},
        {"malformed entries", {"1:0", "2:x:top", "3:0:middle", "4:-1:top", ""}, {}, {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(cinnamonPanels(row.enabled, row.autohide), row.panels) << row.name;
    }
}

TEST(PanelPlacement, MateAndBudgiePanels) {
    // The two panels mate-panel 1.27 wrote on its first start, then moved.
    EXPECT_EQ(matePanel("top", 0, false), placed(PanelDisplay::atIndex(0), DockPosition::top, false));
    EXPECT_EQ(matePanel("bottom", 0, false),
              placed(PanelDisplay::atIndex(0), DockPosition::bottom, false));
    EXPECT_EQ(matePanel("left", 1, true), placed(PanelDisplay::atIndex(1), DockPosition::left, true));
    // A panel at no screen edge, or on a negative monitor, has no placement, whatever its hiding
    // says.
    EXPECT_EQ(matePanel("center", 0, true), std::nullopt);
    EXPECT_EQ(matePanel("top", -1, true), std::nullopt);

    // Budgie's reader is given no monitor, so its panels are expected on the primary display. Both
    // "intelligent" and "automatic" count as hiding.
    EXPECT_EQ(budgiePanel("bottom", "none"),
              placed(PanelDisplay::primary(), DockPosition::bottom, false));
    EXPECT_EQ(budgiePanel("left", "intelligent"),
              placed(PanelDisplay::primary(), DockPosition::left, true));
    EXPECT_EQ(budgiePanel("top", "automatic"),
              placed(PanelDisplay::primary(), DockPosition::top, true));
    EXPECT_EQ(budgiePanel("none", "automatic"), std::nullopt);
}

TEST(PanelPlacement, TheDisplaysAPanelNames) {
    // The session's order: primary first. The right-hand display is primary.
    const PanelScreen screens[] = {
        {"HDMI-1", 1920, 0, true}, {"DP-1", 0, 0, false}, {"DP-2", 0, 1080, false}};
    struct Row {
        PanelDisplay display;
        std::vector<std::size_t> screens;
    };
    // The results are indices into the list above. By position, screens are sorted by x and then
    // by y: DP-1 (0,0), DP-2 (0,1080), HDMI-1 (1920,0), which gives indices 1, 2, 0. With the
    // primary first the order is HDMI-1, DP-1, DP-2, so position 1 becomes DP-1, index 1. Numbers
    // out of range and unknown or empty names match no screen.
    const Row rows[] = {
        {PanelDisplay::all(), {0, 1, 2}},
        {PanelDisplay::primary(), {0}},
        {PanelDisplay::atIndex(1), {1}},
        {PanelDisplay::atIndex(3), {}},
        {PanelDisplay::atIndex(-1), {}},
        {PanelDisplay::byPosition(0, false), {1}},
        {PanelDisplay::byPosition(1, false), {2}},
        {PanelDisplay::byPosition(2, false), {0}},
        {PanelDisplay::byPosition(0, true), {0}},
        {PanelDisplay::byPosition(1, true), {1}},
        {PanelDisplay::named("DP-2"), {2}},
        {PanelDisplay::named("VGA-1"), {}},
        {PanelDisplay::named(""), {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(screensOf(row.display, screens), row.screens)
            << static_cast<int>(row.display.by) << " " << row.display.index << " "
            << row.display.output;
    }
    // When no screen is marked primary, the first in the list stands in for it.
    const PanelScreen noPrimary[] = {{"DP-1", 0, 0, false}, {"DP-2", 1920, 0, false}};
    EXPECT_EQ(screensOf(PanelDisplay::primary(), noPrimary), std::vector<std::size_t>{0});
}

TEST(IniText, TheDialectsThePanelsWrite) {
    // The two spaces at the end of the "spaced key" line are part of the test; an editor that
    // strips them would leave the trimming of values half checked.
    const IniText ini(R"(top=1
[General]
quoted="a, b"
escaped="say \"hi\""
[Containments][1]
location=4
location[$i]=5
[Containments][1][General]
iconSize=48
[Containments][2]
  spaced key   =   value with spaces  
Name[zh_CN]=名字
not a key
[broken
after=kept
)");
    // A key before the first group header belongs to General, together with those under the
    // [General] header.
    EXPECT_EQ(ini.value("General", "top"), "1");
    EXPECT_EQ(ini.value("General", "quoted"), "a, b");
    EXPECT_EQ(ini.value("General", "escaped"), "say \"hi\"");
    // Nested headers are addressed as one path joined by '/'. The later location[$i] is a key of
    // its own and does not override the plain one.
    EXPECT_EQ(ini.value("Containments/1", "location"), "4");
    EXPECT_EQ(ini.value("Containments/1/General", "iconSize"), "48");
    EXPECT_EQ(ini.value("Containments/2", "spaced key"), "value with spaces");
    // A translated key does not answer for the plain name.
    EXPECT_EQ(ini.value("Containments/2", "Name"), std::nullopt);
    // The unclosed "[broken" header neither opens a group nor ends the current one, so the key
    // after it still belongs to Containments/2.
    EXPECT_EQ(ini.value("Containments/2", "after"), "kept");
    EXPECT_EQ(ini.value("Containments/3", "location"), std::nullopt);
    // Only direct children are listed, each once: [Containments][1][General] adds nothing beside
    // "1".
    EXPECT_EQ(ini.childGroups("Containments"), (std::vector<std::string>{"1", "2"}));
}

} // namespace
} // namespace quillmere::desktop

namespace quillmere::desktop {
namespace {

// Here the row's name is an input, the process name, and not just a label.
TEST(PanelPlacement, WhichProcessIsAPanelAndWhichSettingsItUses) {
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::optional<RunningPanel> panel;
    };
    // Each program has its own option for its settings: -c for tint2, --config or --configfile for
    // lxqt-panel, -d for cairo-dock. An option with nothing after it leaves the path empty, as if
    // it were not given. Linux keeps 15 characters of a process name, so cinnamon-launcher shows
    // up as "cinnamon-launch".
    const Row rows[] = {
        {"tint2", {"tint2"}, RunningPanel{DockKind::tint2, ""}},
        {"tint2", {"tint2", "-c", "/home/u/.config/tint2/left.tint2rc"},
         RunningPanel{DockKind::tint2, "/home/u/.config/tint2/left.tint2rc"}},
        {"tint2", {"tint2", "-c"}, RunningPanel{DockKind::tint2, ""}},
        {"lxqt-panel", {"lxqt-panel", "--config", "alt.conf"},
         RunningPanel{DockKind::lxqtPanel, "alt.conf"}},
        {"lxqt-panel", {"lxqt-panel", "--configfile", "/etc/p.conf"},
         RunningPanel{DockKind::lxqtPanel, "/etc/p.conf"}},
        {"lxqt-panel", {"lxqt-panel", "--config=/etc/p.conf"},
         RunningPanel{DockKind::lxqtPanel, "/etc/p.conf"}},
        {"cairo-dock", {"cairo-dock", "-f", "-d", "/tmp/dock"},
         RunningPanel{DockKind::cairoDock, "/tmp/dock"}},
        {"cinnamon", {"cinnamon", "--replace"}, RunningPanel{DockKind::cinnamonPanel, ""}},
        {"mate-panel", {"mate-panel"}, RunningPanel{DockKind::matePanel, ""}},
        {"budgie-panel", {"budgie-panel", "--replace"}, RunningPanel{DockKind::budgiePanel, ""}},
        {"latte-dock", {"latte-dock"}, RunningPanel{DockKind::latteDock, ""}},
        // Only the program itself: its helpers and namesakes are not panels.
        {"cinnamon-launch", {"cinnamon-launcher"}, std::nullopt},
        {"tint2conf", {"tint2conf"}, std::nullopt},
        {"bash", {"bash", "-c", "tint2"}, std::nullopt},
        {"", {}, std::nullopt},
    };
    // Several rows share a name, so the argument count is printed with it.
    for (const Row& row : rows) {
        EXPECT_EQ(runningPanel(row.name, row.arguments), row.panel)
            << row.name << " " << row.arguments.size();
    }
}

} // namespace
} // namespace quillmere::desktop

namespace quillmere::desktop {
namespace {

TEST(PanelPlacement, TheDisplayAsTheDockNamesIt) {
    using platform::DockDisplay;
    // The left display is the primary; the right one has no output name.
    const PanelScreen screens[] = {{"DP-1", 0, 0, true, 0}, {"", 1920, 0, false, 1}};
    struct Row {
        const char* name;
        PanelDisplay display;
        std::span<const PanelScreen> screens;
        std::optional<DockDisplay> dock;
    };
    // An empty DockDisplay stands for every display. A screen found in the list is given by its
    // output name, or by its monitor number, the last PanelScreen field, if it has none: position
    // 1 is the unnamed screen at x 1920, hence monitor 1. Without screens the primary falls back
    // to monitor 0, but a position cannot be resolved. A named output passes through even when it
    // is not in the list.
    const Row rows[] = {
        {"every display", PanelDisplay::all(), screens, DockDisplay{}},
        {"the server's monitor", PanelDisplay::atIndex(1), screens, DockDisplay{.monitor = 1}},
        {"an output", PanelDisplay::named("HDMI-1"), screens, DockDisplay{.output = "HDMI-1"}},
        {"the primary by its output", PanelDisplay::primary(), screens,
         DockDisplay{.output = "DP-1"}},
        {"the primary, no screens known", PanelDisplay::primary(), {}, DockDisplay{.monitor = 0}},
        {"by position, without an output name", PanelDisplay::byPosition(1, false), screens,
         DockDisplay{.monitor = 1}},
        {"by position, not there", PanelDisplay::byPosition(2, false), screens, std::nullopt},
        {"by position, no screens known", PanelDisplay::byPosition(0, false), {}, std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(dockDisplay(row.display, row.screens), row.dock) << row.name;
    }
}

} // namespace
} // namespace quillmere::desktop

namespace quillmere::desktop {
namespace {

TEST(PanelPlacement, WhereAPanelProcessKeepsItsSettingsAndWhichDisplayItIsOn) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL bytes between the entries; a plain literal would end at the
    // first. No entry may begin with a digit from 0 to 7 after \0, or it would become part of the
    // escape.
    const std::string environment = "HOME=/home/u\0DISPLAY=:1\0XDG_CONFIG_HOME=/cfg\0"s;
    EXPECT_EQ(environmentValue(environment, "DISPLAY"), ":1");
    // The whole name has to match, so a prefix of HOME finds nothing.
    EXPECT_EQ(environmentValue(environment, "HOM"), std::nullopt);
    EXPECT_EQ(environmentValue(environment, "LANG"), std::nullopt);
    EXPECT_EQ(configHomeOf(environment), "/cfg");
    // A relative XDG_CONFIG_HOME is ignored in favour of .config under HOME, whatever order the
    // entries come in. An empty HOME counts as none.
    EXPECT_EQ(configHomeOf("XDG_CONFIG_HOME=relative\0HOME=/home/u\0"s), "/home/u/.config");
    EXPECT_EQ(configHomeOf("HOME=\0"s), std::nullopt);
    EXPECT_EQ(configHomeOf(""), std::nullopt);

    struct Row {
        const char* a;
        const char* b;
        bool same;
    };
    // The screen number after the dot is ignored, so :1.1 and :1.0 are the same display. The host
    // and the whole display number do count, which keeps :1 apart from :10. An empty name equals
    // nothing, not even another empty one.
    const Row rows[] = {
        {":1", ":1", true},        {":1", ":1.0", true},          {":1.1", ":1.0", true},
        {":1", ":10", false},      {":1", ":2", false},           {"host:1", ":1", false},
        {"host:1.0", "host:1", true}, {"", ":1", false},          {"", "", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(isSameDisplay(row.a, row.b), row.same) << row.a << " " << row.b;
    }
}

} // namespace
} // namespace quillmere::desktop
