#pragma once

#include <string>
#include <vector>

namespace quillmere::platform {

// The user's languages, read afresh at each call.
class LanguageSource {
public:
    virtual ~LanguageSource() = default;
    virtual std::vector<std::string> preferredLanguages() const = 0; // e.g. zh-Hans-CN, en-US
    virtual std::string currentLocaleIdentifier() const = 0;         // e.g. en_US
};

} // namespace quillmere::platform
