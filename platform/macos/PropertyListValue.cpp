#include "PropertyListValue.h"

#include "CFText.h"

namespace quillmere::macos {

std::optional<platform::PreferenceValue> preferenceValue(CFPropertyListRef value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    const CFTypeID type = CFGetTypeID(value);
    if (type == CFStringGetTypeID()) {
        if (auto text = stdString(static_cast<CFStringRef>(value))) {
            return platform::PreferenceValue(std::move(*text));
        }
        return platform::PreferenceValue(platform::OtherPreferenceValue{});
    }
    if (type == CFBooleanGetTypeID()) {
        return platform::PreferenceValue(CFBooleanGetValue(static_cast<CFBooleanRef>(value)) != 0);
    }
    if (type == CFNumberGetTypeID()) {
        double number = 0;
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number);
        return platform::PreferenceValue(number);
    }
    return platform::PreferenceValue(platform::OtherPreferenceValue{});
}

} // namespace quillmere::macos
