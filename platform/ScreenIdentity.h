#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::platform {

// The colour format the oldest stored identifiers recorded for a display.
struct ScreenColour {
    std::optional<std::int64_t> bitsPerSample;
    std::optional<std::string> spaceName; // the platform's own name for the colour space
};

// What a platform knows of one display that tells it apart from the others.
struct ScreenFacts {
    // Names the display while it stays connected (an output, a port's place).
    std::optional<std::uint32_t> number{};
    double width = 0; // the frame's size
    double height = 0;
    std::optional<std::string> uuid{}; // persists across reconnections; canonical upper-case text
    // The UUID an earlier version gave the same display.
    std::optional<std::string> formerUuid{};
    ScreenColour colour{};
};

// The names a display is stored under. Settings files hold these texts, so
// their forms never change:
// - legacy: Optional(number)-width-height-Optional(bits)-Optional("colour space"),
//   with nil for a missing number, bits or colour space, e.g.
//   Optional(1)-1920.0-1080.0-Optional(8)-Optional("NSCalibratedRGBColorSpace");
// - id: the UUID when there is a number and a UUID, else the legacy form;
// - also matched: the legacy form, and with a number its decimal text and the
//   former UUID.
struct ScreenIdentity {
    std::string id;
    std::vector<std::string> formerIds; // what else finds it, without id, no repeats

    static ScreenIdentity of(const ScreenFacts& facts);
    static std::string legacyIdentifier(const ScreenFacts& facts);

    // For a display whose platform names no colour space: the legacy form
    // records "NSCalibratedRGBColorSpace" in its place, and 8 bits unless
    // given, as the X11 and GNOME backends have always stored.
    static ScreenColour unnamedColourSpace(std::int64_t bitsPerSample = 8);

    friend bool operator==(const ScreenIdentity&, const ScreenIdentity&) = default;
};

} // namespace quillmere::platform
