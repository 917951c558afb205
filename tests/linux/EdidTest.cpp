/*
 * Checks how a monitor's EDID block is read and how a stable UUID is made from it. A helper builds
 * 128-byte blocks from a vendor, product, serial number and texts; the tests parse them or compare
 * the UUIDs of blocks that differ in one respect. The last test checks the name-based UUID
 * function on its own against fixed results.
 */
#include "platform/linux/Edid.h"

#include "platform/linux/NameBasedUuid.h"

#include <gtest/gtest.h>
#include <regex>
#include <vector>

namespace quillmere::desktop {
namespace {

struct Descriptor {
    std::uint8_t tag;
    std::string text;
};

// A base block of our own making: header, identity and text descriptors.
std::vector<std::uint8_t> block(const char* vendor, std::uint16_t product, std::uint32_t serial,
                                const std::vector<Descriptor>& descriptors = {}) {
    // The last byte, the checksum, stays zero whatever the others add up to.
    std::vector<std::uint8_t> bytes(128, 0);
    const std::uint8_t header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy(std::begin(header), std::end(header), bytes.begin());
    // Three capital letters are packed in five bits each, with A as 1. "DEL" is 4, 5 and 12, which
    // gives 0x10AC, stored high byte first. The product code and serial number below are stored
    // low byte first.
    const unsigned packed = unsigned(vendor[0] - 'A' + 1) << 10 |
                            unsigned(vendor[1] - 'A' + 1) << 5 | unsigned(vendor[2] - 'A' + 1);
    bytes[8] = std::uint8_t(packed >> 8);
    bytes[9] = std::uint8_t(packed);
    bytes[10] = std::uint8_t(product);
    bytes[11] = std::uint8_t(product >> 8);
    for (int i = 0; i < 4; ++i) {
        bytes[12 + std::size_t(i)] = std::uint8_t(serial >> (8 * i));
    }
    // The first descriptor is a detailed timing, as in real monitors.
    bytes[54] = 0x3A;
    bytes[55] = 0x02;
    // Descriptors are 18 bytes long and start at byte 54, so the texts begin at 72. Three fit,
    // ending before byte 126; a fourth would write past the block.
    std::size_t offset = 72;
    for (const auto& d : descriptors) {
        bytes[offset + 3] = d.tag;
        for (std::size_t i = 0; i < 13; ++i) {
            // A text shorter than 13 characters ends with a line feed and is filled up with
            // spaces; a longer one is cut. "CN0ABC123" takes nine bytes, then 0x0A, then three
            // spaces.
            bytes[offset + 5 + i] = i < d.text.size()    ? std::uint8_t(d.text[i])
                                    : i == d.text.size() ? 0x0A
                                                         : 0x20;
        }
        offset += 18;
    }
    return bytes;
}

TEST(EdidTest, ReadsTheIdentityAndTheTexts) {
    const auto edid =
        Edid::parse(block("DEL", 0xA0C5, 0x12345678, {{0xFF, "CN0ABC123"}, {0xFC, "DELL U2720Q"}}));

    ASSERT_TRUE(edid);
    EXPECT_EQ(edid->manufacturer, "DEL");
    EXPECT_EQ(edid->productCode, 0xA0C5);
    EXPECT_EQ(edid->serialNumber, 0x12345678u);
    EXPECT_EQ(edid->serialText, "CN0ABC123");
    EXPECT_EQ(edid->monitorName, "DELL U2720Q");
}

TEST(EdidTest, TrimsTextsAndToleratesTheirAbsence) {
    const auto named = Edid::parse(block("GSM", 1, 0, {{0xFC, "  LG TV  "}}));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->monitorName, "LG TV");
    // A missing text is an empty string, not a failed parse.
    EXPECT_EQ(named->serialText, "");

    const auto bare = Edid::parse(block("GSM", 1, 0));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->monitorName, "");
}

TEST(EdidTest, RefusesWhatIsNoBaseBlock) {
    auto bytes = block("DEL", 1, 1);
    // One byte short of a base block. The next case has the full length but a wrong first header
    // byte.
    EXPECT_FALSE(Edid::parse(std::span(bytes).first(127)));
    bytes[0] = 0x01;
    EXPECT_FALSE(Edid::parse(bytes));
    EXPECT_FALSE(edidUuid(bytes));
    EXPECT_FALSE(edidUuid({}));
}

TEST(EdidTest, TheUuidFollowsTheMonitorNotItsModes) {
    const auto monitor = block("DEL", 0xA0C5, 77, {{0xFC, "DELL"}});
    auto sameMonitorOtherTimings = monitor;
    // Byte 54 lies in the timing descriptor, so changing it must not change the UUID of a monitor
    // that has a serial number.
    sameMonitorOtherTimings[54] = 0x01;
    const auto sibling = block("DEL", 0xA0C5, 78, {{0xFC, "DELL"}});
    // The same digits as the first monitor's serial number, but given as text with the number at
    // 0. The two must not be taken for one monitor.
    const auto serialOnlyAsText = block("DEL", 0xA0C5, 0, {{0xFF, "77"}});

    const auto uuid = edidUuid(monitor);
    ASSERT_TRUE(uuid);
    // The 5 is the UUID version for names hashed with SHA-1, and 8, 9, A or B carries the variant
    // bits. Letters must be upper case.
    EXPECT_TRUE(std::regex_match(
        *uuid, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-5[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << *uuid;
    EXPECT_EQ(edidUuid(sameMonitorOtherTimings), uuid);
    EXPECT_NE(edidUuid(sibling), uuid);
    EXPECT_NE(edidUuid(serialOnlyAsText), uuid);
}

// With neither a serial number nor a serial text, the timings count as well: the same block gives
// the same UUID, but a change to byte 54 gives another one.
TEST(EdidTest, WithoutASerialTheWholeBlockNamesTheMonitor) {
    const auto plain = block("ACR", 5, 0, {{0xFC, "ACER"}});
    auto otherTimings = plain;
    otherTimings[54] = 0x01;

    ASSERT_TRUE(edidUuid(plain));
    EXPECT_EQ(edidUuid(plain), edidUuid(plain));
    EXPECT_NE(edidUuid(otherTimings), edidUuid(plain));
}

TEST(NameBasedUuidTest, MatchesTheStandardVersionFiveResult) {
    // The DNS namespace of RFC 4122 and the name "www.example.com".
    const UuidBytes dns{0x6B, 0xA7, 0xB8, 0x10, 0x9D, 0xAD, 0x11, 0xD1,
                        0x80, 0xB4, 0x00, 0xC0, 0x4F, 0xD4, 0x30, 0xC8};
    const std::string name = "www.example.com";

    // The 16 namespace bytes are hashed ahead of the name. This input is 16 + 15 = 31 bytes and
    // fits one 64-byte SHA-1 block; the next one is 216 bytes and needs several.
    EXPECT_EQ(nameBasedUuid(dns, std::vector<std::uint8_t>(name.begin(), name.end())),
              "2ED6657D-E927-568B-95E1-2665A8AEA6A2");
    // A name longer than one hash block.
    EXPECT_EQ(nameBasedUuid(dns, std::vector<std::uint8_t>(200, 'q')),
              "D14E6E04-80E3-5832-9EB3-17AF17FAE1C0");
}

} // namespace
} // namespace quillmere::desktop
