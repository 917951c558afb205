/*
 * Reads the identifying fields of a monitor's EDID base block and derives a stable UUID from them.
 * edidUuid parses first and relies on the length check made there when it later takes the first
 * 128 bytes. With a serial number or serial text the UUID is named by a short string of fields,
 * otherwise by the raw block.
 */
#include "Edid.h"

#include "NameBasedUuid.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace quillmere::desktop {
namespace {

constexpr std::size_t baseBlockSize = 128;
constexpr std::array<std::uint8_t, 8> header{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr std::uint8_t nameTag = 0xFC;
constexpr std::uint8_t serialTag = 0xFF;

// Quillmere's own namespace for monitor UUIDs.
constexpr UuidBytes monitorNamespace{0xD6, 0xF3, 0x35, 0xD1, 0x2B, 0x2A, 0x42, 0xAA,
                                     0xA8, 0x8E, 0x90, 0xBB, 0xF7, 0x1D, 0xAC, 0xF3};

// Descriptor text: up to 13 characters, ended by a line feed, padded with spaces.
std::string descriptorText(std::span<const std::uint8_t> descriptor) {
    std::string text;
    // The text fills the last 13 of the descriptor's 18 bytes, after a five-byte head.
    for (std::uint8_t c : descriptor.subspan(5, 13)) {
        if (c == 0x0A || c == 0x00) {
            break;
        }
        // Characters outside printable ASCII are dropped, not replaced.
        if (c >= 0x20 && c < 0x7F) {
            text += static_cast<char>(c);
        }
    }
    const auto end = text.find_last_not_of(' ');
    const auto begin = text.find_first_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

} // namespace

std::optional<Edid> Edid::parse(std::span<const std::uint8_t> bytes) {
    // The size is tested first, so the header comparison cannot read past the end.
    if (bytes.size() < baseBlockSize || !std::equal(header.begin(), header.end(), bytes.begin())) {
        return std::nullopt;
    }
    Edid edid;
    // The vendor code is big-endian, unlike the product code and serial number below. It packs
    // three letters of five bits, with A as 1: 0x10AC splits into 4, 5 and 12, which is "DEL".
    // Values outside 1 to 26 become '?'.
    const unsigned vendor = unsigned{bytes[8]} << 8 | bytes[9];
    for (int shift : {10, 5, 0}) {
        const unsigned letter = (vendor >> shift) & 0x1F;
        edid.manufacturer +=
            letter >= 1 && letter <= 26 ? static_cast<char>('A' + letter - 1) : '?';
    }
    edid.productCode = static_cast<std::uint16_t>(bytes[10] | bytes[11] << 8);
    edid.serialNumber = std::uint32_t{bytes[12]} | std::uint32_t{bytes[13]} << 8 |
                        std::uint32_t{bytes[14]} << 16 | std::uint32_t{bytes[15]} << 24;
    // Visits the four descriptors at 54, 72, 90 and 108; the last ends at 126, within the block.
    for (std::size_t offset = 54; offset + 18 <= baseBlockSize; offset += 18) {
        const auto descriptor = bytes.subspan(offset, 18);
        if (descriptor[0] != 0 || descriptor[1] != 0 || descriptor[2] != 0) {
            continue; // a detailed timing, not a text
        }
        if (descriptor[3] == nameTag && edid.monitorName.empty()) {
            edid.monitorName = descriptorText(descriptor);
        } else if (descriptor[3] == serialTag && edid.serialText.empty()) {
            edid.serialText = descriptorText(descriptor);
        }
    }
    return edid;
}

std::optional<std::string> edidUuid(std::span<const std::uint8_t> bytes) {
    const auto edid = Edid::parse(bytes);
    if (!edid) {
        return std::nullopt;
    }
    // Monitors whose base blocks are identical byte for byte get the same UUID here.
    if (edid->serialNumber == 0 && edid->serialText.empty()) {
        return nameBasedUuid(monitorNamespace, bytes.first(baseBlockSize));
    }
    // This text determines the UUID, so any change to its format gives the same monitors new
    // UUIDs.
    const std::string name = "edid:" + edid->manufacturer + ":" +
                             std::to_string(edid->productCode) + ":" +
                             std::to_string(edid->serialNumber) + ":" + edid->serialText;
    const std::vector<std::uint8_t> nameBytes(name.begin(), name.end());
    return nameBasedUuid(monitorNamespace, nameBytes);
}

} // namespace quillmere::desktop
