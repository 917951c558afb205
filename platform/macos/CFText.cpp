/*
 * Converts between Core Foundation strings and UTF-8 std::string.
 */
#include "CFText.h"

#include <vector>

namespace quillmere::macos {

std::optional<std::string> stdString(CFStringRef text) {
    if (text == nullptr) {
        return std::nullopt;
    }
    // The worst-case length in bytes, plus one for the terminator that CFStringGetCString writes.
    const CFIndex size =
        CFStringGetMaximumSizeForEncoding(CFStringGetLength(text), kCFStringEncodingUTF8) + 1;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    if (!CFStringGetCString(text, buffer.data(), size, kCFStringEncodingUTF8)) {
        return std::nullopt;
    }
    return std::string(buffer.data());
}

// Bytes that are not valid UTF-8 give an empty holder, so callers may get null from get().
CFOwned<CFStringRef> cfString(const std::string& text) {
    return CFOwned<CFStringRef>(
        CFStringCreateWithCString(kCFAllocatorDefault, text.c_str(), kCFStringEncodingUTF8));
}

} // namespace quillmere::macos
