/*
 * Checks the strings that identify a screen, the search for a screen by such a string, and the
 * flip of its frame into global coordinates. Two tables fix the exact text of the legacy
 * identifier and the arithmetic of the flip. The identity and snapshot tests then compare against
 * quillmereLegacyIdentifier itself, so a change in its text shows up in the first table alone.
 * Descriptions come from makeScreen; where a search or a snapshot is tested, they are first set on
 * a FakePlatform, whose display list can be replaced between calls.
 */
#include "engine/QuillmereScreen.h"

#include "CaseName.h"
#include "engine/DockMouseGuard.h"
#include "platform/fake/FakePlatform.h"

#include <gtest/gtest.h>
#include <limits>

namespace quillmere {
namespace {

using fake::makeScreen;
using platform::ScreenDescription;

// The capital letters matter: the search test lowers them and expects no match.
constexpr const char* uuidA = "0F6E1C2A-3B4D-4E5F-8A9B-0C1D2E3F4A5B";

// Puts the screen at the origin with number 1, so rows built with it differ in size alone. The
// depth of 8 and the colour space in the expected strings come from makeScreen.
ScreenDescription sized(double width, double height) {
    return makeScreen({0, 0, width, height}, 1);
}

// PrintTo makes GoogleTest show a failing row by its name instead of its bytes. A friend function
// is no member, so the rows are still initialised in the order name, screen, expected.
struct LegacyCase {
    const char* name;
    friend void PrintTo(const LegacyCase& row, std::ostream* os) { *os << row.name; }
    ScreenDescription screen;
    std::string expected;
};

// A flag of true keeps the field and false clears it, so false, true, true removes the number
// alone. The description is taken by value, which leaves the caller's copy as it was.
ScreenDescription without(ScreenDescription s, bool number, bool bits, bool colorSpace) {
    if (!number) {
        s.screenNumber.reset();
    }
    if (!bits) {
        s.bitsPerSample.reset();
    }
    if (!colorSpace) {
        s.colorSpaceName.reset();
    }
    return s;
}

ScreenDescription withColorSpace(std::string name) {
    ScreenDescription s = sized(1920, 1080);
    s.colorSpaceName = std::move(name);
    return s;
}

class LegacyIdentifier : public testing::TestWithParam<LegacyCase> {};

TEST_P(LegacyIdentifier, MatchesTheStoredFormCharacterForCharacter) {
    EXPECT_EQ(quillmereLegacyIdentifier(GetParam().screen), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, LegacyIdentifier,
    testing::Values(
        LegacyCase{
            "Typical", sized(1920, 1080),
            R"(Optional(1)-1920.0-1080.0-Optional(8)-Optional("NSCalibratedRGBColorSpace"))"},
        LegacyCase{"HalfPoints", sized(1329.5, 0.5),
                   R"(Optional(1)-1329.5-0.5-Optional(8)-Optional("NSCalibratedRGBColorSpace"))"},
        LegacyCase{
            "ShortestDigits", sized(0.1, 1234.5678),
            R"(Optional(1)-0.1-1234.5678-Optional(8)-Optional("NSCalibratedRGBColorSpace"))"},
        LegacyCase{
            "SmallAndLarge", sized(0.0001, 9007199254740992),
            R"(Optional(1)-0.0001-9007199254740992.0-Optional(8)-Optional("NSCalibratedRGBColorSpace"))"},
        LegacyCase{"Exponential", sized(0.00001, 1e16),
                   R"(Optional(1)-1e-05-1e+16-Optional(8)-Optional("NSCalibratedRGBColorSpace"))"},
        LegacyCase{
            "ExponentialWithDigits", sized(1.5e300, 2.5e-7),
            R"(Optional(1)-1.5e+300-2.5e-07-Optional(8)-Optional("NSCalibratedRGBColorSpace"))"},
        LegacyCase{"Zeros", sized(0, -0.0),
                   R"(Optional(1)-0.0--0.0-Optional(8)-Optional("NSCalibratedRGBColorSpace"))"},
        LegacyCase{"NotNumbers",
                   sized(std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()),
                   R"(Optional(1)-inf-nan-Optional(8)-Optional("NSCalibratedRGBColorSpace"))"},
        LegacyCase{
            "LargeDisplayNumber", makeScreen({0, 0, 2560, 1440}, 69733248),
            R"(Optional(69733248)-2560.0-1440.0-Optional(8)-Optional("NSCalibratedRGBColorSpace"))"},
        LegacyCase{"NothingKnown", without(sized(1920, 1080), false, false, false),
                   "nil-1920.0-1080.0-nil-nil"},
        LegacyCase{"NoNumberOnly", without(sized(1920, 1080), false, true, true),
                   R"(nil-1920.0-1080.0-Optional(8)-Optional("NSCalibratedRGBColorSpace"))"},
        LegacyCase{"QuotesInColorSpace", withColorSpace("a\"b\\c"),
                   R"(Optional(1)-1920.0-1080.0-Optional(8)-Optional("a\"b\\c"))"}),
    testing_support::CaseName{});

TEST(DisplayIdentity, UuidIsTheIdWhenThereIsANumber) {
    const ScreenDescription s = makeScreen({0, 0, 1920, 1080}, 5, "Monitor", uuidA);
    EXPECT_EQ(quillmereIdentifier(s), uuidA);
    // Three strings lead back to this screen: the UUID, the legacy form and the bare display
    // number in decimal.
    EXPECT_EQ(quillmereMatchingIdentifiers(s),
              (std::set<std::string>{uuidA, quillmereLegacyIdentifier(s), "5"}));
}

// A stored identifier may hold the former UUID, so it has to stay in the matching set, while the
// identifier handed out is the current one.
TEST(DisplayIdentity, AFormerUuidStillMatchesButIsNeverTheId) {
    ScreenDescription s = makeScreen({0, 0, 1920, 1080}, 5, "Monitor", uuidA);
    s.formerUuid = "11111111-2222-5333-8444-555555555555";
    EXPECT_EQ(quillmereIdentifier(s), uuidA);
    EXPECT_EQ(quillmereMatchingIdentifiers(s),
              (std::set<std::string>{uuidA, *s.formerUuid, quillmereLegacyIdentifier(s), "5"}));
}

TEST(DisplayIdentity, WithoutUuidTheLegacyIdentifierServes) {
    const ScreenDescription s = makeScreen({0, 0, 1920, 1080}, 5);
    EXPECT_EQ(quillmereIdentifier(s), quillmereLegacyIdentifier(s));
    EXPECT_EQ(quillmereMatchingIdentifiers(s),
              (std::set<std::string>{quillmereLegacyIdentifier(s), "5"}));
}

TEST(DisplayIdentity, WithoutNumberTheUuidIsIgnoredAndOneIdentifierRemains) {
    ScreenDescription s = makeScreen({0, 0, 1920, 1080}, 5, "   ", uuidA);
    // Clearing the number is what the test turns on: the UUID stays in the description, yet
    // neither it nor a bare number may appear in the matching set.
    s.screenNumber.reset();
    // Both flags are set so that the false values expected in the snapshot below can only come
    // from the guard's handling of the screen, not from the description.
    s.isMain = s.isBuiltIn = true;
    EXPECT_TRUE(quillmereLegacyIdentifier(s).starts_with("nil-"));
    EXPECT_EQ(quillmereMatchingIdentifiers(s),
              (std::set<std::string>{quillmereLegacyIdentifier(s)}));

    fake::FakePlatform fakes;
    fakes.displays.set({s});
    const auto snapshots = DockMouseGuard::displays(fakes.platform());
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0].id, quillmereLegacyIdentifier(s));
    EXPECT_FALSE(snapshots[0].isMain);
    EXPECT_FALSE(snapshots[0].isBuiltIn);
    EXPECT_EQ(snapshots[0].name, "Unknown Display");
}

TEST(FindScreen, AnswersToEveryMatchingIdentifierExactly) {
    fake::FakePlatform fakes;
    const ScreenDescription a = makeScreen({0, 0, 1920, 1080}, 1, "A", uuidA);
    const ScreenDescription b = makeScreen({1920, 0, 2560, 1440}, 69733248, "B");
    fakes.displays.set({a, b});
    // Turns a miss into the word none, so hits and misses compare alike. It captures the fakes by
    // reference and therefore sees the emptied display list at the end.
    const auto find = [&](const std::string& id) {
        const auto found = quillmereFindScreen(id, fakes.displays);
        return found ? found->name : std::string("none");
    };
    EXPECT_EQ(find(uuidA), "A");
    EXPECT_EQ(find(quillmereLegacyIdentifier(a)), "A");
    EXPECT_EQ(find("1"), "A");
    EXPECT_EQ(find(quillmereLegacyIdentifier(b)), "B");
    EXPECT_EQ(find("69733248"), "B");
    std::string lower = uuidA;
    for (char& c : lower) {
        // The cast comes first because std::tolower is undefined for negative char values other
        // than EOF.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(find(lower), "none");
    EXPECT_EQ(find(""), "none");
    fakes.displays.set({});
    EXPECT_EQ(find(uuidA), "none");
}

// Both screens have the same number, size and depth, so every identifier they have is shared and
// only the list order can decide between them.
TEST(FindScreen, FirstInScreenOrderWins) {
    fake::FakePlatform fakes;
    fakes.displays.set(
        {makeScreen({0, 0, 1920, 1080}, 1, "First"), makeScreen({0, 0, 1920, 1080}, 1, "Mirror")});
    EXPECT_EQ(quillmereFindScreen("1", fakes.displays)->name, "First");
}

// The desktop frame has y growing upwards, the global one has y growing downwards from the top of
// the primary screen.
struct FrameCase {
    const char* name;
    friend void PrintTo(const FrameCase& row, std::ostream* os) { *os << row.name; }
    Rect desktop;
    Rect global;
};

class GlobalFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(GlobalFrame, FlipsAroundThePrimarysHeight) {
    // The first screen supplies the height of 1080 to flip around, giving a global y of 1080 - (y
    // + height). For the row Above that is 1080 - (1080 + 1440) = -1440; for RightBottomsAligned
    // it is 1080 - (0 + 1024) = 56. The x value and the size stay the same.
    const std::vector<ScreenDescription> screens{makeScreen({0, 0, 1920, 1080}, 1),
                                                 makeScreen(GetParam().desktop, 2)};
    EXPECT_EQ(quillmereCGFrame(screens[1], screens), GetParam().global);
}

INSTANTIATE_TEST_SUITE_P(
    Arrangements, GlobalFrame,
    testing::Values(FrameCase{"PrimaryItself", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
                    FrameCase{"Above", {0, 1080, 2560, 1440}, {0, -1440, 2560, 1440}},
                    FrameCase{"RightBottomsAligned", {1920, 0, 1280, 1024}, {1920, 56, 1280, 1024}},
                    FrameCase{"RightTopsAligned", {1920, 56, 1280, 1024}, {1920, 0, 1280, 1024}}),
    testing_support::CaseName{});

// With an empty list there is no height to flip around, so the frame comes back unchanged.
TEST(GlobalFrameOfAnUnlistedScreen, IsItsFrameWhenThereAreNoScreens) {
    const ScreenDescription s = makeScreen({10, 20, 300, 400}, 1);
    EXPECT_EQ(quillmereCGFrame(s, {}), s.frame);
}

TEST(Displays, DescribeEveryScreenInPlatformOrder) {
    fake::FakePlatform fakes;
    ScreenDescription laptop = makeScreen({0, 0, 1512, 982}, 1, "Built-in Retina Display", uuidA);
    laptop.isMain = laptop.isBuiltIn = true;
    const ScreenDescription monitor = makeScreen({1512, 0, 2560, 1440}, 2, "  DELL U2720Q\n");
    fakes.displays.set({laptop, monitor});

    const auto snapshots = DockMouseGuard::displays(fakes.platform());
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0].id, uuidA);
    // Names are not passed on as they are: this one was Built-in Retina Display, and the monitor's
    // below loses its surrounding spaces and newline.
    EXPECT_EQ(snapshots[0].name, "Display");
    EXPECT_TRUE(snapshots[0].isMain);
    EXPECT_TRUE(snapshots[0].isBuiltIn);
    EXPECT_EQ(snapshots[0].cgFrame, (Rect{0, 0, 1512, 982}));
    EXPECT_EQ(snapshots[1].id, quillmereLegacyIdentifier(monitor));
    EXPECT_EQ(snapshots[1].matchingIdentifiers, quillmereMatchingIdentifiers(monitor));
    EXPECT_EQ(snapshots[1].name, "DELL U2720Q");
    EXPECT_EQ(snapshots[1].frame, monitor.frame);
    // The laptop is the primary here, so y is 982 - (0 + 1440) = -458: the taller monitor reaches
    // above the laptop's top edge.
    EXPECT_EQ(snapshots[1].cgFrame, (Rect{1512, -458, 2560, 1440}));
    EXPECT_FALSE(snapshots[1].isMain);

    fakes.displays.set({});
    EXPECT_TRUE(DockMouseGuard::displays(fakes.platform()).empty());
}

TEST(Displays, SnapshotsCompareByAllFields) {
    fake::FakePlatform fakes;
    // The two screens differ in name alone, so the inequality below rests on the name being
    // compared too.
    fakes.displays.set(
        {makeScreen({0, 0, 1920, 1080}, 1, "A"), makeScreen({0, 0, 1920, 1080}, 1, "B")});
    const auto snapshots = DockMouseGuard::displays(fakes.platform());
    EXPECT_EQ(snapshots[0], DockMouseGuard::displays(fakes.platform())[0]);
    EXPECT_NE(snapshots[0], snapshots[1]);
}

} // namespace
} // namespace quillmere
