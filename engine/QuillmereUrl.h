#pragma once

#include <string>
#include <string_view>

namespace quillmere::QuillmereUrl {

// Whether text forms a URL: a scheme, a colon, and only characters a URL may carry.
bool isValidUrl(std::string_view text);
// Percent-encodes everything outside the characters allowed in a URL query.
std::string percentEncodeQuery(std::string_view text);

} // namespace quillmere::QuillmereUrl
