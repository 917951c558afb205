/*
 * Reduces an EDID to three strings and hashes them into a stable UUID. Equal strings give equal
 * UUIDs, so any change to their spelling, order or separator changes the identifier of every
 * monitor.
 */
#include "MonitorIdentity.h"

#include "NameBasedUuid.h"

#include <cstdio>
#include <vector>

namespace quillmere::desktop {
namespace {

// Its own namespace: these names must never meet the EDID-named UUIDs.
constexpr UuidBytes identityNamespace = {0x6B, 0x1D, 0x4E, 0x27, 0x9C, 0x35, 0x4A, 0x8F,
                                         0xB2, 0x40, 0x13, 0xE5, 0x7A, 0xC6, 0x59, 0x0D};

// The width counts digits without the prefix: value 0x1A with 4 digits gives "0x001a".
std::string hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*x", digits, value);
    return text;
}

} // namespace

MonitorIdentity monitorIdentity(const Edid& edid) {
    return {edid.manufacturer,
            edid.monitorName.empty() ? hex(edid.productCode, 4) : edid.monitorName,
            edid.serialText.empty() ? hex(edid.serialNumber, 8) : edid.serialText};
}

std::optional<std::string> monitorUuid(const MonitorIdentity& identity) {
    const auto unknown = [](const std::string& s) { return s.empty() || s == "unknown"; };
    // One known part is enough for a UUID.
    if (unknown(identity.vendor) && unknown(identity.product) && unknown(identity.serial)) {
        return std::nullopt;
    }
    // The line breaks keep the parts apart: "AB" with "C" and "A" with "BC" hash differently.
    const std::string name = identity.vendor + '\n' + identity.product + '\n' + identity.serial;
    return nameBasedUuid(identityNamespace, std::vector<std::uint8_t>(name.begin(), name.end()));
}

} // namespace quillmere::desktop
