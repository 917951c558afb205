/*
 * Builds the texts under which a display is stored and looked up again. ScreenIdentity::of first
 * composes the legacy text from the display's number, size and colour format, then picks the id
 * and gathers the other texts that still match. The helpers in the unnamed namespace render each
 * part of the legacy text. Stored settings are compared with these texts, so a single changed
 * character would lose a display's settings.
 */
#include "ScreenIdentity.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace quillmere::platform {

namespace {

// The text the legacy identifier was first written with: the shortest digits
// that read back as the same double, in decimal with at least one digit after
// the point, or as d.ddde+XX beyond 2^53 and below 0.0001.
std::string doubleDescription(double value) {
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    // Handled apart because the sign test further down, value < 0, is false for negative zero and
    // would drop its minus sign.
    if (value == 0) {
        return std::signbit(value) ? "-0.0" : "0.0";
    }
    // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters, so
    // the conversion always fits. Unlike printf, to_chars ignores the locale, so the point never
    // becomes a comma.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (const char c : scientific.substr(0, e)) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    // value = 0.d1d2d3... x 10^exponent
    const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str()) + 1;
    // The digits and the exponent alone choose the layout: 1920 gives digits 192 and exponent 4,
    // so one zero is appended for 1920.0; 1366.5 gives 13665 and 4, split as 1366.5; 0.05 gives 5
    // and -1, hence 0.05.
    const int count = static_cast<int>(digits.size());
    std::string text = value < 0 ? "-" : "";
    // 0.0001 has exponent -3 and stays decimal, while 0.00001 has -4 and becomes 1e-05. The
    // comparison is strict, so 2^53 itself stays decimal too.
    if (exponent < -3 || std::fabs(value) > 0x1.0p53) {
        text += digits[0];
        if (count > 1) {
            text += '.';
            text += digits.substr(1);
        }
        const int shown = exponent - 1;
        text += shown < 0 ? "e-" : "e+";
        const std::string magnitude = std::to_string(std::abs(shown));
        text += magnitude.size() < 2 ? "0" + magnitude : magnitude;
    } else if (exponent <= 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-exponent), '0');
        text += digits;
    } else if (exponent < count) {
        text += digits.substr(0, static_cast<std::size_t>(exponent));
        text += '.';
        text += digits.substr(static_cast<std::size_t>(exponent));
    } else {
        text += digits;
        text.append(static_cast<std::size_t>(exponent - count), '0');
        text += ".0";
    }
    return text;
}

template <typename Number>
std::string optionalNumberDescription(const std::optional<Number>& value) {
    return value ? "Optional(" + std::to_string(*value) + ")" : "nil";
}

// A string as it was quoted in the legacy identifier.
std::string optionalStringDescription(const std::optional<std::string>& value) {
    if (!value) {
        return "nil";
    }
    std::string text = "Optional(\"";
    // Works byte by byte: bytes without a case here, including those of UTF-8 sequences, pass
    // through unchanged.
    for (const char c : *value) {
        switch (c) {
        case '\\':
            text += "\\\\";
            break;
        case '"':
            text += "\\\"";
            break;
        case '\'':
            text += "\\'";
            break;
        case '\0':
            text += "\\0";
            break;
        case '\t':
            text += "\\t";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        default:
            text += c;
            break;
        }
    }
    return text + "\")";
}

} // namespace

ScreenIdentity ScreenIdentity::of(const ScreenFacts& facts) {
    const std::string legacy = legacyIdentifier(facts);
    // A UUID without a number is not used at all: the id falls back to the legacy text and the
    // UUID does not enter formerIds either.
    ScreenIdentity identity{facts.number && facts.uuid ? *facts.uuid : legacy, {}};
    const auto add = [&identity](const std::string& text) {
        if (text != identity.id &&
            std::ranges::find(identity.formerIds, text) == identity.formerIds.end()) {
            identity.formerIds.push_back(text);
        }
    };
    // Adds nothing when the legacy text is already the id.
    add(legacy);
    if (facts.number) {
        add(std::to_string(*facts.number));
        if (facts.formerUuid) {
            add(*facts.formerUuid);
        }
    }
    return identity;
}

std::string ScreenIdentity::legacyIdentifier(const ScreenFacts& facts) {
    return optionalNumberDescription(facts.number) + "-" + doubleDescription(facts.width) + "-" +
           doubleDescription(facts.height) + "-" +
           optionalNumberDescription(facts.colour.bitsPerSample) + "-" +
           optionalStringDescription(facts.colour.spaceName);
}

ScreenColour ScreenIdentity::unnamedColourSpace(std::int64_t bitsPerSample) {
    return {bitsPerSample, "NSCalibratedRGBColorSpace"};
}

} // namespace quillmere::platform
