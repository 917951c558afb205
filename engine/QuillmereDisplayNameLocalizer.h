/*
 * Names displays for the user, taking the language from a stored setting and, where that leaves it
 * open, from the platform's language list and locale.
 */
#pragma once

#include "platform/LanguageSource.h"
#include "platform/SettingsStore.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillmere {

enum class QuillmereDisplayLanguage { simplifiedChinese, traditionalChinese, english };

// Display names: the language comes from the "appLanguage" setting, read at each call.
class QuillmereDisplayNameLocalizer {
public:
    QuillmereDisplayNameLocalizer(const platform::SettingsStore& settings,
                                  const platform::LanguageSource& languages)
        : settings_(settings), languages_(languages) {}

    std::string localizedDisplayName(const std::string& name,
                                     std::optional<std::uint32_t> displayID, bool isBuiltIn) const;
    std::string fallbackDisplayName(std::optional<std::uint32_t> displayID) const;
    // Answers with one of the two Chinese scripts, never english.
    QuillmereDisplayLanguage currentChineseLanguage() const;
    QuillmereDisplayLanguage currentChineseLanguageOrEnglish() const;

private:
    QuillmereDisplayLanguage chosenLanguage() const;

    // Both are references, so the store and the source must outlive this object.
    const platform::SettingsStore& settings_;
    const platform::LanguageSource& languages_;
};

} // namespace quillmere
