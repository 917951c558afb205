#pragma once

#include "platform/LanguageSource.h"

namespace quillmere::macos {

// The languages of System Settings, not the environment: applications started
// from the Finder have no LANG.
class PreferredLanguageSource final : public platform::LanguageSource {
public:
    std::vector<std::string> preferredLanguages() const override;
    std::string currentLocaleIdentifier() const override;
};

} // namespace quillmere::macos
