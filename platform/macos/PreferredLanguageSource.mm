#include "PreferredLanguageSource.h"

#import <Foundation/Foundation.h>

namespace quillmere::macos {

std::vector<std::string> PreferredLanguageSource::preferredLanguages() const {
    std::vector<std::string> languages;
    @autoreleasepool {
        for (NSString* language in [NSLocale preferredLanguages]) {
            languages.emplace_back(language.UTF8String);
        }
    }
    return languages;
}

std::string PreferredLanguageSource::currentLocaleIdentifier() const {
    @autoreleasepool {
        return std::string([NSLocale autoupdatingCurrentLocale].localeIdentifier.UTF8String);
    }
}

} // namespace quillmere::macos
