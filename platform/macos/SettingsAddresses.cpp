/*
 * Picks the candidate addresses for a settings place and tries them through the caller's openUrl
 * until one is accepted.
 */
#include "SettingsAddresses.h"

namespace quillmere::macos {

std::span<const std::string_view> settingsAddresses(platform::SettingsPlace place) {
    if (place == platform::SettingsPlace::dock) {
        return dockSettingsAddresses;
    }
    // Any place other than the dock gets the permission pages.
    return permissionSettingsAddresses;
}

void openSettingsPlace(platform::SettingsPlace place,
                       const std::function<bool(const std::string&)>& openUrl,
                       const std::function<bool(const std::string&)>& openFile) {
    for (const std::string_view address : settingsAddresses(place)) {
        if (openUrl(std::string(address))) {
            return;
        }
    }
    // Reached only after each address was refused.
    openFile(std::string(systemSettingsApplication));
}

} // namespace quillmere::macos
