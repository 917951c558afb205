#pragma once

#include "DockPosition.h"
#include "platform/DockPreferences.h"

#include <optional>
#include <string>

namespace quillmere::DockUtils {

inline constexpr const char* dockPreferencesID = "com.apple.dock";

// Any host, then the current host, then the plain application value.
std::optional<platform::PreferenceValue> readDockPreference(platform::DockPreferences& preferences,
                                                            const std::string& key);
DockPosition getDockPosition(platform::DockPreferences& preferences);

} // namespace quillmere::DockUtils
