#pragma once

#include "platform/LanguageSource.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

enum class QuillmereLanguage { system, english, chinese };

inline constexpr std::array<QuillmereLanguage, 3> allQuillmereLanguages{
    QuillmereLanguage::system, QuillmereLanguage::english, QuillmereLanguage::chinese};

std::string_view rawValue(QuillmereLanguage language);
// Exactly "system", "english" or "chinese"; nothing otherwise.
std::optional<QuillmereLanguage> quillmereLanguageFromRawValue(std::string_view raw);

// english or chinese, never system.
QuillmereLanguage systemPreferredLanguage(const std::vector<std::string>& preferredIdentifiers,
                                          const std::string& fallbackIdentifier);

// The one rule that picks every user-visible text. The platform's languages are
// read only for system, at this call.
std::string localized(QuillmereLanguage language, std::string_view english,
                      std::string_view chinese, const platform::LanguageSource& languages);

} // namespace quillmere
