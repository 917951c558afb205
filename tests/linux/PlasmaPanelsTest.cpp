// Plasma's panels from its shell's own files: those Plasma 6.3 wrote in the
// headless Plasma of the end-to-end rows (tests/linux/data/plasma/), and
// broken ones.

#include "platform/linux/PlasmaPanels.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace quillmere::desktop {
namespace {

// Loads a recorded file from the test data directory. A missing file reads as empty text, which is
// reported here by name before the parser gets it. The check is an EXPECT because GoogleTest's
// fatal ASSERT macros cannot be used in a function that returns a value.
std::string data(const std::string& name) {
    std::ifstream file(std::string(QUILLMERE_LINUX_TEST_DATA_DIR) + "/plasma/" + name);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

// Each expected panel is its containment number, screen, edge and whether it hides. The first file
// gives the edge and the screen, the second the hiding, and the containment number joins them.
TEST(PlasmaPanelsTest, ReadsPlasmasOwnFilesPanelByPanel) {
    // Two panels at the bottom, one per screen, both hiding.
    EXPECT_EQ(parsePlasmaPanels(data("rig/plasma-org.kde.plasma.desktop-appletsrc"),
                                data("rig/plasmashellrc")),
              (std::vector<PlasmaPanel>{{3, 0, DockPosition::bottom, true},
                                        {18, 1, DockPosition::bottom, true}}));
    // Moved by script: a top panel that always shows, a left one dodging
    // windows and a right one hiding on the second screen.
    EXPECT_EQ(parsePlasmaPanels(data("mixed/plasma-org.kde.plasma.desktop-appletsrc"),
                                data("mixed/plasmashellrc")),
              (std::vector<PlasmaPanel>{{3, 0, DockPosition::top, false},
                                        {18, 1, DockPosition::left, true},
                                        {19, 1, DockPosition::right, true}}));
}

TEST(PlasmaPanelsTest, PlacesEachPanelOnItsScreenAsAMonitorNumber) {
    const auto placements =
        plasmaPlacements({{3, 0, DockPosition::top, false}, {18, 1, DockPosition::left, true}});
    // Fatal, because the lines below index into the vector.
    ASSERT_EQ(placements.size(), 2u);
    EXPECT_EQ(placements[0].display.monitor, 0);
    EXPECT_TRUE(placements[0].display.output.empty());
    EXPECT_EQ(placements[1].display.monitor, 1);
    EXPECT_EQ(placements[1].edge, DockPosition::left);
    EXPECT_TRUE(placements[1].hides);
    EXPECT_FALSE(placements[0].hides);
    EXPECT_EQ(placements[0].source, "Plasma");
}

// One damaged or unusual pair of files and the panels that must survive it. The name becomes part
// of the test's name, so it has to be unique and made of letters, digits and underscores only.
struct BrokenCase {
    std::string name;
    std::string appletsrc;
    std::string shellrc;
    std::vector<PlasmaPanel> panels;
};

class PlasmaPanelsBrokenTest : public testing::TestWithParam<BrokenCase> {};

TEST_P(PlasmaPanelsBrokenTest, KeepsOnlyPanelsItCanPlace) {
    EXPECT_EQ(parsePlasmaPanels(GetParam().appletsrc, GetParam().shellrc), GetParam().panels);
}

// A panel needs a known edge and a screen of 0 or more, or it is left out. In
// "deeper_groups_and_spaces" the location=3 in [General] must not replace the panel's own 6, which
// is the right edge, and the [Defaults] visibility of 0 must not replace the 1 that makes it hide.
// A panel without a view group counts as not hiding.
INSTANTIATE_TEST_SUITE_P(
    Files, PlasmaPanelsBrokenTest,
    testing::Values(
        BrokenCase{"empty", "", "", {}},
        BrokenCase{"not_a_panel",
                   "[Containments][1]\nplugin=org.kde.plasma.folder\nlocation=4\nlastScreen=0\n",
                   "",
                   {}},
        BrokenCase{"no_view_never_hides",
                   "[Containments][7]\nplugin=org.kde.panel\nlocation=5\nlastScreen=2\n",
                   "",
                   {{7, 2, DockPosition::left, false}}},
        BrokenCase{"unknown_location",
                   "[Containments][7]\nplugin=org.kde.panel\nlocation=9\nlastScreen=0\n",
                   "",
                   {}},
        BrokenCase{"floating_location",
                   "[Containments][7]\nplugin=org.kde.panel\nlocation=0\nlastScreen=0\n",
                   "",
                   {}},
        BrokenCase{"no_screen",
                   "[Containments][7]\nplugin=org.kde.panel\nlocation=4\nlastScreen=-1\n",
                   "",
                   {}},
        BrokenCase{"garbage_numbers",
                   "[Containments][x]\nplugin=org.kde.panel\nlocation=4x\nlastScreen=0\n",
                   "",
                   {}},
        BrokenCase{"windows_go_below_does_not_hide",
                   "[Containments][7]\nplugin=org.kde.panel\nlocation=4\nlastScreen=0\n",
                   "[PlasmaViews][Panel 7]\npanelVisibility=3\n",
                   {{7, 0, DockPosition::bottom, false}}},
        BrokenCase{"deeper_groups_and_spaces",
                   "[Containments][7]\nplugin=org.kde.panel\nlocation = 6\nlastScreen=1\n"
                   "[Containments][7][General]\nlocation=3\n",
                   "[PlasmaViews][Panel 7][Defaults]\npanelVisibility=0\n[PlasmaViews][Panel "
                   "7]\npanelVisibility=1\n",
                   {{7, 1, DockPosition::right, true}}},
        BrokenCase{"unclosed_group",
                   "[Containments][7\nplugin=org.kde.panel\nlocation=4\nlastScreen=0\n",
                   "",
                   {}}),
    [](const testing::TestParamInfo<BrokenCase>& row) { return row.param.name; });

// Runs against real files in a scratch directory, since the change has to arrive through the file
// system.
TEST(PlasmaPanelsTest, FollowsTheFilesAsPlasmashellReplacesThem) {
    const std::string dir = std::string(QUILLMERE_LINUX_TEST_SCRATCH_DIR) + "/plasma-config";
    // Clears what an earlier run left, so the first read sees only the files saved below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto save = [&dir](const std::string& name, const std::string& text) {
        // As KConfig saves: a new file renamed over the old.
        const std::string temporary = dir + "/" + name + ".new";
        // The unnamed stream is closed at the end of this statement, so the text is fully written
        // before the rename puts it in place.
        std::ofstream(temporary) << text;
        std::filesystem::rename(temporary, dir + "/" + name);
    };
    save("plasma-org.kde.plasma.desktop-appletsrc",
         data("rig/plasma-org.kde.plasma.desktop-appletsrc"));
    save("plasmashellrc", data("rig/plasmashellrc"));
    // Built after both files exist, so its first reading already has the two recorded panels.
    PlasmaPanels panels(dir);
    ASSERT_EQ(panels.placements().size(), 2u);
    EXPECT_EQ(panels.placements()[0].edge, DockPosition::bottom);
    int changes = 0;
    const auto subscription = panels.subscribe([&changes] { ++changes; });
    // Only this file is replaced; plasmashellrc stays the earlier one. That is why the checks at
    // the end look at the count and the edges, which come from this file, and not at hiding.
    save("plasma-org.kde.plasma.desktop-appletsrc",
         data("mixed/plasma-org.kde.plasma.desktop-appletsrc"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (changes == 0 && std::chrono::steady_clock::now() < deadline) {
        // Change notices arrive through GLib's default main context, which nothing else runs here.
        // The call does not block, so the loop gets back to its deadline even if no event ever
        // comes.
        g_main_context_iteration(nullptr, FALSE);
    }
    // Stops here on a timeout, so a missed notice is not mistaken for a wrong reading of the new
    // file.
    ASSERT_GT(changes, 0);
    ASSERT_EQ(panels.placements().size(), 3u);
    EXPECT_EQ(panels.placements()[0].edge, DockPosition::top);
    EXPECT_EQ(panels.placements()[1].edge, DockPosition::left);
}

} // namespace
} // namespace quillmere::desktop
