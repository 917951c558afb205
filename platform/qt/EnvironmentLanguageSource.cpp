/*
 * Derives the user's languages from environment variables. LANGUAGE gives a list with hyphens,
 * while the single locale variable gives an identifier that keeps its underscore; both pass
 * through localeName, which strips the encoding and modifier.
 */
#include "EnvironmentLanguageSource.h"

#include <algorithm>
#include <cstdlib>

namespace quillmere {

namespace {

// Unset and empty variables look the same to the callers. The view points into the environment
// itself, so it must be used before that variable changes.
std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::string EnvironmentLanguageSource::localeName(std::string_view value) {
    value = trimmed(value);
    // With neither mark present the search gives npos, and substr then keeps the whole text.
    value = value.substr(0, value.find_first_of(".@"));
    if (value == "C" || value == "POSIX") {
        return {};
    }
    return std::string(value);
}

std::vector<std::string> EnvironmentLanguageSource::languageList(std::string_view value) {
    std::vector<std::string> languages;
    while (!value.empty()) {
        const auto colon = value.find(':');
        std::string language = localeName(value.substr(0, colon));
        std::replace(language.begin(), language.end(), '_', '-');
        // Empty entries, C and POSIX come back empty and are skipped, so "zh_CN::C:en" gives zh-CN
        // and en.
        if (!language.empty()) {
            languages.push_back(std::move(language));
        }
        // The last entry has no colon, and npos + 1 would wrap to 0 and take the same text again
        // without end.
        value = colon == std::string_view::npos ? std::string_view() : value.substr(colon + 1);
    }
    return languages;
}

std::vector<std::string> EnvironmentLanguageSource::preferredLanguages() const {
    return languageList(environment("LANGUAGE"));
}

std::string EnvironmentLanguageSource::currentLocaleIdentifier() const {
    // The first variable that is set decides, even when it names no language
    // (LC_ALL=C overrides LANG).
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string_view value = environment(name);
        if (!value.empty()) {
            return localeName(value);
        }
    }
    return {};
}

} // namespace quillmere
