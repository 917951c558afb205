#pragma once

#include "platform/DockPreferences.h"

#include <CoreFoundation/CoreFoundation.h>
#include <optional>

namespace quillmere::macos {

// A stored preference as the engine sees it: text, number, Boolean or anything else.
std::optional<platform::PreferenceValue> preferenceValue(CFPropertyListRef value);

} // namespace quillmere::macos
