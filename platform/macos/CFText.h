#pragma once

#include "CFOwned.h"

#include <optional>
#include <string>

namespace quillmere::macos {

// UTF-8 both ways; nothing for a null reference or text that cannot be converted.
std::optional<std::string> stdString(CFStringRef text);
CFOwned<CFStringRef> cfString(const std::string& text);

} // namespace quillmere::macos
