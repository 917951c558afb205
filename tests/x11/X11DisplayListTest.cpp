/*
 * Checks how the outputs of a live X server become the list of screens: their order, coordinates,
 * names, identifiers, visible frames and change notices. Most tests arrange the dummy outputs
 * through the rig and then read the session's list, sometimes after writing an EDID or a work area
 * into the server as a driver or desktop would. The helper at the top builds the EDID bytes, and
 * the last test checks connector names without a server.
 */
#include <gtest/gtest.h>
// gtest first: the X11 headers' macros (None, Bool) clash with its names.
#include "X11Fixture.h"
#include "engine/QuillmereScreen.h"
#include "platform/linux/Edid.h"
#include "platform/linux/MonitorIdentity.h"
#include "platform/x11/X11DisplayList.h"

#include <X11/Xatom.h>

namespace quillmere::testing {
namespace {

// A base block with the identity fields set and everything else zero.
std::vector<std::uint8_t> edidBlock(std::uint16_t product, std::uint32_t serial,
                                    const std::string& name) {
    // The checksum in the last byte stays zero too; it is not worked out from the rest.
    std::vector<std::uint8_t> bytes(128, 0);
    const std::uint8_t header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy(std::begin(header), std::end(header), bytes.begin());
    bytes[8] = 0x45; // "QLM": Q=17, L=12, M=13 -> 0b0'10001'01100'01101
    bytes[9] = 0x8D;
    // Low byte first, each cast keeping eight bits: 0x1234 is stored as 0x34, 0x12.
    bytes[10] = static_cast<std::uint8_t>(product);
    bytes[11] = static_cast<std::uint8_t>(product >> 8);
    // Also low byte first, in bytes 12 to 15: serial 42 becomes 0x2A, 0, 0, 0.
    for (int i = 0; i < 4; ++i) {
        bytes[12 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(serial >> (8 * i));
    }
    // The first 18-byte descriptor starts at byte 54. Its leading zeros mark it as text rather
    // than a timing, and the tag 0xFC says that the text is the monitor's name.
    bytes[54 + 3] = 0xFC;
    for (std::size_t i = 0; i < 13; ++i) {
        // The text field is 13 bytes, ended by a newline and padded with spaces. "Quill 27" fills
        // bytes 59 to 66, the newline is byte 67 and spaces run to 71. A name of 13 characters or
        // more is cut to fit and gets no newline.
        bytes[54 + 5 + i] =
            i < name.size() ? static_cast<std::uint8_t>(name[i]) : (i == name.size() ? 0x0A : 0x20);
    }
    return bytes;
}

class X11DisplayListTest : public X11Fixture {};

// The primary is the right-hand output here, so server order and list order differ and the other
// screen gets a negative x: 0 - 1920 = -1920. The heights differ as well, so the flip at the end
// shows in y: 1024 - (0 + 1080) = -56.
TEST_F(X11DisplayListTest, ListsMonitorsPrimaryFirstInTheGlobalSpace) {
    ASSERT_TRUE(
        rig().arrange({{"DUMMY0", 1920, 1080, 0, 0}, {"DUMMY1", 1280, 1024, 1920, 0, true}}));

    const auto screens = rig().session().displays().screens();

    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].name, "DUMMY1");
    EXPECT_EQ(screens[0].frame, (Rect{0, 0, 1280, 1024}));
    EXPECT_EQ(screens[0].number, rig().outputId("DUMMY1"));
    EXPECT_TRUE(screens[0].isMain);
    EXPECT_EQ(screens[1].name, "DUMMY0");
    // The primary's top-left is the origin.
    EXPECT_EQ(screens[1].frame, (Rect{-1920, 0, 1920, 1080}));
    EXPECT_EQ(screens[1].number, rig().outputId("DUMMY0"));
    EXPECT_FALSE(screens[1].isMain);
    for (const auto& screen : screens) {
        // The dummy outputs have no EDID: no UUID, so the legacy form, with
        // the server's 8 bits per colour sample.
        EXPECT_EQ(screen.identity.id,
                  platform::ScreenIdentity::legacyIdentifier(
                      {.number = screen.number,
                       .width = screen.frame.width,
                       .height = screen.frame.height,
                       .colour = platform::ScreenIdentity::unnamedColourSpace(8)}));
        EXPECT_FALSE(screen.isBuiltIn);
        EXPECT_EQ(screen.visibleFrame, screen.frame) << "no desktop work area on this server";
    }
    // The desktop space of the views flips about the primary's height.
    EXPECT_EQ(quillmereDesktopRect(screens[1].frame, screens),
              (Rect{-1920, 1024 - 1080, 1920, 1080}));
}

TEST_F(X11DisplayListTest, CountsMirroredOutputsOnce) {
    // Same size and same position, which is how X11 expresses mirroring.
    ASSERT_TRUE(rig().arrange({{"DUMMY0", 1920, 1080, 0, 0, true}, {"DUMMY1", 1920, 1080, 0, 0}}));

    EXPECT_EQ(rig().session().displays().screens().size(), 1u);
}

TEST_F(X11DisplayListTest, NamesAndIdentifiesAMonitorByItsEdidOnAnyPort) {
    ASSERT_TRUE(
        rig().arrange({{"DUMMY0", 1920, 1080, 0, 0, true}, {"DUMMY1", 1920, 1080, 1920, 0}}));
    const auto edid = edidBlock(0x1234, 42, "Quill 27");
    rig().setEdid("DUMMY1", edid);

    const auto before = rig().session().displays().screens();
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[1].name, "Quill 27");
    // The expected value comes from the same functions, fed with the bytes written above. This
    // checks that the list reads the EDID back whole and uses this identifier, not how the UUID is
    // computed.
    const auto uuid = desktop::monitorUuid(desktop::monitorIdentity(*desktop::Edid::parse(edid)));
    ASSERT_TRUE(uuid);
    EXPECT_EQ(before[1].identity.id, *uuid);
    // The EDID-only UUID must stay the last of the former identifiers, since back() is compared.
    const auto edidUuid = desktop::edidUuid(edid);
    ASSERT_TRUE(edidUuid);
    EXPECT_EQ(before[1].identity.formerIds.back(), *edidUuid) << "what earlier versions stored";
    EXPECT_TRUE(before[0].identity.id.starts_with("Optional(")) << "no EDID: the legacy form";

    // The same monitor on another connector.
    rig().setEdid("DUMMY1", {});
    ASSERT_TRUE(
        rig().arrange({{"DUMMY0", 1920, 1080, 0, 0, true}, {"DUMMY2", 1920, 1080, 1920, 0}}));
    rig().setEdid("DUMMY2", edid);
    const auto after = rig().session().displays().screens();
    ASSERT_EQ(after.size(), 2u);
    // The number follows the connector while the identifier follows the monitor; checking both
    // shows that the monitor really moved.
    EXPECT_EQ(after[1].number, rig().outputId("DUMMY2"));
    EXPECT_EQ(after[1].identity.id, before[1].identity.id);
}

TEST_F(X11DisplayListTest, VisibleFrameLeavesOutTheDesktopsPanels) {
    ASSERT_TRUE(
        rig().arrange({{"DUMMY0", 1920, 1080, 0, 0, true}, {"DUMMY1", 1920, 1080, 1920, 0}}));
    // A 32-pixel panel along the top of the whole desktop.
    Display* display = XOpenDisplay(rig().server().display().c_str());
    ASSERT_NE(display, nullptr);
    // One area as x, y, width, height for both outputs together: 2 * 1920 = 3840 wide and 1080 -
    // 32 = 1048 high. Xlib takes format 32 data as an array of long, even where long has 64 bits,
    // so the element type matters.
    const long area[] = {0, 32, 3840, 1048};
    XChangeProperty(display, DefaultRootWindow(display),
                    XInternAtom(display, "_NET_WORKAREA", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(area), 4);
    // Closing sends the buffered request and waits for the server, so the property is set before
    // the list is read. It belongs to the root window and outlives this connection.
    XCloseDisplay(display);

    const auto screens = rig().session().displays().screens();

    ASSERT_EQ(screens.size(), 2u);
    // Each visible frame is the part of the shared area that lies on that screen, so the second
    // starts at x 1920.
    EXPECT_EQ(screens[0].visibleFrame, (Rect{0, 32, 1920, 1048}));
    EXPECT_EQ(screens[1].visibleFrame, (Rect{1920, 32, 1920, 1048}));
}

TEST_F(X11DisplayListTest, TellsSubscribersOfEachRealChangeOnce) {
    ASSERT_TRUE(rig().arrange({{"DUMMY0", 1920, 1080, 0, 0, true}}));
    int changes = 0;
    // Subscribed after the first arrangement, so that one is not counted.
    const auto subscription = rig().session().displays().subscribe([&] { ++changes; });

    // Switching on an output can raise several RandR events; subscribers must still be called
    // once.
    ASSERT_TRUE(
        rig().arrange({{"DUMMY0", 1920, 1080, 0, 0, true}, {"DUMMY1", 1920, 1080, 1920, 0}}));
    EXPECT_EQ(changes, 1);

    ASSERT_TRUE(
        rig().arrange({{"DUMMY0", 1920, 1080, 0, 0, true}, {"DUMMY1", 1920, 1080, 1920, 0}}));
    EXPECT_EQ(changes, 1) << "the same arrangement again is no change";

    // Outputs keep their places on the server and only the primary flag moves, yet the order and
    // the origin of the list change with it.
    ASSERT_TRUE(
        rig().arrange({{"DUMMY0", 1920, 1080, 0, 0}, {"DUMMY1", 1920, 1080, 1920, 0, true}}));
    EXPECT_EQ(changes, 2) << "another primary is";
}

// Uses plain TEST, so it also runs where Xorg is not installed.
TEST(X11DisplayListNamesTest, BuiltInPanelsByConnector) {
    for (const char* name : {"eDP-1", "eDP1", "LVDS-1", "LVDS1", "DSI-1"}) {
        EXPECT_TRUE(x11::isBuiltInConnector(name)) << name;
    }
    // "DP-2" is here because "eDP" ends in the same letters: looking for "DP" anywhere in the name
    // would take an external monitor for a built-in panel. An empty name counts as external.
    for (const char* name : {"HDMI-1", "DP-2", "DUMMY0", "VGA-1", ""}) {
        EXPECT_FALSE(x11::isBuiltInConnector(name)) << name;
    }
}

} // namespace
} // namespace quillmere::testing
