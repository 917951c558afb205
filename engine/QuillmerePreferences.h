/*
 * Names the keys the settings are stored under and declares typed access to two of them, the
 * language and the unlock modifier.
 */
#pragma once

#include "QuillmereLanguage.h"
#include "QuillmereModifier.h"
#include "platform/SettingsStore.h"

namespace quillmere::QuillmerePreferences {

// A saved value is found by this exact text: changing a key string leaves whatever was stored
// under the old one unread, and the setting then looks absent.
inline constexpr const char* selectedDisplayIDKey = "selectedDisplayID";
inline constexpr const char* isQuillmereEnabledKey = "isQuillmereEnabled";
inline constexpr const char* hidesDockOnAllDisplaysKey = "hidesDockOnAllDisplays";
inline constexpr const char* appLanguageKey = "appLanguage";
inline constexpr const char* temporaryUnlockModifierKey = "temporaryUnlockModifier";

// Unrecognised or absent values read as system / option; reading never writes.
QuillmereLanguage appLanguage(const platform::SettingsStore& store);
void setAppLanguage(platform::SettingsStore& store, QuillmereLanguage language);
QuillmereModifier temporaryUnlockModifier(const platform::SettingsStore& store);
void setTemporaryUnlockModifier(platform::SettingsStore& store, QuillmereModifier modifier);

} // namespace quillmere::QuillmerePreferences
