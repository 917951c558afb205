/*
 * Pins how a dock is read: words become edges, a found dock becomes one edge for the desktop, its
 * placements become edges and sources for each display, and the dock settings page is opened on
 * request. Two tables feed parameterised tests, where a row's input goes through one function and
 * the result must equal the row's expected value. The other two tests drive fakes whose state is
 * set or read directly.
 */
#include "engine/DockUtils.h"

#include "CaseName.h"
#include "engine/DockMouseGuard.h"
#include "platform/fake/FakeServices.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// gtest finds PrintTo through the row's type, so a failure shows the case name instead of raw
// bytes. Being a friend function, it adds no member: rows still initialise in the order name,
// word, expected.
struct WordCase {
    const char* name;
    friend void PrintTo(const WordCase& row, std::ostream* os) { *os << row.name; }
    const char* word;
    DockPosition expected;
};

class DockEdgeWords : public testing::TestWithParam<WordCase> {};

// The lookup neither folds case nor trims, so "Left" and " left" both come back as unrecognized.
TEST_P(DockEdgeWords, AreComparedExactly) {
    EXPECT_EQ(dockPositionNamed(GetParam().word), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, DockEdgeWords,
    testing::Values(WordCase{"Top", "top", DockPosition::top},
                    WordCase{"Left", "left", DockPosition::left},
                    WordCase{"Right", "right", DockPosition::right},
                    WordCase{"Bottom", "bottom", DockPosition::bottom},
                    WordCase{"CapitalLeft", "Left", DockPosition::unrecognized},
                    WordCase{"LeadingSpace", " left", DockPosition::unrecognized},
                    WordCase{"Empty", "", DockPosition::unrecognized}),
    testing_support::CaseName{});

TEST(DockPosition, IsTheFoundDocksEdgeOrTheBottomWithoutOne) {
    fake::FakeDock dock;
    dock.found.reset();
    EXPECT_EQ(DockUtils::getDockPosition(dock), DockPosition::bottom);
    dock.found = platform::DockState{"Plank", DockPosition::left, false};
    EXPECT_EQ(DockUtils::getDockPosition(dock), DockPosition::left);
    // The second read through the same fake must see the new edge, so no answer may be kept
    // between calls. A top edge is returned unchanged here, although dockOnEachDisplay gives a
    // lone top dock no edge.
    dock.setEdge(DockPosition::top);
    EXPECT_EQ(DockUtils::getDockPosition(dock), DockPosition::top);
}

platform::ScreenDescription screenAt(std::string output, std::optional<int> monitor) {
    platform::ScreenDescription screen;
    screen.output = std::move(output);
    screen.monitor = monitor;
    return screen;
}

platform::DockPlacement placed(platform::DockDisplay display, DockPosition edge, bool hides,
                               std::string source) {
    return {std::move(display), edge, hides, std::move(source)};
}

struct EachDisplayCase {
    const char* name;
    friend void PrintTo(const EachDisplayCase& row, std::ostream* os) { *os << row.name; }
    std::optional<platform::DockState> dock;
    std::vector<DockUtils::DisplayDock> expected; // for DP-1 (monitor 1), then HDMI-1 (monitor 0)
};

class DockOnEachDisplay : public testing::TestWithParam<EachDisplayCase> {};

TEST_P(DockOnEachDisplay, FollowsThePlacementsThatNameIt) {
    // List position and monitor number run opposite ways: index 0 holds monitor 1. Mistaking one
    // for the other would put the dock of monitor0 on DP-1.
    const std::vector<platform::ScreenDescription> screens{screenAt("DP-1", 1),
                                                           screenAt("HDMI-1", 0)};
    EXPECT_EQ(DockUtils::dockOnEachDisplay(GetParam().dock, screens), GetParam().expected);
}

using P = DockPosition;
using D = DockUtils::DisplayDock;
// With neither an output nor a number, a placement reaches both displays, as the Plank row shows.
const platform::DockDisplay everywhere{};
const platform::DockDisplay dp1{"DP-1"};
const platform::DockDisplay monitor0{{}, 0};

// A placement that names HDMI-1 but carries DP-1's number goes to HDMI-1, and DP-1, left without
// one, falls back to the bottom with no source. A dock that does not hide adds its source but no
// edge when placements are listed. Repeated edges and sources collapse in order of first
// appearance: top, left, top gives top, left.
INSTANTIATE_TEST_SUITE_P(
    Placements, DockOnEachDisplay,
    testing::Values(
        EachDisplayCase{"NoDockKeepsTheBottom", std::nullopt, {D{{P::bottom}}, D{{P::bottom}}}},
        EachDisplayCase{"OneDockForTheDesktop",
                        platform::DockState{"Dock", P::left, false},
                        {D{{P::left}, {"Dock"}}, D{{P::left}, {"Dock"}}}},
        EachDisplayCase{"OneDockAtTheTopGetsNoEdge",
                        platform::DockState{"Dock", P::top},
                        {D{{}, {"Dock"}}, D{{}, {"Dock"}}}},
        EachDisplayCase{"ByOutputThenByMonitorNumber",
                        platform::DockState{"MATE panel",
                                            P::left,
                                            true,
                                            {placed(dp1, P::left, true, "MATE panel"),
                                             placed(monitor0, P::top, true, "tint2")}},
                        {D{{P::left}, {"MATE panel"}}, D{{P::top}, {"tint2"}}}},
        EachDisplayCase{
            "AnOutputNameWinsOverTheNumber",
            platform::DockState{"x", P::left, true, {placed({"HDMI-1", 1}, P::right, true, "x")}},
            {D{{P::bottom}}, D{{P::right}, {"x"}}}},
        EachDisplayCase{"TheOneThatHidesOfTwo",
                        platform::DockState{"Plank",
                                            P::bottom,
                                            false,
                                            {placed(everywhere, P::bottom, false, "Plank"),
                                             placed(dp1, P::left, true, "LXQt panel")}},
                        {D{{P::left}, {"Plank", "LXQt panel"}}, D{{}, {"Plank"}, true}}},
        EachDisplayCase{"EveryEdgeThatHidesOnce",
                        platform::DockState{
                            "a",
                            P::bottom,
                            true,
                            {placed(dp1, P::top, true, "a"), placed(dp1, P::left, true, "b"),
                             placed(dp1, P::top, true, "a")}},
                        {D{{P::top, P::left}, {"a", "b"}}, D{{P::bottom}}}}),
    testing_support::CaseName{});

TEST(DockSettings, OpenAtTheDocksPlace) {
    fake::FakeOpener opener;
    DockMouseGuard::openDesktopAndDockSettings(opener);
    // Comparing the whole list also rejects a second opening, and the check below rejects one made
    // through the opener's other route.
    EXPECT_EQ(opener.settingsOpened,
              std::vector<platform::SettingsPlace>{platform::SettingsPlace::dock});
    EXPECT_TRUE(opener.opened.empty());
}

} // namespace
} // namespace quillmere
