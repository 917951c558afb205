/*
 * Copies the argument byte by byte, escaping as it goes: a newline becomes \x0a and a backslash is
 * doubled, while bytes from 0x80 up pass unchanged.
 */
#include "PrintableArgument.h"

namespace quillmere {

std::string printableArgument(std::string_view argument) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string shown;
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            shown += "\\x";
            shown += digits[byte >> 4];
            shown += digits[byte & 0xf];
        } else if (c == '\\') {
            shown += "\\\\";
        } else {
            shown += c;
        }
    }
    return shown;
}

} // namespace quillmere
