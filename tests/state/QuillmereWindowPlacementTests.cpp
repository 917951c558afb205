/*
 * Checks the placement arithmetic without opening a window: rectangles go in, an origin or nothing
 * comes out. Coordinates grow upwards and an origin is the window's lower left corner, so y plus
 * height is its top edge. The guide's cases form a table whose rows differ in how the screen is
 * picked: by the pointer, else the key window's screen, else the main screen, else the first one.
 */
#include "RowName.h"
#include "state/QuillmereWindowPlacement.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quillmere::test {
namespace {

using namespace QuillmereWindowPlacement;

const Rect primaryVisible{0, 40, 1920, 1000}; // a panel along the bottom

TEST(WindowPlacement, MainWindowIsCentredInTheVisibleFrame) {
    // The visible centre is (0 + 960, 40 + 500); taking off half of a 700 by 516 window gives
    // (610, 282).
    EXPECT_EQ(mainWindowOrigin(primaryVisible), (Point{960 - 350, 540 - 258}));
}

TEST(WindowPlacement, SettingsWindowIsCentredOverTheMainWindowElseTheScreen) {
    const Rect mainWindow{100, 200, 700, 516};
    EXPECT_EQ(settingsWindowOrigin(mainWindow, primaryVisible), (Point{450 - 210, 458 - 238}));
    EXPECT_EQ(settingsWindowOrigin(std::nullopt, primaryVisible), (Point{960 - 210, 540 - 238}));
    EXPECT_EQ(settingsWindowOrigin(std::nullopt, std::nullopt), std::nullopt);
}

const ScreenArea primary{{0, 0, 1920, 1080}, {0, 0, 1920, 1050}, true};
const ScreenArea right{{1920, 0, 2560, 1440}, {1920, 0, 2560, 1440}, false};
const ScreenArea narrow{{-300, 0, 300, 800}, {-300, 0, 300, 800}, false};
const ScreenArea low{{0, 1080, 1920, 400}, {0, 1080, 1920, 400}, false};
const Size guide{360, 500};

struct GuideCase {
    const char* name;
    std::vector<ScreenArea> screens;
    std::optional<Point> pointer;
    // An index into screens; 7 with two screens counts as no key window screen.
    std::optional<std::size_t> keyWindowScreen;
    std::optional<Point> origin;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in GuideCase's namespace.
void PrintTo(const GuideCase& row, std::ostream* os) {
    *os << row.name;
}

class GuidePlacementTest : public ::testing::TestWithParam<GuideCase> {};

TEST_P(GuidePlacementTest, StandsRightOfTheCentreInsideTheVisibleFrame) {
    const GuideCase& row = GetParam();
    EXPECT_EQ(guideWindowOrigin(row.screens, row.pointer, row.keyWindowScreen, guide), row.origin);
}

// On the primary, x is 960 + 320 and y is 525 - 250. The margin is 20: the narrow frame's right
// limit is 0 - 360 - 20 = -380, the low frame's top limit 1480 - 500 - 20 = 960.
const GuideCase guideCases[] = {
    {"pointerOnThePrimary", {primary, right}, Point{10, 10}, 1, Point{1280, 275}},
    {"pointerOnASecondaryScreen", {primary, right}, Point{2000, 1400}, 0, Point{3520, 470}},
    {"pointerNowhere_keyWindowScreen", {primary, right}, Point{-50, -50}, 1, Point{3520, 470}},
    {"noPointer_keyWindowOutOfRange_mainScreen",
     {right, primary},
     std::nullopt,
     7,
     Point{1280, 275}},
    {"noMainScreen_firstScreen", {right}, std::nullopt, std::nullopt, Point{3520, 470}},
    // Narrower than the window plus both margins: the right limit wins.
    {"veryNarrowFrame", {narrow}, Point{-100, 100}, std::nullopt, Point{-380, 150}},
    // Lower than the window plus both margins: the top limit wins.
    {"veryLowFrame", {low}, Point{100, 1100}, std::nullopt, Point{1280, 960}},
    // The top border belongs to the screen above.
    {"pointerOnTheSharedBorder", {primary, low}, Point{100, 1080}, std::nullopt, Point{1280, 960}},
    {"noScreens_centre", {}, Point{0, 0}, 0, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(WindowPlacement, GuidePlacementTest, ::testing::ValuesIn(guideCases),
                         RowName());

} // namespace
} // namespace quillmere::test
