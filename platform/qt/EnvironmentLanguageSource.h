#pragma once

#include "platform/LanguageSource.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The user's languages from the locale environment, read at each call: the
// LANGUAGE list first, then the locale of LC_ALL, LC_MESSAGES or LANG,
// whichever is set first.
class EnvironmentLanguageSource final : public platform::LanguageSource {
public:
    std::vector<std::string> preferredLanguages() const override;
    std::string currentLocaleIdentifier() const override;

    // "zh_CN.UTF-8@pinyin" -> "zh_CN"; "C" and "POSIX" name no language.
    static std::string localeName(std::string_view value);
    // "zh_CN:en" -> zh-CN, en.
    static std::vector<std::string> languageList(std::string_view value);
};

} // namespace quillmere
