/*
 * Reads and writes settings in the running application's CFPreferences domain. Both readers fetch
 * the raw property list value, let preferenceValue sort it by type and hand it out only when the
 * type is the one asked for, so a number read as text gives nothing. The writers and remove share
 * one write helper, which stores the value and then synchronizes.
 */
#include "PreferencesSettingsStore.h"

#include "CFText.h"
#include "PropertyListValue.h"

namespace quillmere::macos {

namespace {

std::optional<PreferenceValue> read(const std::string& key) {
    const CFOwned<CFStringRef> name = cfString(key);
    // The Copy call returns a reference that has to be released, hence the CFOwned; for a key
    // without a value it is null, which preferenceValue turns into nullopt.
    const CFOwned<CFPropertyListRef> value(
        CFPreferencesCopyAppValue(name.get(), kCFPreferencesCurrentApplication));
    return preferenceValue(value.get());
}

// Every change reaches the disk at once, as each setting is saved when it changes.
void write(const std::string& key, CFPropertyListRef value) {
    const CFOwned<CFStringRef> name = cfString(key);
    CFPreferencesSetAppValue(name.get(), value, kCFPreferencesCurrentApplication);
    CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication);
}

} // namespace

std::optional<std::string> PreferencesSettingsStore::readString(const std::string& key) const {
    auto value = read(key);
    std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? std::optional<std::string>(std::move(*text)) : std::nullopt;
}

std::optional<bool> PreferencesSettingsStore::readBool(const std::string& key) const {
    const auto value = read(key);
    const bool* flag = value ? std::get_if<bool>(&*value) : nullptr;
    return flag ? std::optional<bool>(*flag) : std::nullopt;
}

void PreferencesSettingsStore::writeString(const std::string& key, const std::string& value) {
    const CFOwned<CFStringRef> text = cfString(value);
    write(key, text.get());
}

void PreferencesSettingsStore::writeBool(const std::string& key, bool value) {
    write(key, value ? kCFBooleanTrue : kCFBooleanFalse);
}

void PreferencesSettingsStore::remove(const std::string& key) {
    // A null value is how CFPreferences is told to delete the key.
    write(key, nullptr);
}

} // namespace quillmere::macos
