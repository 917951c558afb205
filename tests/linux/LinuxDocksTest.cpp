/*
 * Checks the plain rules behind the dock search, without a bus, settings or processes: which found
 * dock counts, which GNOME extension is active, and how names, positions and Xfce panel values are
 * read. The larger cases are tables of inputs and expected results, where a missing result is
 * std::nullopt.
 */
#include "platform/linux/LinuxDocks.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillmere::desktop {
namespace {

// The last value says whether the dock hides, which weighs more in the choice than its kind or
// edge.
const FoundDock dashBottomHiding{DockKind::dashToDock, "bottom", true};
const FoundDock dashLeftFixed{DockKind::dashToDock, "left", false};
const FoundDock plankLeftHiding{DockKind::plank, "left", true};
const FoundDock plankRightShowing{DockKind::plank, "right", false};
const FoundDock panelTop{DockKind::xfcePanel, "top", true};
const FoundDock panelBottom{DockKind::xfcePanel, "bottom", true};

TEST(LinuxDocks, WhichOfSeveralDocksCounts) {
    struct Row {
        const char* name;
        std::vector<FoundDock> found;
        std::optional<FoundDock> counts;
    };
    // The rows come down to one rule: the first dock in the list that hides, or the first of the
    // list if none does. So {dashLeftFixed, plankLeftHiding} gives Plank, although Dash to Dock is
    // listed first.
    const Row rows[] = {
        {"none", {}, std::nullopt},
        {"one that always shows still counts", {dashLeftFixed}, dashLeftFixed},
        {"the shell's dock before Plank", {dashBottomHiding, plankLeftHiding}, dashBottomHiding},
        {"a dock that hides before one that always shows",
         {dashLeftFixed, plankLeftHiding},
         plankLeftHiding},
        {"Plank before the panels", {plankLeftHiding, panelTop}, plankLeftHiding},
        {"a hiding panel before a Plank that always shows",
         {plankRightShowing, panelBottom},
         panelBottom},
        {"the panels in their own order", {panelTop, panelBottom}, panelTop},
        {"none hides: the first", {dashLeftFixed, plankRightShowing}, dashLeftFixed},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(chooseDock(row.found), row.counts) << row.name;
    }
}

TEST(LinuxDocks, TheGnomeDockThatRuns) {
    using List = std::vector<std::string>;
    const List both{dashToDockUuid, ubuntuDockUuid};
    struct Row {
        const char* name;
        List enabled;
        List disabled;
        bool userOff;
        const char* mode;
        std::optional<DockKind> dock;
    };
    // An entry in disabled beats both ways of being active. userOff stops an extension the user
    // enabled, but not the dock that the "ubuntu" mode brings: with empty lists, userOff true and
    // that mode, the result is still ubuntuDock.
    const Row rows[] = {
        {"nothing enabled", {}, {}, false, "user", std::nullopt},
        {"Dash to Dock enabled", {dashToDockUuid}, {}, false, "user", DockKind::dashToDock},
        {"disabled wins", {dashToDockUuid}, {dashToDockUuid}, false, "user", std::nullopt},
        {"user extensions off", {dashToDockUuid}, {}, true, "user", std::nullopt},
        {"Ubuntu Dock enabled", {ubuntuDockUuid}, {}, false, "user", DockKind::ubuntuDock},
        {"Dash to Dock before Ubuntu Dock", both, {}, false, "ubuntu", DockKind::dashToDock},
        {"the ubuntu session mode brings its dock", {}, {}, true, "ubuntu", DockKind::ubuntuDock},
        {"unless disabled", {}, {ubuntuDockUuid}, false, "ubuntu", std::nullopt},
        {"another extension",
         {"appindicatorsupport@rgcjonas.gmail.com"},
         {},
         false,
         "",
         std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(enabledGnomeDock(row.enabled, row.disabled, row.userOff, row.mode), row.dock)
            << row.name;
    }
}

TEST(LinuxDocks, EachKindIsKnownByItsName) {
    // Names must survive the way there and back. The list is written by hand, so a new kind is
    // covered only once it is added here.
    for (const DockKind kind :
         {DockKind::dashToDock, DockKind::ubuntuDock, DockKind::plank, DockKind::xfcePanel,
          DockKind::cinnamonPanel, DockKind::matePanel, DockKind::budgiePanel, DockKind::latteDock,
          DockKind::lxqtPanel, DockKind::tint2, DockKind::cairoDock}) {
        EXPECT_EQ(dockKindNamed(dockKindName(kind)), kind);
    }
    // The match is exact: part of a name is not enough, and neither is the right name in another
    // case.
    EXPECT_EQ(dockKindNamed("Dock"), std::nullopt);
    EXPECT_EQ(dockKindNamed("plank"), std::nullopt);
}

TEST(LinuxDocks, DashToDocksPositionInTheCommonWords) {
    EXPECT_EQ(dashToDockPosition("BOTTOM"), "bottom");
    EXPECT_EQ(dashToDockPosition("LEFT"), "left");
    EXPECT_EQ(dashToDockPosition("RIGHT"), "right");
    EXPECT_EQ(dashToDockPosition("TOP"), "top");
    // A word outside the four edges is put in lower case and passed on, not refused.
    EXPECT_EQ(dashToDockPosition("CENTER"), "center");
}

TEST(LinuxDocks, XfcePanelSnapPositionFromItsPositionValue) {
    struct Row {
        const char* value;
        std::optional<int> snap;
    };
    // The p field may stand anywhere, and the last field needs no semicolon. Zero is a real value,
    // distinct from a missing p, and "1a" is refused as a whole instead of being read as 1.
    const Row rows[] = {{"p=10;x=0;y=0", 10},       {"x=5;y=7;p=6", 6},
                        {"p=0;x=100;y=200", 0},     {"p=;x=0;y=0", std::nullopt},
                        {"p=1a;x=0", std::nullopt}, {"x=0;y=0", std::nullopt},
                        {"", std::nullopt}};
    for (const Row& row : rows) {
        EXPECT_EQ(xfceSnapPosition(row.value), row.snap) << row.value;
    }
}

TEST(LinuxDocks, XfcePanelEdgeBySnapAndMode) {
    struct Row {
        int snap;
        int mode;
        std::optional<std::string> edge;
    };
    // For 2, 4, 6 and 8 the mode decides: 2 is "top" in mode 0 but "right" in mode 1. In the other
    // rows with an edge the snap number settles it, as 3 is "right" even in mode 0. Zero and
    // numbers outside 1 to 12 give no edge.
    const Row rows[] = {
        {0, 0, std::nullopt}, // floating
        {1, 1, "right"},       {3, 0, "right"},       {5, 1, "left"},    {7, 2, "left"},
        {9, 0, "top"},         {11, 0, "top"},        {10, 0, "bottom"}, {12, 0, "bottom"},
        {2, 0, "top"},         {2, 1, "right"},       {4, 0, "bottom"},  {4, 2, "right"},
        {6, 0, "top"},         {6, 1, "left"},        {8, 0, "bottom"},  {8, 1, "left"},
        {13, 0, std::nullopt}, {-1, 0, std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(xfcePanelEdge(row.snap, row.mode), row.edge)
            << "p=" << row.snap << " mode " << row.mode;
    }
}

} // namespace
} // namespace quillmere::desktop
