// EDID blocks as a monitor (or a driver) hands them over: a display's name
// and the identifier a pinned display is known by come from them.
#include "platform/linux/Edid.h"

#include "FuzzTarget.h"

#include <algorithm>
#include <span>

using quillmere::fuzz::check;

namespace {

bool isPlainText(const std::string& text) {
    return text.size() <= 13 &&
           std::ranges::all_of(text, [](char c) { return c >= 0x20 && c < 0x7f; }) &&
           (text.empty() || (text.front() != ' ' && text.back() != ' '));
}

bool isUuid(const std::string& text) {
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-'
                 : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

} // namespace

int fuzzOne(const std::uint8_t* data, std::size_t size) {
    using namespace quillmere::desktop;
    const std::span<const std::uint8_t> bytes(data, size);
    const auto edid = Edid::parse(bytes);
    const auto uuid = edidUuid(bytes);
    check(edid.has_value() == uuid.has_value(), "a block parses exactly when it gives a UUID");
    if (!edid) {
        return 0;
    }
    check(edid->manufacturer.size() == 3, "a three-letter manufacturer");
    check(isPlainText(edid->monitorName) && isPlainText(edid->serialText),
          "descriptor texts are trimmed printable ASCII of at most 13 characters");
    check(isUuid(*uuid), "the UUID is in the usual form");
    // Extension blocks after the base block change nothing.
    const auto base = bytes.first(128);
    check(edidUuid(base) == uuid, "only the base block counts");
    return 0;
}
