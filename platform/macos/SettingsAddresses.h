#pragma once

#include "platform/Opener.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace quillmere::macos {

// System Settings' pages for each place, tried in this order, and the
// application itself as the last resort of both.
inline constexpr std::array<std::string_view, 2> dockSettingsAddresses{
    "x-apple.systempreferences:com.apple.Desktop-Settings.extension",
    "x-apple.systempreferences:com.apple.preference.dock",
};
inline constexpr std::array<std::string_view, 3> permissionSettingsAddresses{
    "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_Accessibility",
    "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility",
    "x-apple.systempreferences:com.apple.preference.security",
};
inline constexpr std::string_view systemSettingsApplication =
    "/System/Applications/System Settings.app";

std::span<const std::string_view> settingsAddresses(platform::SettingsPlace place);

// Opens the first address the system accepts, else the application.
void openSettingsPlace(platform::SettingsPlace place,
                       const std::function<bool(const std::string&)>& openUrl,
                       const std::function<bool(const std::string&)>& openFile);

} // namespace quillmere::macos
