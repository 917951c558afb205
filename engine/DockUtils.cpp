#include "DockUtils.h"

namespace quillmere::DockUtils {

std::optional<platform::PreferenceValue> readDockPreference(platform::DockPreferences& preferences,
                                                            const std::string& key) {
    preferences.synchronize();
    if (auto value = preferences.copyValue(key, platform::PreferenceHost::any)) {
        return value;
    }
    if (auto value = preferences.copyValue(key, platform::PreferenceHost::current)) {
        return value;
    }
    return preferences.copyAppValue(key);
}

DockPosition getDockPosition(platform::DockPreferences& preferences) {
    const auto value = readDockPreference(preferences, "orientation");
    const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    if (text == nullptr) {
        return DockPosition::bottom;
    }
    if (*text == "top") {
        return DockPosition::top;
    }
    if (*text == "left") {
        return DockPosition::left;
    }
    if (*text == "right") {
        return DockPosition::right;
    }
    if (*text == "bottom") {
        return DockPosition::bottom;
    }
    return DockPosition::unrecognized;
}

} // namespace quillmere::DockUtils
