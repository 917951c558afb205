// What the KDE backend makes of KWin's outputs and of the engine's zones.

#include "platform/kde/KWinOutputs.h"

#include "platform/linux/Edid.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace quillmere::kde {
namespace {

// An EDID base block: "DEL", product 0x4321, serial 77 and a name descriptor.
std::vector<std::uint8_t> edid(const char* name) {
    std::vector<std::uint8_t> bytes(128, 0);
    const std::uint8_t header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy(std::begin(header), std::end(header), bytes.begin());
    // Three letters of five bits each with A as 1: D, E, L are 4, 5, 12, so 4 * 1024 + 5 * 32 + 12
    // = 4268, or 0x10AC. It is stored high byte first, unlike the product code after it, whose low
    // byte 0x21 comes first.
    const unsigned packed =
        unsigned('D' - 'A' + 1) << 10 | unsigned('E' - 'A' + 1) << 5 | unsigned('L' - 'A' + 1);
    bytes[8] = std::uint8_t(packed >> 8);
    bytes[9] = std::uint8_t(packed);
    bytes[10] = 0x21;
    bytes[11] = 0x43;
    bytes[12] = 77;
    // A descriptor that starts with two zero bytes holds text or other data; these nonzero ones
    // make the first descriptor a timing.
    bytes[54] = 0x3A;
    bytes[55] = 0x02;
    // Descriptors are 18 bytes long, so the second starts at 54 + 18 = 72. Tag 0xFC in its fourth
    // byte marks the monitor's name, and the 13 bytes of text start at offset 5.
    bytes[72 + 3] = 0xFC;
    // A name shorter than 13 characters ends in a line feed and is padded with spaces; a longer
    // one is cut. "DELL U2720Q" fills places 0 to 10, the line feed takes 11 and a space 12.
    for (std::size_t i = 0; i < 13; ++i) {
        bytes[72 + 5 + i] = i < std::strlen(name)    ? std::uint8_t(name[i])
                            : i == std::strlen(name) ? 0x0A
                                                     : 0x20;
    }
    // The last byte brings the sum of all 128 to a multiple of 256. It has to be computed after
    // every other byte is set; a sum of 0 gives 256, which narrows to 0.
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < 127; ++i) {
        sum = std::uint8_t(sum + bytes[i]);
    }
    bytes[127] = std::uint8_t(256 - sum);
    return bytes;
}

TEST(DescribeOutputsTest, ThePrimaryComesFirstAtTheOriginAndEachIsNamedAndIdentified) {
    // The first output listed is the one expected as primary. Its corner (1920, 200) becomes the
    // origin, so the other, at KWin's (0, 0), lands at (-1920, -200). The second has no EDID and
    // falls back to its connector for a name.
    const std::vector<KWinOutput> outputs{{"HDMI-A-1", 1920, 200, 2560, 1440, edid("DELL U2720Q")},
                                          {"eDP-1", 0, 0, 1920, 1200, {}}};
    const KWinArrangement a = describeOutputs(outputs);
    ASSERT_EQ(a.screens.size(), 2u);
    EXPECT_EQ(a.originX, 1920);
    EXPECT_EQ(a.originY, 200);
    EXPECT_EQ(a.screens[0].frame, (Rect{0, 0, 2560, 1440}));
    EXPECT_EQ(a.screens[1].frame, (Rect{-1920, -200, 1920, 1200}));
    EXPECT_TRUE(a.screens[0].isMain);
    EXPECT_FALSE(a.screens[1].isMain);
    EXPECT_EQ(a.screens[0].name, "DELL U2720Q");
    EXPECT_EQ(a.screens[1].name, "eDP-1");
    EXPECT_TRUE(a.screens[1].isBuiltIn);
    // Numbered by connector, whatever the order.
    EXPECT_EQ(a.screens[0].number, 1u);
    EXPECT_EQ(a.screens[1].number, 2u);
    // The EDID's identity, as every Linux backend derives it; none without one.
    EXPECT_EQ(a.screens[0].identity.id.size(), 36u);
    EXPECT_NE(a.screens[1].identity.id.size(), 36u);
    // Describing the same outputs again must give an equal identity, so nothing in it may depend
    // on the call.
    EXPECT_EQ(describeOutputs(outputs).screens[0].identity, a.screens[0].identity);
}

TEST(DescribeOutputsTest, NoOutputsNoScreens) {
    EXPECT_TRUE(describeOutputs({}).screens.empty());
}

// Found by fuzz/kwin_messages: outputs further apart than an integer holds
// (from a sender that is not KWin) overflowed the frames' and the zones' sums.
TEST(DescribeOutputsTest, OutputsFurtherApartThanAnIntegerHoldsKeepTheirDistance) {
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    const std::vector<KWinOutput> outputs{{"DP-1", least, 0, 1280, 800, {}},
                                          {"DP-2", most - 100, 0, 1280, 800, {}}};
    const KWinArrangement a = describeOutputs(outputs);
    ASSERT_EQ(a.screens.size(), 2u);
    // 2147483547 + 2147483648 = 4294967195, which no 32-bit integer holds but a double holds
    // exactly.
    EXPECT_EQ(a.screens[1].frame.x, double(most) - 100 - double(least));
    // A zone along the second one's bottom reaches past KWin's integers: left
    // out; the first one's stays.
    const std::vector<TriggerZone> zones{{{a.screens[1].frame.x, 788, 1280, 12}, {0, -13}},
                                         {{0, 788, 1280, 12}, {0, -13}}};
    // Adding the origin back puts the first zone at x = 2147483547, which still fits, but its
    // right edge, 1280 further, does not. The second zone starts at 0 and so returns to the least
    // integer itself.
    EXPECT_EQ(pluginZones(zones, a.originX, a.originY),
              (std::vector<std::int32_t>{least, 788, 1280, 12, 2}));
}

// One zone, relative to the primary's corner, and the integers expected for it: x, y, width,
// height and the side, or an empty list where the zone is left out.
struct ZoneCase {
    std::string name;
    TriggerZone zone;
    std::vector<std::int32_t> ints;
};

class PluginZonesTest : public testing::TestWithParam<ZoneCase> {};

TEST_P(PluginZonesTest, EachZoneGoesInKWinsPixelsWithTheSideItLiesAlong) {
    const std::vector<TriggerZone> zones{GetParam().zone};
    // The origin (100, 50) is added to the zone's corner but not to its size: the bottom row's (0,
    // 788) becomes (100, 838).
    EXPECT_EQ(pluginZones(zones, 100, 50), GetParam().ints);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, PluginZonesTest,
    testing::Values(ZoneCase{"bottom", {{0, 788, 1280, 12}, {0, -13}}, {100, 838, 1280, 12, 2}},
                    ZoneCase{"left", {{-1280, 0, 12, 800}, {13, 0}}, {-1180, 50, 12, 800, 3}},
                    ZoneCase{"right", {{1268, 0, 12, 800}, {-13, 0}}, {1368, 50, 12, 800, 4}},
                    ZoneCase{"top", {{0, 0, 1280, 12}, {0, 13}}, {100, 50, 1280, 12, 1}},
                    ZoneCase{"fractional_rounds",
                             {{0.4, 787.6, 1279.6, 12.4}, {0, -13}},
                             {100, 838, 1280, 12, 2}},
                    ZoneCase{"too_thin", {{0, 799.8, 1280, 0.1}, {0, -13}}, {}}),
    [](const testing::TestParamInfo<ZoneCase>& row) { return row.param.name; });

} // namespace
} // namespace quillmere::kde
