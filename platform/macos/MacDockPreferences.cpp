/*
 * Gives separate access to each step of a Dock preference lookup, leaving the order to the caller.
 * The reads do not synchronize, so call synchronize() first when fresh values matter. Each read
 * owns its copied value just long enough to convert it.
 */
#include "MacDockPreferences.h"

#include "CFText.h"
#include "PropertyListValue.h"

namespace quillmere::macos {

MacDockPreferences::MacDockPreferences() : domain_(cfString("com.apple.dock")) {}

void MacDockPreferences::synchronize() {
    CFPreferencesAppSynchronize(domain_.get());
}

std::optional<platform::PreferenceValue>
MacDockPreferences::copyValue(const std::string& key, platform::PreferenceHost host) const {
    const CFOwned<CFStringRef> name = cfString(key);
    // Any host other than "any" is read as the current host.
    const CFStringRef hostName =
        host == platform::PreferenceHost::any ? kCFPreferencesAnyHost : kCFPreferencesCurrentHost;
    const CFOwned<CFPropertyListRef> value(
        CFPreferencesCopyValue(name.get(), domain_.get(), kCFPreferencesCurrentUser, hostName));
    return preferenceValue(value.get());
}

std::optional<platform::PreferenceValue>
MacDockPreferences::copyAppValue(const std::string& key) const {
    // Held in a local so that the key outlives the call that borrows it.
    const CFOwned<CFStringRef> name = cfString(key);
    const CFOwned<CFPropertyListRef> value(CFPreferencesCopyAppValue(name.get(), domain_.get()));
    return preferenceValue(value.get());
}

} // namespace quillmere::macos
