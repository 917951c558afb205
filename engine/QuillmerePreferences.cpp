/*
 * Reads and writes two settings, the language and the temporary unlock modifier, as raw-value
 * strings in the store the caller passes in. Nothing is cached, so each getter call reads the
 * store again.
 */
#include "QuillmerePreferences.h"

namespace quillmere::QuillmerePreferences {

QuillmereLanguage appLanguage(const platform::SettingsStore& store) {
    const auto stored = store.readString(appLanguageKey);
    return stored ? quillmereLanguageFromRawValue(*stored).value_or(QuillmereLanguage::system)
                  : QuillmereLanguage::system;
}

void setAppLanguage(platform::SettingsStore& store, QuillmereLanguage language) {
    store.writeString(appLanguageKey, std::string(rawValue(language)));
}

QuillmereModifier temporaryUnlockModifier(const platform::SettingsStore& store) {
    const auto stored = store.readString(temporaryUnlockModifierKey);
    // The fallback covers both a missing value and one the parser rejects; a rejected value stays
    // in the store until the setter overwrites it.
    return stored ? quillmereModifierFromRawValue(*stored).value_or(QuillmereModifier::option)
                  : QuillmereModifier::option;
}

void setTemporaryUnlockModifier(platform::SettingsStore& store, QuillmereModifier modifier) {
    store.writeString(temporaryUnlockModifierKey, std::string(rawValue(modifier)));
}

} // namespace quillmere::QuillmerePreferences
