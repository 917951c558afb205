/*
 * Checks which single windows count as a panel, and what is reported for them. Each row starts
 * from dock(), which gives a plain mapped dock window; the other helpers take it by value, change
 * one property and return it, so they nest. Both tables feed the same test, which hands the window
 * and the two monitors to findPanel: the first expects a monitor, an edge, a hiding flag and a
 * name, the second expects nothing. The rows are plain values, so no display is opened here.
 */
#include "platform/x11/PanelWindowRule.h"

#include <gtest/gtest.h>

namespace quillmere::x11 {

// GoogleTest finds this by argument-dependent lookup, also for the value inside an optional, so it
// has to stay outside the unnamed namespace below. The edge prints as its number.
void PrintTo(const FoundPanel& p, std::ostream* os) {
    *os << p.name << " on monitor " << p.monitor << " at edge " << static_cast<int>(p.edge)
        << (p.hides ? ", hides" : ", always shown");
}

namespace {

using desktop::PixelRect;
using E = DockPosition;

// Two displays side by side, the second larger, as the panels were recorded on.
const std::vector<PixelRect> monitors{{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}};

// A strut is unsigned, so a negative one arrives wrapped modulo 2^32: -24 is stored as 4294967272.
// The hidden LXQt rows need such values.
constexpr std::uint32_t negative(int value) {
    return static_cast<std::uint32_t>(value);
}

// Rows fill this by position: name, window, expected. An empty expected means that the window must
// not be taken for a panel.
struct WindowCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must be unique within its table.
    const char* name;
    // Without this GoogleTest would print a row as raw bytes.
    friend void PrintTo(const WindowCase& row, std::ostream* os) { *os << row.name; }
    PanelWindow window;
    std::optional<FoundPanel> expected;
};

class RecordedWindows : public testing::TestWithParam<WindowCase> {};

// The whole optional is compared, so a right edge with a wrong monitor or name fails too. Monitors
// count from 0 in the list above: a frame starting at x 1920 belongs to 1.
TEST_P(RecordedWindows, AreFoundAsThePanelTheyAre) {
    EXPECT_EQ(findPanel(GetParam().window, monitors), GetParam().expected);
}

// The input shape is in the window's own coordinates, so it starts at 0, 0 wherever the frame is:
// {0, 1077, 1920, 3} gets {0, 0, 1920, 3}.
PanelWindow dock(std::string windowClass, PixelRect frame, bool mapped = true) {
    PanelWindow window;
    window.types = {"DOCK"};
    window.windowClass = std::move(windowClass);
    window.isMapped = mapped;
    window.frame = frame;
    window.inputShape = {{0, 0, frame.width, frame.height}};
    return window;
}

// The order is left, right, top, bottom. For a MATE panel 40 wide on the left, a strut of 40 is
// expected as always shown, a strut of 1 as hiding.
PanelWindow withStrut(PanelWindow window, std::array<std::uint32_t, 4> strut) {
    window.strut = strut;
    return window;
}

// Replaces the full-frame shape. Budgie's row 40 in a frame at y 1039 is screen row 1079, the
// display's last. An empty list means that the window takes no pointer input at all.
PanelWindow withInput(PanelWindow window, std::vector<PixelRect> shape) {
    window.inputShape = std::move(shape);
    return window;
}

// The rows expect 2 to give the bottom, 3 the left and 0x100 the top. With 7 nothing is found,
// although that frame lies along the left edge.
PanelWindow withEdgeShow(PanelWindow window, std::uint32_t edge) {
    window.screenEdgeShow = edge;
    return window;
}

// Replaces the list that dock() set, so a row that needs DOCK beside another type has to name
// both.
PanelWindow typed(PanelWindow window, std::vector<std::string> types) {
    window.types = std::move(types);
    return window;
}

// The rows are the windows the panels showed while hidden (see the panel notes).
INSTANTIATE_TEST_SUITE_P(
    Panels, RecordedWindows,
    testing::Values(
        WindowCase{"XfcePanelHiddenAtTheBottom", dock("Xfce4-panel", {0, 1077, 1920, 3}),
                   FoundPanel{0, E::bottom, true, "xfce4-panel"}},
        WindowCase{"XfcePanelHiddenOnTheLeft", dock("Xfce4-panel", {0, 0, 3, 1080}),
                   FoundPanel{0, E::left, true, "xfce4-panel"}},
        WindowCase{"MatePanelHiddenAtTheBottom",
                   withStrut(dock("Mate-panel", {0, 1079, 1920, 24}), {0, 0, 0, 1}),
                   FoundPanel{0, E::bottom, true, "MATE panel"}},
        WindowCase{"MatePanelHiddenOnTheLeftOffScreen",
                   withStrut(dock("Mate-panel", {-39, 0, 40, 1080}), {1, 0, 0, 0}),
                   FoundPanel{0, E::left, true, "MATE panel"}},
        WindowCase{"MatePanelAlwaysShownReservesItsWidth",
                   withStrut(dock("Mate-panel", {0, 0, 40, 1080}), {40, 0, 0, 0}),
                   FoundPanel{0, E::left, false, "MATE panel"}},
        WindowCase{"BudgieHiddenTakesInputAlongTheBottomRowAlone",
                   withInput(dock("Budgie-panel", {0, 1039, 1920, 41}), {{0, 40, 1920, 1}}),
                   FoundPanel{0, E::bottom, true, "Budgie panel"}},
        WindowCase{"BudgieOnTheLeftByItsFrame", dock("Budgie-panel", {0, 0, 41, 1080}),
                   FoundPanel{0, E::left, true, "Budgie panel"}},
        WindowCase{"PlasmaUnmappedWithKWinsEdge",
                   withEdgeShow(dock("plasmashell", {0, 1036, 1920, 44}, false), 2),
                   FoundPanel{0, E::bottom, true, "Plasma", true}},
        WindowCase{"PlasmaOnTheLeftOfTheSecondDisplay",
                   withEdgeShow(dock("plasmashell", {1920, 0, 44, 1440}, false), 3),
                   FoundPanel{1, E::left, true, "Plasma", true}},
        WindowCase{"PlasmaWindowsMayCoverItStillHides",
                   withEdgeShow(dock("plasmashell", {1920, 0, 2560, 44}), 0x100),
                   FoundPanel{1, E::top, true, "Plasma", true}},
        WindowCase{"LatteMappedTakingInputAlongTheBottom",
                   withInput(dock("latte-dock", {0, 908, 1920, 172}), {{888, 170, 144, 2}}),
                   FoundPanel{0, E::bottom, true, "Latte Dock"}},
        WindowCase{"LattesUnmappedEdgeWindow",
                   withEdgeShow(dock("latte-dock", {0, 405, 7, 270}, false), 3),
                   FoundPanel{0, E::left, true, "Latte Dock", true}},
        WindowCase{"LxqtPanelHiddenAtTheBottomWithANegativeStrut",
                   withStrut(dock("lxqt-panel", {0, 1076, 1920, 32}), {0, 0, 0, negative(-24)}),
                   FoundPanel{0, E::bottom, true, "LXQt panel"}},
        WindowCase{"LxqtPanelHiddenJustOffTheLeft",
                   withStrut(dock("lxqt-panel", {-32, 0, 32, 1080}), {negative(-28), 0, 0, 0}),
                   FoundPanel{0, E::left, true, "LXQt panel"}},
        WindowCase{"Tint2OnTheSecondDisplay",
                   withStrut(dock("Tint2", {1920, 1438, 2560, 2}), {0, 0, 0, 2}),
                   FoundPanel{1, E::bottom, true, "tint2"}},
        WindowCase{"Tint2AtTheTopOfTheSecondDisplay",
                   withStrut(dock("Tint2", {1920, 0, 2560, 2}), {0, 0, 2, 0}),
                   FoundPanel{1, E::top, true, "tint2"}},
        WindowCase{"CairoDockMappedWithAnEmptyInputShape",
                   withInput(dock("Cairo-dock", {660, 984, 600, 96}), {}),
                   FoundPanel{0, E::bottom, true, "Cairo-Dock"}},
        WindowCase{"AnUnknownPanelByItsClass", dock("Wibox", {0, 1078, 1920, 2}),
                   FoundPanel{0, E::bottom, true, "Wibox"}}),
    [](const testing::TestParamInfo<WindowCase>& row) { return std::string(row.param.name); });

// Each row comes close to a panel but misses on some point. The 300 by 300 popup touches the left
// and the bottom of its display yet is long along neither; the Tint2 window at y 2000 has a
// panel's class and shape but lies below both displays.
INSTANTIATE_TEST_SUITE_P(
    LookAlikes, RecordedWindows,
    testing::Values(
        WindowCase{"OpenboxsUnmappedDockWindowWithoutAClass", dock("", {0, 0, 1, 1}, false),
                   std::nullopt},
        WindowCase{"PlasmasDesktopWindow",
                   typed(dock("plasmashell", {0, 0, 1920, 1080}), {"DESKTOP"}), std::nullopt},
        WindowCase{"PlasmasDockDialog",
                   typed(dock("plasmashell", {0, 920, 160, 160}, false), {"DOCK", "DIALOG"}),
                   std::nullopt},
        WindowCase{"APlasmaPopupTypedDockIsNotLongAlongAnEdge",
                   dock("plasmashell", {0, 780, 300, 300}), std::nullopt},
        WindowCase{"ANormalWindowAtTheBottom",
                   typed(dock("Xterm", {0, 1000, 1920, 80}), {"NORMAL"}), std::nullopt},
        WindowCase{"ADockWindowAsLargeAsTheDisplay", dock("Conky", {0, 0, 1920, 1080}),
                   std::nullopt},
        WindowCase{"ADockWindowAwayFromEverySide", dock("Conky", {700, 500, 400, 40}),
                   std::nullopt},
        WindowCase{"ADockWindowOffEveryDisplay", dock("Tint2", {0, 2000, 1920, 2}), std::nullopt},
        WindowCase{"AnUnknownKWinEdge", withEdgeShow(dock("plasmashell", {0, 0, 44, 1080}), 7),
                   std::nullopt}),
    [](const testing::TestParamInfo<WindowCase>& row) { return std::string(row.param.name); });

// "MATE-PANEL" gives the same name as the "Mate-panel" of the rows above, while "Awesome" comes
// back as it was spelled, capital included.
TEST(PanelNames, AreTheClassesOwnOnesComparedWithoutCase) {
    EXPECT_EQ(panelNameOfClass("MATE-PANEL"), "MATE panel");
    EXPECT_EQ(panelNameOfClass("Plank"), "Plank");
    EXPECT_EQ(panelNameOfClass("Awesome"), "Awesome");
}

} // namespace
} // namespace quillmere::x11
