/*
 * Turns plain text into the notation of desktop entry files and back, in two separate layers. An
 * Exec line is written by quoting each argument with quoteExecArgument and then escaping the
 * joined value with escapeString. Reading goes the other way: readGroup returns raw values,
 * unescapeString undoes the escapes, and splitExec undoes the quoting. The functions share no
 * state, so keeping the layers in this order is up to the caller.
 */
#include "DesktopEntry.h"

#include <cstdint>

namespace quillmere::desktop::DesktopEntry {

std::string escapeString(std::string_view value) {
    std::string escaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        // Inner spaces stay readable: " a b" becomes "\sa b". A value of one single space is both
        // first and last and becomes one "\s".
        case ' ':
            // Readers drop spaces around the value.
            escaped += i == 0 || i + 1 == value.size() ? "\\s" : " ";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string unescapeString(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it stands.
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (const char next = value[++i]) {
        case 's':
            text += ' ';
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case 'r':
            text += '\r';
            break;
        case '\\':
            text += '\\';
            break;
        // An unknown escape keeps both characters, so "\;" comes out as "\;".
        default:
            text += '\\';
            text += next;
        }
    }
    return text;
}

// Quotes are added even where none are needed, so an empty argument becomes "" and splitExec reads
// it back as an empty argument. For example, 5% $x becomes "5%% \$x".
std::string quoteExecArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
        if (c == '%') {
            quoted += '%';
        }
    }
    quoted += '"';
    return quoted;
}

// inArgument is kept apart from current because an argument can be empty: "" must still yield one.
// Quoted and bare stretches that touch join up, so a"b c"d is the single argument ab cd.
std::optional<std::vector<std::string>> splitExec(std::string_view exec) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inArgument) {
                // A moved-from string has unspecified content, hence the clear before the next
                // argument is collected.
                arguments.push_back(std::move(current));
                current.clear();
                inArgument = false;
            }
        } else if (c == '"') {
            inArgument = true;
            // Leaves i on the closing quote, which the outer loop then steps over. Reaching the
            // end first means the quote was never closed.
            for (++i;; ++i) {
                if (i >= exec.size()) {
                    return std::nullopt;
                }
                if (exec[i] == '"') {
                    break;
                }
                // Inside quotes a backslash escapes just these four characters; before any other
                // it is ordinary text.
                if (exec[i] == '\\' && i + 1 < exec.size() &&
                    std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
                    ++i;
                }
                current += exec[i];
                // Skips the second half of a doubled percent sign. A single one, as in %u, passes
                // through unchanged.
                if (exec[i] == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
                    ++i;
                }
            }
        } else {
            inArgument = true;
            current += c;
            if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
                ++i;
            }
        }
    }
    if (inArgument) {
        arguments.push_back(std::move(current));
    }
    return arguments;
}

std::map<std::string, std::string> readGroup(std::string_view text, std::string_view group) {
    std::map<std::string, std::string> keys;
    bool inGroup = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // On a last line without a line feed, end is npos: substr then takes the rest, and text
        // becomes empty, which ends the loop.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // Each header decides anew, so a malformed one such as "[Other" also ends the group.
            // If the group appears twice, the keys of both parts are collected.
            inGroup =
                line.size() >= 2 && line.back() == ']' && line.substr(1, line.size() - 2) == group;
            continue;
        }
        // The first equals sign divides the line, so the value may contain more of them, as in
        // Exec=env A=b.
        const auto equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos) {
            continue;
        }
        std::string_view key = line.substr(0, equals);
        std::string_view value = line.substr(equals + 1);
        // Drops the spaces next to the equals sign: "Name = x" gives "Name" and "x". Spaces at the
        // end of the value stay.
        while (!key.empty() && key.back() == ' ') {
            key.remove_suffix(1);
        }
        while (!value.empty() && value.front() == ' ') {
            value.remove_prefix(1);
        }
        keys.emplace(std::string(key), std::string(value));
    }
    return keys;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t length = 0;
        std::uint32_t codePoint = 0;
        // The high bits of the lead byte give the sequence length, the rest the first bits of the
        // code point. A stray continuation byte (0x80 to 0xBF) or a lead from 0xF8 up matches no
        // case and is refused.
        if (lead < 0x80) {
            length = 1;
            codePoint = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        // Must come before the loop below, which would otherwise read past the end of a truncated
        // sequence.
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            codePoint = codePoint << 6 | (next & 0x3F);
        }
        // Indexed by length; entry 0 is just a filler. It refuses overlong forms: C0 80 decodes to
        // 0, below the 0x80 a two-byte sequence must reach. Surrogates and values above 0x10FFFF
        // are refused too.
        constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[length] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

} // namespace quillmere::desktop::DesktopEntry
