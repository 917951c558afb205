#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quillmere::desktop {

// What identifies a monitor in its EDID base block.
struct Edid {
    std::string manufacturer; // three-letter PNP ID, e.g. "DEL"
    std::uint16_t productCode = 0;
    std::uint32_t serialNumber = 0; // 0 when the monitor gives none
    std::string serialText;         // the serial-number descriptor, trimmed
    std::string monitorName;        // the name descriptor, trimmed

    // Nothing when the bytes do not start with an EDID base block.
    static std::optional<Edid> parse(std::span<const std::uint8_t> bytes);
};

// The monitor's UUID text, the same on every port and after every reconnect:
// named by manufacturer, product code and serial number, or by the base block
// itself when the monitor gives no serial. Nothing without a valid EDID.
std::optional<std::string> edidUuid(std::span<const std::uint8_t> bytes);

} // namespace quillmere::desktop
