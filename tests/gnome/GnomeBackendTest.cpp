/*
 * Feeds hand-made values to the conversions between the GNOME shell's terms and the program's own,
 * and compares the results without a shell running. Barrier lines are moved by an origin, monitor
 * lists become an arrangement measured from the primary's corner, and Clutter's modifier bits
 * become a set of keys. The two coordinate conversions run opposite ways: describeMonitors takes
 * the origin off, shellBarriers adds it. The tests share no state, so their order does not matter.
 */
#include "platform/gnome/GnomeEventTapFactory.h"
#include "platform/gnome/ShellBarrierLayout.h"
#include "platform/gnome/ShellMonitorLayout.h"
#include "platform/linux/Edid.h"
#include "platform/linux/MonitorIdentity.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillmere::gnome {
namespace {

using desktop::BarrierLine;

// The input line is measured from the origin, the expected one in the shell's coordinates. Both
// hold two end points, then the directions in which the pointer may cross.
struct LineCase {
    const char* name;
    BarrierLine line;
    BarrierLine expected;
};

class ShellBarrierTest : public ::testing::TestWithParam<LineCase> {};

// A zone on the far side of a line in the positive direction gets the line one
// pixel earlier, as the compositor stops the pointer on it; every line is also
// permeable along itself.
TEST_P(ShellBarrierTest, InTheCompositorsForm) {
    const BarrierLine lines[] = {GetParam().line};
    // The two offsets differ, so an origin applied to the wrong axis fails the comparison.
    EXPECT_EQ(shellBarriers(lines, {100, 50}), std::vector{GetParam().expected});
}

constexpr unsigned px = desktop::barrierPositiveX;
constexpr unsigned py = desktop::barrierPositiveY;
constexpr unsigned nx = desktop::barrierNegativeX;
constexpr unsigned ny = desktop::barrierNegativeY;

// For bottomZone y becomes 1068 + 50 - 1 = 1117, and for rightZone x becomes 1908 + 100 - 1 =
// 2007. topZone and leftZone lie on the negative side and get the origin alone: 12 + 50 = 62 and
// 12 + 100 = 112. The ends along the line are never shortened: 1919 + 100 = 2019.
INSTANTIATE_TEST_SUITE_P(
    Sides, ShellBarrierTest,
    ::testing::Values(
        LineCase{
            "bottomZone", {0, 1068, 1919, 1068, int(ny)}, {100, 1117, 2019, 1117, ny | px | nx}},
        LineCase{"topZone", {0, 12, 1919, 12, int(py)}, {100, 62, 2019, 62, py | px | nx}},
        LineCase{"rightZone", {1908, 0, 1908, 1079, int(nx)}, {2007, 50, 2007, 1129, nx | py | ny}},
        LineCase{"leftZone", {12, 0, 12, 1079, int(px)}, {112, 50, 112, 1129, px | py | ny}}),
    [](const auto& row) { return std::string(row.param.name); });

// Monitors made without an identity all share the default one and differ by connector, frame and
// primary flag. Tests about names or identifiers therefore pass their own.
ShellMonitor monitor(const char* connector, desktop::PixelRect frame, bool primary,
                     desktop::MonitorIdentity identity = {"MetaVendor", "MetaVirtualMonitor",
                                                          "0x00"}) {
    return {connector, identity, false, primary, frame, 1};
}

TEST(ShellMonitorLayout, PutsThePrimaryFirstAndTheOriginAtItsCorner) {
    // The primary comes second here, so both the reordering and the shift have something to do.
    const std::vector monitors{monitor("Meta-0", {0, 0, 1920, 1080}, false),
                               monitor("Meta-1", {1920, 0, 960, 540}, true)};
    const ShellArrangement a = describeMonitors(monitors);
    // Fatal on a wrong count, as the lines below index both entries.
    ASSERT_EQ(a.screens.size(), 2u);
    EXPECT_EQ(a.origin, (desktop::PixelPoint{1920, 0}));
    EXPECT_TRUE(a.screens[0].isMain);
    EXPECT_EQ(a.globalFrames[0], (desktop::PixelRect{0, 0, 960, 540}));
    // Moved left by the origin, 0 - 1920 = -1920: a monitor left of the primary gets negative
    // coordinates. globalFrames keeps the same order as screens.
    EXPECT_EQ(a.globalFrames[1], (desktop::PixelRect{-1920, 0, 1920, 1080}));
    EXPECT_EQ(a.screens[0].frame, (Rect{0, 0, 960, 540}));
    EXPECT_EQ(a.screens[1].frame, (Rect{-1920, 0, 1920, 1080}));
    // The number does not follow the position in the list: the primary is first but keeps number
    // 2.
    EXPECT_EQ(a.screens[0].number, 2u) << "numbered by connector";
    EXPECT_EQ(a.screens[1].number, 1u);
}

TEST(ShellMonitorLayout, TheVisibleFrameIsTheShellsWorkAreaOnTheMonitor) {
    const std::vector monitors{monitor("Meta-0", {0, 0, 1920, 1080}, true),
                               monitor("Meta-1", {1920, 0, 1920, 1080}, false)};
    const std::vector<desktop::PixelRect> workAreas{{0, 32, 1920, 1048}, {1920, 0, 1800, 1080}};
    const ShellArrangement a = describeMonitors(monitors, workAreas);
    // The top bar's 32 rows are off the top.
    EXPECT_EQ(a.screens[0].visibleFrame, (Rect{0, 32, 1920, 1048}));
    // The area ends at 1920 + 1800 = 3720, which leaves 120 columns at the right edge outside it.
    EXPECT_EQ(a.screens[1].visibleFrame, (Rect{1920, 0, 1800, 1080}));
    // With no work areas given, the visible frame falls back to the whole frame.
    EXPECT_EQ(describeMonitors(monitors).screens[0].visibleFrame, a.screens[0].frame)
        << "without the extension";
}

TEST(ShellMonitorLayout, NamesByTheEdidsNameElseByTheConnector) {
    // One product is a readable name, one just a hexadecimal code and one unknown; the last two
    // must not be shown as names.
    const std::vector monitors{
        monitor("DP-1", {0, 0, 1920, 1080}, true, {"DEL", "DELL U2720Q", "CN0"}),
        monitor("HDMI-1", {1920, 0, 1920, 1080}, false, {"GSM", "0x5b7f", "0x00000001"}),
        monitor("eDP-1", {3840, 0, 1920, 1080}, false, {"unknown", "unknown", "unknown"})};
    const ShellArrangement a = describeMonitors(monitors);
    EXPECT_EQ(a.screens[0].name, "DELL U2720Q");
    EXPECT_EQ(a.screens[1].name, "HDMI-1");
    EXPECT_EQ(a.screens[2].name, "eDP-1");
    // No EDID, no UUID: the legacy form, which has no colour facts from Mutter.
    EXPECT_EQ(a.screens[2].identity.id,
              platform::ScreenIdentity::legacyIdentifier(
                  {.number = 3,
                   .width = 1920,
                   .height = 1080,
                   .colour = platform::ScreenIdentity::unnamedColourSpace()}));
}

// A pin chosen in an X11 session holds on GNOME's Wayland: both name the
// monitor by the same identity.
TEST(ShellMonitorLayout, GivesAMonitorTheUuidTheX11BackendGivesIt) {
    std::vector<std::uint8_t> bytes(128, 0);
    const std::uint8_t header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy(std::begin(header), std::end(header), bytes.begin());
    bytes[8] = 0x10; // "DEL"
    bytes[9] = 0xAC;
    bytes[10] = 0xC5;
    bytes[11] = 0xA0;
    // Lowest byte of the little-endian serial number, the remaining three being zero; it has to
    // match the 0x00000078 reported below.
    bytes[12] = 0x78;
    // The first 18-byte descriptor starts at 54; tag 0xFC at its offset 3 marks a monitor name,
    // whose text starts at offset 5.
    bytes[54 + 3] = 0xFC;
    const std::string name = "DELL U2720Q";
    for (std::size_t i = 0; i < 13; ++i) {
        // The text field is 13 bytes: the 11 characters of the name, a line feed at index 11 to
        // end it, and a space at index 12 as padding.
        bytes[54 + 5 + i] = i < name.size()    ? std::uint8_t(name[i])
                            : i == name.size() ? 0x0A
                                               : 0x20;
    }
    const auto edid = desktop::Edid::parse(bytes);
    ASSERT_TRUE(edid);
    ASSERT_EQ(edid->manufacturer, "DEL");
    // What Mutter's display configuration reports for this EDID.
    const desktop::MonitorIdentity reported{"DEL", "DELL U2720Q", "0x00000078"};
    const std::vector monitors{monitor("DP-1", {0, 0, 1920, 1080}, true, reported)};
    const ShellArrangement a = describeMonitors(monitors);
    // The expected value comes from the raw EDID, the arrangement's from the reported strings, so
    // both routes must reach the same identity.
    const auto uuid = desktop::monitorUuid(desktop::monitorIdentity(*edid));
    ASSERT_TRUE(uuid);
    EXPECT_EQ(a.screens[0].identity.id, *uuid);
    EXPECT_EQ(std::ranges::count(a.screens[0].identity.formerIds, desktop::edidUuid(bytes)), 0)
        << "the EDID's own UUID is X11's former one";
}

TEST(ShellModifiers, MapClutterKeysToTheFiltersKeys) {
    using Key = platform::ModifierKey;
    EXPECT_EQ(modifierKeysOf(1u << 3), platform::ModifierKeys{Key::alt});
    EXPECT_EQ(modifierKeysOf(1u << 2), platform::ModifierKeys{Key::control});
    EXPECT_EQ(modifierKeysOf(1u << 0), platform::ModifierKeys{Key::shift});
    // Super can arrive as its own bit or as Mod4 below, and either one alone is enough.
    EXPECT_EQ(modifierKeysOf(1u << 26), platform::ModifierKeys{Key::super});
    EXPECT_EQ(modifierKeysOf(1u << 6), platform::ModifierKeys{Key::super}) << "Mod4";
    EXPECT_EQ(modifierKeysOf((1u << 3) | (1u << 0)),
              (platform::ModifierKeys{Key::alt, Key::shift}));
    // The state carries more than keys, so bits without a mapping are dropped instead of making
    // the result non-empty.
    EXPECT_TRUE(modifierKeysOf((1u << 8) | (1u << 4)).empty())
        << "buttons and Num Lock are no keys";
}

} // namespace
} // namespace quillmere::gnome
