/*
 * Builds the Dock's state from two preferences, each looked up through readDockPreference. That
 * method synchronizes the domain and then tries three places, stopping at the first usable value.
 * Missing or wrongly typed values fall back to defaults, so current() returns a state in every
 * case.
 */
#include "MacDock.h"

#include "CFText.h"

namespace quillmere::macos {

namespace {

std::optional<PreferenceValue> copyValue(CFStringRef key, CFStringRef domain, CFStringRef host) {
    const CFOwned<CFPropertyListRef> value(
        CFPreferencesCopyValue(key, domain, kCFPreferencesCurrentUser, host));
    return preferenceValue(value.get());
}

} // namespace

MacDock::MacDock() : domain_(cfString("com.apple.dock")) {}

std::optional<PreferenceValue> MacDock::readDockPreference(const std::string& key) const {
    // Must precede the lookups, which could otherwise answer from values cached in this process.
    CFPreferencesAppSynchronize(domain_.get());
    const CFOwned<CFStringRef> name = cfString(key);
    if (auto value = copyValue(name.get(), domain_.get(), kCFPreferencesAnyHost)) {
        return value;
    }
    if (auto value = copyValue(name.get(), domain_.get(), kCFPreferencesCurrentHost)) {
        return value;
    }
    const CFOwned<CFPropertyListRef> value(CFPreferencesCopyAppValue(name.get(), domain_.get()));
    return preferenceValue(value.get());
}

std::optional<platform::DockState> MacDock::current() const {
    platform::DockState dock{"Dock"};
    const auto orientation = readDockPreference("orientation");
    const std::string* edge = orientation ? std::get_if<std::string>(&*orientation) : nullptr;
    dock.edge = edge ? dockPositionNamed(*edge) : DockPosition::bottom;
    const auto autohide = readDockPreference("autohide");
    // A value of another type, such as a number or text, gives a null pointer here and counts as
    // not hiding.
    const bool* hides = autohide ? std::get_if<bool>(&*autohide) : nullptr;
    dock.hides = hides != nullptr && *hides;
    return dock;
}

// The callback is dropped and the result is null, so callers must not dereference it.
std::unique_ptr<platform::Subscription> MacDock::subscribe(std::function<void()>) {
    return nullptr;
}

} // namespace quillmere::macos
