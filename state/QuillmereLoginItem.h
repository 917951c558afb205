#pragma once

#include "platform/LoginItem.h"

#include <optional>
#include <string>

namespace quillmere::QuillmereLoginItem {

// Registers or unregisters the application unless the system already reports
// the wanted state. Returns the system's message when it refused.
std::optional<std::string> setEnabled(platform::LoginItem& loginItem, bool enabled);

} // namespace quillmere::QuillmereLoginItem
