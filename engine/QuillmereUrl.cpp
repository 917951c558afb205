/*
 * Checks the form of a URL and encodes query text, one byte at a time with ASCII-only character
 * classes. The check covers the scheme's spelling and the characters after the colon, not the
 * structure of host, port or path.
 */
#include "QuillmereUrl.h"

#include <string_view>

namespace quillmere::QuillmereUrl {

namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isUnreserved(char c) {
    return isAlpha(c) || isDigit(c) || std::string_view("-._~").find(c) != std::string_view::npos;
}
bool isDelimiter(char c) {
    return std::string_view(":/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}
bool isQueryAllowed(char c) {
    return isUnreserved(c) || std::string_view("!$&'()*+,;=:@/?").find(c) != std::string_view::npos;
}

} // namespace

bool isValidUrl(std::string_view text) {
    const std::size_t colon = text.find(':');
    // The colon tests run first, so text[0] is read only when there is at least one character
    // before the colon.
    if (colon == 0 || colon == std::string_view::npos || !isAlpha(text[0])) {
        return false;
    }
    for (const char c : text.substr(1, colon - 1)) {
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    for (std::size_t i = colon + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both hex digits must exist: in a text ending in %4, i + 2 reaches the size and the
            // text is rejected.
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) {
                return false;
            }
            i += 2;
        } else if (!isUnreserved(c) && !isDelimiter(c)) {
            return false;
        }
    }
    return true;
}

std::string percentEncodeQuery(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        // Separators such as & and = pass unchanged, but % does not, so text that is already
        // encoded is encoded again: %20 becomes %2520.
        if (isQueryAllowed(c)) {
            encoded += c;
        } else {
            // The unsigned byte keeps the shift in the table's range: C3 gives 12 and 3, so %C3.
            const auto byte = static_cast<unsigned char>(c);
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

} // namespace quillmere::QuillmereUrl
