#pragma once

#include <string>
#include <string_view>

// Text handling shared by the language rules and the display names.
namespace quillmere::QuillmereText {

// Without white space and line breaks (any Unicode space or line separator) at
// either end. Bytes that are not valid UTF-8 count as text.
std::string_view trimmingWhitespaceAndNewlines(std::string_view text);
// ASCII letters lower-cased; every other byte kept.
std::string asciiLowercased(std::string_view text);
// Trimmed, every "_" replaced by "-", lower-cased: zh_CN becomes zh-cn.
std::string normalizedLanguageIdentifier(std::string_view identifier);
// Whether a normalised identifier is language itself or one of its variants: zh, zh-cn.
bool isLanguageOrVariant(std::string_view identifier, std::string_view language);

// The text as a JSON string, quotes included: quotation marks, backslashes and
// control characters escaped, every other byte kept.
std::string jsonString(std::string_view text);

} // namespace quillmere::QuillmereText
