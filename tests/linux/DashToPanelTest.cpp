/*
 * Checks how Dash to Panel's settings and the shell's monitors become one dock placement for each
 * monitor that shows a panel. The positions setting is parsed into a flat map of strings, Mutter's
 * state gives the monitors in the shell's order, and each monitor's name gives the key its
 * position is looked up by. The first tests take these steps one at a time; the parameterized rows
 * then run settings and monitors through dashToPanelPlacements together. Everything is built in
 * memory, so neither a running shell nor its stored settings are involved.
 */
#include "platform/linux/DashToPanel.h"
#include "platform/linux/MutterMonitors.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

namespace quillmere::desktop {
namespace {

using E = DockPosition;
using Object = std::map<std::string, std::string>;

TEST(DashToPanelPositions, AreAFlatObjectOfStrings) {
    EXPECT_EQ(parseStringObject("{}"), Object{});
    // Spaces are allowed around every token, and an escaped quote inside a key is unescaped.
    EXPECT_EQ(parseStringObject(R"( { "0" : "LEFT" , "DEL-7\"A" :"TOP"} )"),
              (Object{{"0", "LEFT"}, {"DEL-7\"A", "TOP"}}));
    for (const char* bad :
         {"", "{", R"({"0":"LEFT",})", R"({"0":1})", R"({"0":"LEFT"} x)", R"({"0":{"a":"b"}})",
          R"({"0":"LE\nFT"})", R"({"0":"\u0041"})", "[]", R"({"0" "LEFT"})"}) {
        // No value at all, as distinct from the empty object that "{}" gives.
        EXPECT_EQ(parseStringObject(bad), std::nullopt) << bad;
    }
}

TEST(DashToPanelMonitorKeys, AreVendorAndSerialThenTheConnectorThenTheIndex) {
    const std::vector<ShellMonitorName> distinct{{"DP-1", "DEL", "7A1", true},
                                                 {"HDMI-1", "GSM", "0x01", false}};
    EXPECT_EQ(dashToPanelMonitorKeys(distinct), (std::vector<std::string>{"DEL-7A1", "GSM-0x01"}));
    // The first of those that share a key keeps it; one without a serial takes its index.
    const std::vector<ShellMonitorName> sharing{{"Meta-0", "Meta", "0x00"},
                                                {"Meta-1", "Meta", "0x00"},
                                                {"Meta-1", "Meta", "0x00"},
                                                {"DP-3", "AOC", ""}};
    // The second monitor finds Meta-0x00 taken and uses its connector; the third finds both taken
    // and uses its index, 2. The last has no serial and goes straight to its index, 3, although
    // its connector is free.
    EXPECT_EQ(dashToPanelMonitorKeys(sharing),
              (std::vector<std::string>{"Meta-0x00", "Meta-1", "2", "3"}));
}

TEST(ShellMonitors, AreMuttersLogicalMonitorsInOrderNamedByTheirFirstMonitor) {
    // As Mutter answers on Xorg: DUMMY1 is the primary, yet the shell's monitor 1.
    GVariant* state = g_variant_ref_sink(g_variant_new_parsed(
        "(uint32 5, [(('DUMMY0', 'unknown', 'unknown', 'unknown'), [('1920x1080@60.000', 1920, "
        "1080, 60.0, 1.0, [1.0, 2.0], {'is-current': <true>})], {'is-builtin': <false>})], "
        "[(0, 0, 1.0, uint32 0, false, [('DUMMY0', 'unknown', 'unknown', 'unknown')], @a{sv} {}), "
        "(1920, 0, 1.0, uint32 0, true, [('DUMMY1', 'DEL', 'U2720Q', '7A1'), ('DUMMY2', 'DEL', "
        "'U2720Q', '7A2')], @a{sv} {}), (3840, 0, 1.0, uint32 0, false, @a(ssss) [], @a{sv} {})], "
        "{'layout-mode': <uint32 1>})"));
    // Three logical monitors give two names, since the last one holds no monitor. DUMMY2 mirrors
    // DUMMY1 and is not named. The primary flag is the logical monitor's own, and DUMMY1 is found
    // although the list of physical monitors has only DUMMY0.
    EXPECT_EQ(shellMonitorsIn(state),
              (std::vector<ShellMonitorName>{{"DUMMY0", "unknown", "unknown", false},
                                             {"DUMMY1", "DEL", "7A1", true}}));
    g_variant_unref(state);
    GVariant* other = g_variant_ref_sink(g_variant_new_parsed("(uint32 5, 'DUMMY0')"));
    // A state of another shape, like a null one, gives no monitors instead of failing.
    EXPECT_TRUE(shellMonitorsIn(other).empty());
    g_variant_unref(other);
    EXPECT_TRUE(shellMonitorsIn(nullptr).empty());
}

struct PanelCase {
    const char* name;
    // GoogleTest finds this by argument lookup and prints the row's name in place of its raw
    // bytes.
    friend void PrintTo(const PanelCase& row, std::ostream* os) { *os << row.name; }
    DashToPanelSettings settings;
    // Per monitor: the edge and whether it hides; none where it shows no panel.
    std::vector<std::optional<std::pair<E, bool>>> expected;
};

class DashToPanelPanels : public testing::TestWithParam<PanelCase> {};

// Two monitors, the shell's primary the second; Dash to Panel's own primary
// is the first unless a row says otherwise.
TEST_P(DashToPanelPanels, LieAlongEachMonitorsOwnEdge) {
    const std::vector<ShellMonitorName> monitors{{"DP-1", "DEL", "7A1", false},
                                                 {"HDMI-1", "GSM", "0x01", true}};
    const auto placements = dashToPanelPlacements(GetParam().settings, monitors);
    // Both monitors start without a panel, so one that gets no placement compares equal to a
    // nullopt in the row.
    std::vector<std::optional<std::pair<E, bool>>> found(monitors.size());
    for (const platform::DockPlacement& p : placements) {
        // The monitor is optional and is used as an index below, so both its presence and its
        // range are asserted first.
        ASSERT_TRUE(p.display.monitor);
        const auto i = static_cast<std::size_t>(*p.display.monitor);
        ASSERT_LT(i, monitors.size());
        EXPECT_EQ(p.display.output, monitors[i].connector);
        EXPECT_EQ(p.source, "Dash to Panel");
        found[i] = std::pair(p.edge, p.hides);
    }
    EXPECT_EQ(found, GetParam().expected);
}

// Intellihide is on unless a row turns it off, which is why most rows expect panels that hide.
// Whatever is not set here or in the helpers below keeps the struct's default.
DashToPanelSettings with(std::string positions, bool intellihide = true) {
    DashToPanelSettings settings;
    settings.panelPositions = std::move(positions);
    settings.intellihide = intellihide;
    return settings;
}

// The two monitors get different edges, so the edge found also shows whose position was used: LEFT
// for the first, TOP for the second.
DashToPanelSettings onOneMonitor(std::string primaryMonitor) {
    DashToPanelSettings settings = with(R"({"0":"LEFT","1":"TOP"})");
    settings.multiMonitors = false;
    settings.primaryMonitor = std::move(primaryMonitor);
    return settings;
}

// The single edge applies to a monitor without a position of its own; by default that is both of
// them.
DashToPanelSettings oldSingleEdge(std::string edge, std::string positions = "{}") {
    DashToPanelSettings settings = with(std::move(positions));
    settings.panelPosition = std::move(edge);
    return settings;
}

DashToPanelSettings onlySecondaryHides() {
    DashToPanelSettings settings = with(R"({"0":"BOTTOM","1":"LEFT"})");
    settings.intellihideOnlySecondary = true;
    return settings;
}

// A monitor's edge comes from its key, then its index, then the old single edge, then the bottom.
// With {"1":"TOP","GSM-0x01":"LEFT"} the second monitor is on the left by its key, and the first,
// with no entry, at the bottom. An unreadable object counts as having no entries, but a readable
// edge of an unknown name stays unrecognized and does not fall through. The primary "5" matches
// neither monitor, so the panel goes to the shell's primary, the second.
INSTANTIATE_TEST_SUITE_P(
    Settings, DashToPanelPanels,
    testing::Values(PanelCase{"ByIndexUpToVersion65",
                              with(R"({"0":"BOTTOM","1":"LEFT"})"),
                              {std::pair(E::bottom, true), std::pair(E::left, true)}},
                    PanelCase{"ByVendorAndSerialFromVersion66",
                              with(R"({"GSM-0x01":"RIGHT","DEL-7A1":"TOP"})"),
                              {std::pair(E::top, true), std::pair(E::right, true)}},
                    PanelCase{"TheMonitorsKeyBeforeItsIndex",
                              with(R"({"1":"TOP","GSM-0x01":"LEFT"})"),
                              {std::pair(E::bottom, true), std::pair(E::left, true)}},
                    PanelCase{"ThenTheOldSingleEdge",
                              oldSingleEdge("TOP", R"({"1":"RIGHT"})"),
                              {std::pair(E::top, true), std::pair(E::right, true)}},
                    PanelCase{"TheBottomByDefault",
                              with("{}"),
                              {std::pair(E::bottom, true), std::pair(E::bottom, true)}},
                    PanelCase{"UnreadablePositionsAreNone",
                              oldSingleEdge("LEFT", "{0:TOP"),
                              {std::pair(E::left, true), std::pair(E::left, true)}},
                    PanelCase{"AnEdgeWithoutZonesIsKept",
                              with(R"({"0":"MIDDLE"})"),
                              {std::pair(E::unrecognized, true), std::pair(E::bottom, true)}},
                    PanelCase{"WithoutIntellihideItAlwaysShows",
                              with(R"({"0":"LEFT"})", false),
                              {std::pair(E::left, false), std::pair(E::bottom, false)}},
                    PanelCase{"OnlyTheSecondaryHides",
                              onlySecondaryHides(),
                              {std::pair(E::bottom, false), std::pair(E::left, true)}},
                    PanelCase{"OnOneMonitorItsOwnPrimaryByIndex",
                              onOneMonitor("0"),
                              {std::pair(E::left, true), std::nullopt}},
                    PanelCase{"OnOneMonitorItsOwnPrimaryByKey",
                              onOneMonitor("GSM-0x01"),
                              {std::nullopt, std::pair(E::top, true)}},
                    PanelCase{"OnOneMonitorTheShellsPrimaryWhereItsOwnIsNone",
                              onOneMonitor("5"),
                              {std::nullopt, std::pair(E::top, true)}}),
    [](const testing::TestParamInfo<PanelCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace quillmere::desktop
