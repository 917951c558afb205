/*
 * Checks which identifiers a screen answers to, how a screen is looked up by them, how frames are
 * flipped into desktop coordinates, and how DockMouseGuard::displays brings these together in
 * snapshots. Screens come from the fake's makeScreen or from described(), which passes ScreenFacts
 * through ScreenIdentity::of. Tests of lookup and snapshots put their screens into a FakePlatform
 * first, and the order given there is the order expected back.
 */
#include "engine/QuillmereScreen.h"

#include "CaseName.h"
#include "engine/DockMouseGuard.h"
#include "platform/fake/FakePlatform.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using fake::makeScreen;
using platform::ScreenDescription;

constexpr const char* uuidA = "0F6E1C2A-3B4D-4E5F-8A9B-0C1D2E3F4A5B";

// A screen whose identity the helper builds from these facts.
ScreenDescription described(const platform::ScreenFacts& facts, std::string name = "Monitor") {
    ScreenDescription s;
    // The frame takes its size from the same facts as the identity, so the two cannot disagree.
    s.frame = s.visibleFrame = {0, 0, facts.width, facts.height};
    s.name = std::move(name);
    s.number = facts.number;
    s.identity = platform::ScreenIdentity::of(facts);
    return s;
}

// Size and colour are fixed, so results differ only by number and UUIDs.
platform::ScreenFacts facts(std::optional<std::uint32_t> number, std::optional<std::string> uuid,
                            std::optional<std::string> formerUuid = std::nullopt) {
    return {.number = number,
            .width = 1920,
            .height = 1080,
            .uuid = std::move(uuid),
            .formerUuid = std::move(formerUuid),
            .colour = platform::ScreenIdentity::unnamedColourSpace()};
}

TEST(DisplayIdentity, UuidIsTheIdWhenThereIsANumber) {
    const ScreenDescription s = makeScreen({0, 0, 1920, 1080}, 5, "Monitor", uuidA);
    EXPECT_EQ(quillmereIdentifier(s), uuidA);
    EXPECT_EQ(quillmereMatchingIdentifiers(s),
              (std::set<std::string>{uuidA, fake::legacyIdentifier(s), "5"}));
}

TEST(DisplayIdentity, AFormerUuidStillMatchesButIsNeverTheId) {
    const std::string former = "11111111-2222-5333-8444-555555555555";
    const ScreenDescription s = described(facts(5, uuidA, former));
    EXPECT_EQ(quillmereIdentifier(s), uuidA);
    EXPECT_EQ(quillmereMatchingIdentifiers(s),
              (std::set<std::string>{uuidA, former, fake::legacyIdentifier(s), "5"}));
}

TEST(DisplayIdentity, WithoutUuidTheLegacyIdentifierServes) {
    const ScreenDescription s = makeScreen({0, 0, 1920, 1080}, 5);
    EXPECT_EQ(quillmereIdentifier(s), fake::legacyIdentifier(s));
    EXPECT_EQ(quillmereMatchingIdentifiers(s),
              (std::set<std::string>{fake::legacyIdentifier(s), "5"}));
}

TEST(DisplayIdentity, WithoutNumberTheUuidIsIgnoredAndOneIdentifierRemains) {
    // The blank name sets up the "Unknown Display" fallback checked below.
    ScreenDescription s = described(facts(std::nullopt, uuidA), "   ");
    // Both flags are set so that the false values in the snapshot show them being dropped; the
    // laptop in the Displays test, which has a number, keeps them.
    s.isMain = s.isBuiltIn = true;
    // The legacy form begins with the number, and a missing one is written as nil.
    EXPECT_TRUE(quillmereIdentifier(s).starts_with("nil-"));
    EXPECT_EQ(quillmereMatchingIdentifiers(s), (std::set<std::string>{quillmereIdentifier(s)}));

    fake::FakePlatform fakes;
    fakes.displays.set({s});
    const auto snapshots = DockMouseGuard::displays(fakes.platform());
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0].id, quillmereIdentifier(s));
    EXPECT_FALSE(snapshots[0].isMain);
    EXPECT_FALSE(snapshots[0].isBuiltIn);
    EXPECT_EQ(snapshots[0].name, "Unknown Display");
}

TEST(FindScreen, AnswersToEveryMatchingIdentifierExactly) {
    fake::FakePlatform fakes;
    const ScreenDescription a = makeScreen({0, 0, 1920, 1080}, 1, "A", uuidA);
    const ScreenDescription b = makeScreen({1920, 0, 2560, 1440}, 69733248, "B");
    fakes.displays.set({a, b});
    // Holds fakes by reference, so the last lookup sees the emptied display list. A miss becomes
    // "none", which lets hits and misses be compared as plain strings.
    const auto find = [&](const std::string& id) {
        const auto found = quillmereFindScreen(id, fakes.displays);
        return found ? found->name : std::string("none");
    };
    EXPECT_EQ(find(uuidA), "A");
    EXPECT_EQ(find(fake::legacyIdentifier(a)), "A");
    EXPECT_EQ(find("1"), "A");
    EXPECT_EQ(find(fake::legacyIdentifier(b)), "B");
    EXPECT_EQ(find("69733248"), "B");
    std::string lower = uuidA;
    for (char& c : lower) {
        // tolower is undefined for negative values other than EOF, hence the cast to unsigned char
        // first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The same UUID in lower case must miss: identifiers are compared with case.
    EXPECT_EQ(find(lower), "none");
    EXPECT_EQ(find(""), "none");
    fakes.displays.set({});
    EXPECT_EQ(find(uuidA), "none");
}

TEST(FindScreen, FirstInScreenOrderWins) {
    fake::FakePlatform fakes;
    // Both screens share number and frame, so "1" fits either and only their order decides.
    fakes.displays.set(
        {makeScreen({0, 0, 1920, 1080}, 1, "First"), makeScreen({0, 0, 1920, 1080}, 1, "Mirror")});
    EXPECT_EQ(quillmereFindScreen("1", fakes.displays)->name, "First");
}

// In global, y grows downwards from the primary's top; in desktop, y grows upwards from the
// primary's bottom. Both hold x, y, width, height.
struct FrameCase {
    const char* name;
    friend void PrintTo(const FrameCase& row, std::ostream* os) { *os << row.name; }
    Rect global;
    Rect desktop;
};

class DesktopRect : public testing::TestWithParam<FrameCase> {};

TEST_P(DesktopRect, FlipsAroundThePrimarysHeight) {
    // The 1080-high primary comes first and the row's screen second, so a row with another height
    // shows that the flip uses the primary's height and not the screen's own.
    const std::vector<ScreenDescription> screens{makeScreen({0, 0, 1920, 1080}, 1),
                                                 makeScreen(GetParam().global, 2)};
    EXPECT_EQ(quillmereDesktopRect(screens[1].frame, screens), GetParam().desktop);
}

// Desktop y is the primary's height minus global y minus the screen's height, and x stays. Above:
// 1080 + 1440 - 1440 = 1080. RightBottomsAligned: 1080 - 56 - 1024 = 0. RightTopsAligned: 1080 - 0
// - 1024 = 56.
INSTANTIATE_TEST_SUITE_P(
    Arrangements, DesktopRect,
    testing::Values(FrameCase{"PrimaryItself", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
                    FrameCase{"Above", {0, -1440, 2560, 1440}, {0, 1080, 2560, 1440}},
                    FrameCase{"RightBottomsAligned", {1920, 56, 1280, 1024}, {1920, 0, 1280, 1024}},
                    FrameCase{"RightTopsAligned", {1920, 0, 1280, 1024}, {1920, 56, 1280, 1024}}),
    testing_support::CaseName{});

// Without a screen there is no height to flip around, so the rect comes back unchanged.
TEST(DesktopRectWithoutScreens, IsTheRectItself) {
    EXPECT_EQ(quillmereDesktopRect({10, 20, 300, 400}, {}), (Rect{10, 20, 300, 400}));
}

TEST(Displays, DescribeEveryScreenInPlatformOrder) {
    fake::FakePlatform fakes;
    ScreenDescription laptop = makeScreen({0, 0, 1512, 982}, 1, "Built-in Retina Display", uuidA);
    laptop.isMain = laptop.isBuiltIn = true;
    // The blanks and the newline around the name must be gone in the snapshot.
    const ScreenDescription monitor = makeScreen({1512, -458, 2560, 1440}, 2, "  DELL U2720Q\n");
    fakes.displays.set({laptop, monitor});

    const auto snapshots = DockMouseGuard::displays(fakes.platform());
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0].id, uuidA);
    EXPECT_EQ(snapshots[0].name, "Display");
    EXPECT_TRUE(snapshots[0].isMain);
    EXPECT_TRUE(snapshots[0].isBuiltIn);
    EXPECT_EQ(snapshots[0].cgFrame, (Rect{0, 0, 1512, 982}));
    EXPECT_EQ(snapshots[1].id, fake::legacyIdentifier(monitor));
    EXPECT_EQ(snapshots[1].matchingIdentifiers, quillmereMatchingIdentifiers(monitor));
    EXPECT_EQ(snapshots[1].name, "DELL U2720Q");
    // frame is flipped around the laptop's height, 982 + 458 - 1440 = 0, while cgFrame keeps the
    // platform's y of -458.
    EXPECT_EQ(snapshots[1].frame, (Rect{1512, 0, 2560, 1440}));
    EXPECT_EQ(snapshots[1].cgFrame, (Rect{1512, -458, 2560, 1440}));
    EXPECT_FALSE(snapshots[1].isMain);

    fakes.displays.set({});
    EXPECT_TRUE(DockMouseGuard::displays(fakes.platform()).empty());
}

TEST(Displays, SnapshotsCompareByAllFields) {
    fake::FakePlatform fakes;
    // Only the names differ here, so the inequality below shows that the name takes part in the
    // comparison.
    fakes.displays.set(
        {makeScreen({0, 0, 1920, 1080}, 1, "A"), makeScreen({0, 0, 1920, 1080}, 1, "B")});
    const auto snapshots = DockMouseGuard::displays(fakes.platform());
    EXPECT_EQ(snapshots[0], DockMouseGuard::displays(fakes.platform())[0]);
    EXPECT_NE(snapshots[0], snapshots[1]);
}

} // namespace
} // namespace quillmere
