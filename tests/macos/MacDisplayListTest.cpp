/*
 * Checks how the screens of a simulated AppKit and the facts of a simulated Core Graphics become
 * the app's display snapshots. A test stores facts under a display number, then hands screens with
 * that number to the screen source. MacDisplayList joins the two, and DockMouseGuard::displays
 * turns the result into identifiers, names and frames.
 */
#include "MacSimulationFixture.h"

namespace quillmere::testing_support {
namespace {

using macsim::Simulation;

class MacDisplayListTest : public ::testing::Test {
protected:
    std::vector<DisplaySnapshot> snapshots() { return DockMouseGuard::displays(services); }

    // Members are built in this order and destroyed in reverse: the screen source must exist
    // before the display list made from it, and the display list and fakes before the platform
    // that bundles them.
    SimulationScope scope;
    macsim::SimScreenSource screens;
    macos::MacDisplayList displays{screens};
    fake::FakePlatform fakes;
    platform::Platform services{fakes.queue,    fakes.taps,      displays,
                                fakes.dock,     fakes.trust,     fakes.opener,
                                fakes.settings, fakes.languages, fakes.loginItem};
};

TEST_F(MacDisplayListTest, ADisplayWithAUuidIsKnownByItAndByItsOlderForms) {
    Simulation::setDisplay(69733248, {uuidBytesA, true, false});
    screens.setScreens({nativeScreen({0, 0, 1920, 1080}, 69733248, "DELL U2720Q")});

    const auto listed = snapshots();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, uuidTextA);
    // The older form joins number, width, height, bits per sample and colour space with hyphens. A
    // value that is there is written as Optional(...), one that is missing as nil.
    const std::string legacy =
        "Optional(69733248)-1920.0-1080.0-Optional(8)-Optional(\"NSCalibratedRGBColorSpace\")";
    EXPECT_EQ(listed[0].matchingIdentifiers,
              (std::set<std::string>{uuidTextA, legacy, "69733248"}));
    EXPECT_EQ(listed[0].name, "DELL U2720Q");
    EXPECT_TRUE(listed[0].isMain);
    EXPECT_FALSE(listed[0].isBuiltIn);
}

TEST_F(MacDisplayListTest, TheUuidTextIsCanonicalUpperCase) {
    Simulation::setDisplay(5, {uuidBytesB, false, false});

    EXPECT_EQ(macos::MacDisplayList::displayUuid(5), uuidTextB);
}

TEST_F(MacDisplayListTest, ADisplayWithoutAUuidIsKnownByItsLegacyIdentifier) {
    Simulation::setDisplay(3, {std::nullopt, false, true});
    screens.setScreens({nativeScreen({0, 0, 1440, 900}, 3, "Color LCD")});

    const auto listed = snapshots();
    ASSERT_EQ(listed.size(), 1u);
    const std::string legacy =
        "Optional(3)-1440.0-900.0-Optional(8)-Optional(\"NSCalibratedRGBColorSpace\")";
    // Without a UUID the legacy text moves up to be the id, and the bare number still matches.
    EXPECT_EQ(listed[0].id, legacy);
    EXPECT_EQ(listed[0].matchingIdentifiers, (std::set<std::string>{legacy, "3"}));
    EXPECT_TRUE(listed[0].isBuiltIn);
    EXPECT_EQ(listed[0].name, "Display");
}

TEST_F(MacDisplayListTest, AScreenWithoutANumberAsksCoreGraphicsNothing) {
    // Number 0 gets a UUID and both flags on purpose: if a missing number were looked up as 0, the
    // checks below would see them.
    Simulation::setDisplay(0, {uuidBytesA, true, true});
    auto screen = nativeScreen({0, 0, 1280, 800}, std::nullopt, "  ");
    screen.bitsPerSample.reset();
    screen.colorSpaceName.reset();
    screens.setScreens({screen});

    const auto described = displays.screens();
    ASSERT_EQ(described.size(), 1u);
    EXPECT_FALSE(described[0].number);
    EXPECT_FALSE(described[0].isMain);
    EXPECT_FALSE(described[0].isBuiltIn);
    const auto listed = snapshots();
    EXPECT_EQ(listed[0].id, "nil-1280.0-800.0-nil-nil");
    // With neither UUID nor number, the legacy text is the one identifier left.
    EXPECT_EQ(listed[0].matchingIdentifiers.size(), 1u);
    EXPECT_EQ(listed[0].name, "Unknown Display");
}

TEST_F(MacDisplayListTest, KeepsAppKitsOrderAndFramesAndReportsEachChange) {
    Simulation::setDisplay(1, {uuidBytesA, true, true});
    Simulation::setDisplay(2, {uuidBytesB, false, false});
    int changes = 0;
    const auto subscription = displays.subscribe([&changes] { ++changes; });

    screens.setScreens(
        {nativeScreen({0, 0, 1920, 1080}, 1, "A"), nativeScreen({1920, 56, 1280, 1024}, 2, "B")});

    // Two screens set in one call count as one change.
    EXPECT_EQ(changes, 1);
    const auto listed = snapshots();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].id, uuidTextA);
    EXPECT_EQ(listed[1].id, uuidTextB);
    EXPECT_EQ(listed[1].frame, (Rect{1920, 56, 1280, 1024}));
    // AppKit measures y upwards from the bottom of the first screen, Core Graphics downwards from
    // its top: 1080 - 56 - 1024 = 0.
    EXPECT_EQ(listed[1].cgFrame, (Rect{1920, 0, 1280, 1024}));
    const auto described = displays.screens();
    EXPECT_EQ(described[1].frame, (Rect{1920, 0, 1280, 1024})) << "global, AppKit's flipped";
    EXPECT_EQ(described[1].visibleFrame, described[1].frame);
}

} // namespace
} // namespace quillmere::testing_support
