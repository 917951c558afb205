/*
 * Builds the name shown for a display, in English, simplified or traditional Chinese. A built-in
 * display gets a fixed name, another one keeps its own name once trimmed, and only a blank name
 * leads to the numbered or unknown fallback. The language is worked out anew each time: the stored
 * choice comes first, then the system's languages.
 */
#include "QuillmereDisplayNameLocalizer.h"

#include "QuillmerePreferences.h"
#include "QuillmereText.h"

#include <array>
#include <string_view>

namespace quillmere {

namespace {

bool startsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes) {
    for (const std::string_view prefix : prefixes) {
        if (text.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

// The texts come in the order English, simplified, traditional, unlike the enumerators. The result
// views an argument, so callers copy it into a string.
std::string_view pick(QuillmereDisplayLanguage language, std::string_view english,
                      std::string_view simplified, std::string_view traditional) {
    switch (language) {
    case QuillmereDisplayLanguage::simplifiedChinese:
        return simplified;
    case QuillmereDisplayLanguage::traditionalChinese:
        return traditional;
    case QuillmereDisplayLanguage::english:
        return english;
    }
    return english;
}

} // namespace

std::string QuillmereDisplayNameLocalizer::localizedDisplayName(
    const std::string& name, std::optional<std::uint32_t> displayID, bool isBuiltIn) const {
    if (isBuiltIn) {
        return std::string(pick(chosenLanguage(), "Display", "内建显示器", "內建顯示器"));
    }
    // A view into name, so it is copied before returning: " Desk " comes back as "Desk".
    const std::string_view trimmed = QuillmereText::trimmingWhitespaceAndNewlines(name);
    if (!trimmed.empty()) {
        return std::string(trimmed);
    }
    return fallbackDisplayName(displayID);
}

std::string
QuillmereDisplayNameLocalizer::fallbackDisplayName(std::optional<std::uint32_t> displayID) const {
    const QuillmereDisplayLanguage language = chosenLanguage();
    // Tests for presence, not for zero: an ID of 0 still gives "Display 0".
    if (displayID) {
        return std::string(pick(language, "Display ", "显示器 ", "顯示器 ")) +
               std::to_string(*displayID);
    }
    return std::string(pick(language, "Unknown Display", "未知显示器", "未知顯示器"));
}

// Reads only the locale and takes Chinese for granted: "zh_Hant_HK" is traditional, while "en_US"
// ends in simplified.
QuillmereDisplayLanguage QuillmereDisplayNameLocalizer::currentChineseLanguage() const {
    const std::string locale = QuillmereText::asciiLowercased(languages_.currentLocaleIdentifier());
    return startsWithAny(locale, {"zh_hant", "zh-hant", "zh_tw", "zh_hk", "zh_mo"})
               ? QuillmereDisplayLanguage::traditionalChinese
               : QuillmereDisplayLanguage::simplifiedChinese;
}

QuillmereDisplayLanguage QuillmereDisplayNameLocalizer::currentChineseLanguageOrEnglish() const {
    std::vector<std::string> candidates = languages_.preferredLanguages();
    // Last in line, so the locale decides only if no preferred language does.
    candidates.push_back(languages_.currentLocaleIdentifier());
    for (const std::string& identifier : candidates) {
        const std::string candidate = QuillmereText::normalizedLanguageIdentifier(identifier);
        // Comes before the general zh test, which would otherwise claim these as simplified.
        if (candidate == "zh-hant" ||
            startsWithAny(candidate, {"zh-hant-", "zh-tw", "zh-hk", "zh-mo"})) {
            return QuillmereDisplayLanguage::traditionalChinese;
        }
        if (QuillmereText::isLanguageOrVariant(candidate, "zh")) {
            return QuillmereDisplayLanguage::simplifiedChinese;
        }
        if (QuillmereText::isLanguageOrVariant(candidate, "en")) {
            return QuillmereDisplayLanguage::english;
        }
    }
    return QuillmereDisplayLanguage::english;
}

QuillmereDisplayLanguage QuillmereDisplayNameLocalizer::chosenLanguage() const {
    const auto stored = settings_.readString(QuillmerePreferences::appLanguageKey);
    if (stored == "english") {
        return QuillmereDisplayLanguage::english;
    }
    // The setting fixes Chinese but not its script; an absent or other value follows the system
    // below.
    if (stored == "chinese") {
        return currentChineseLanguage();
    }
    return currentChineseLanguageOrEnglish();
}

} // namespace quillmere
