#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <optional>
#include <string>
#include <variant>

namespace quillmere::macos {

// Any value a preference domain can hold that is neither text, number nor Boolean.
struct OtherPreferenceValue {
    friend bool operator==(const OtherPreferenceValue&, const OtherPreferenceValue&) = default;
};
using PreferenceValue = std::variant<std::string, double, bool, OtherPreferenceValue>;

// A stored preference as the backend reads it: text, number, Boolean or anything else.
std::optional<PreferenceValue> preferenceValue(CFPropertyListRef value);

} // namespace quillmere::macos
