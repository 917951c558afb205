#include "PluginOpener.h"

#include "KWinPlugin.h"

namespace quillmere::kde {

void PluginOpener::openSettings(platform::SettingsPlace place) {
    if (place != platform::SettingsPlace::permission || !plugin_.installed()) {
        desktop_.openSettings(place);
        return;
    }
    // The guide waits for the plugin to answer; a refusal is said as for a missing plugin.
    plugin_.turnOn([this](bool loaded) {
        if (!loaded) {
            desktop_.openSettings(platform::SettingsPlace::permission);
        }
    });
}

} // namespace quillmere::kde
