/*
 * Converts the language setting to and from its stored word and picks one of two texts by it. The
 * system value is no language in itself: localized first resolves it through
 * systemPreferredLanguage, which walks the preferred identifiers, then the fallback, and ends in
 * English.
 */
#include "QuillmereLanguage.h"

#include "QuillmereText.h"

namespace quillmere {

std::string_view rawValue(QuillmereLanguage language) {
    switch (language) {
    case QuillmereLanguage::system:
        return "system";
    case QuillmereLanguage::english:
        return "english";
    case QuillmereLanguage::chinese:
        return "chinese";
    }
    return "system";
}

// Inverts rawValue by trying each listed language, so the two cannot drift apart; the match is
// case-sensitive.
std::optional<QuillmereLanguage> quillmereLanguageFromRawValue(std::string_view raw) {
    for (const QuillmereLanguage language : allQuillmereLanguages) {
        if (rawValue(language) == raw) {
            return language;
        }
    }
    return std::nullopt;
}

QuillmereLanguage systemPreferredLanguage(const std::vector<std::string>& preferredIdentifiers,
                                          const std::string& fallbackIdentifier) {
    const auto decide = [](const std::string& identifier) -> std::optional<QuillmereLanguage> {
        const std::string candidate = QuillmereText::normalizedLanguageIdentifier(identifier);
        if (QuillmereText::isLanguageOrVariant(candidate, "zh")) {
            return QuillmereLanguage::chinese;
        }
        if (QuillmereText::isLanguageOrVariant(candidate, "en")) {
            return QuillmereLanguage::english;
        }
        // Neither language: the next identifier is asked, so an identifier for French followed by
        // one for English gives english.
        return std::nullopt;
    };
    for (const std::string& identifier : preferredIdentifiers) {
        if (const auto language = decide(identifier)) {
            return *language;
        }
    }
    return decide(fallbackIdentifier).value_or(QuillmereLanguage::english);
}

std::string localized(QuillmereLanguage language, std::string_view english,
                      std::string_view chinese, const platform::LanguageSource& languages) {
    // Overwrites the local copy, so the last line sees only english or chinese.
    if (language == QuillmereLanguage::system) {
        language = systemPreferredLanguage(languages.preferredLanguages(),
                                           languages.currentLocaleIdentifier());
    }
    return std::string(language == QuillmereLanguage::chinese ? chinese : english);
}

} // namespace quillmere
