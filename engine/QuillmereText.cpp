/*
 * Trims, folds and quotes UTF-8 text without consulting a locale. Trimming peels one white space
 * character at a time off each end, using a small decoder for sequences of up to three bytes; a
 * sequence that does not decode stops the peeling and stays in the text. Language identifiers are
 * normalized first and then matched by prefix.
 */
#include "QuillmereText.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace quillmere::QuillmereText {

namespace {

bool isWhitespaceOrNewline(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The code point of a well-formed sequence of 1 to 3 bytes (every white space
// character lies below U+10000), or nothing.
std::optional<char32_t> decode(std::string_view bytes) {
    // The input must not be empty; both callers pass at least one byte.
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1) {
        return lead < 0x80 ? std::optional<char32_t>(lead) : std::nullopt;
    }
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        if (!isContinuation(static_cast<unsigned char>(bytes[i]))) {
            return std::nullopt;
        }
    }
    const auto tail = [&](std::size_t i) { return static_cast<char32_t>(bytes[i] & 0x3F); };
    if (bytes.size() == 2 && (lead & 0xE0) == 0xC0) {
        return (static_cast<char32_t>(lead & 0x1F) << 6) | tail(1);
    }
    if (bytes.size() == 3 && (lead & 0xF0) == 0xE0) {
        // U+3000 arrives as E3 80 80 and gives (3 << 12) | 0 | 0 = 0x3000.
        return (static_cast<char32_t>(lead & 0x0F) << 12) | (tail(1) << 6) | tail(2);
    }
    return std::nullopt;
}

// Length of the white space character that text starts with, or 0.
std::size_t leadingSpaceLength(std::string_view text) {
    // A lead byte fits just one length, so the first length that decodes settles the answer;
    // four-byte characters decode at none and end in 0.
    for (std::size_t length = 1; length <= std::min<std::size_t>(3, text.size()); ++length) {
        const auto c = decode(text.substr(0, length));
        if (c) {
            return isWhitespaceOrNewline(*c) ? length : 0;
        }
    }
    return 0;
}

// Length of the white space character that text ends with, or 0.
std::size_t trailingSpaceLength(std::string_view text) {
    for (std::size_t length = 1; length <= std::min<std::size_t>(3, text.size()); ++length) {
        const auto last = text.substr(text.size() - length);
        // Steps back over continuation bytes to the lead byte. At length 3 there is no further
        // step: decode then rejects a continuation byte in lead position.
        if (length < 3 && isContinuation(static_cast<unsigned char>(last[0]))) {
            continue;
        }
        const auto c = decode(last);
        return c && isWhitespaceOrNewline(*c) ? length : 0;
    }
    return 0;
}

} // namespace

std::string_view trimmingWhitespaceAndNewlines(std::string_view text) {
    // Both loops end on empty text too, as the helpers then return 0. The result is a view into
    // the caller's buffer.
    while (const std::size_t n = leadingSpaceLength(text)) {
        text.remove_prefix(n);
    }
    while (const std::size_t n = trailingSpaceLength(text)) {
        text.remove_suffix(n);
    }
    return text;
}

std::string asciiLowercased(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

std::string normalizedLanguageIdentifier(std::string_view identifier) {
    std::string result = asciiLowercased(trimmingWhitespaceAndNewlines(identifier));
    std::replace(result.begin(), result.end(), '_', '-');
    return result;
}

bool isLanguageOrVariant(std::string_view identifier, std::string_view language) {
    // The size test keeps the index in range, and the hyphen test keeps zho from passing as a
    // variant of zh.
    return identifier == language ||
           (identifier.size() > language.size() && identifier.starts_with(language) &&
            identifier[language.size()] == '-');
}

std::string jsonString(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            quoted += "\\u00";
            quoted += hex[byte >> 4];
            quoted += hex[byte & 0xf];
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

} // namespace quillmere::QuillmereText
