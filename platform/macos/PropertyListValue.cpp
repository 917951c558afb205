/*
 * Turns a Core Foundation property list value into a C++ variant by its runtime type ID, with null
 * giving nullopt.
 */
#include "PropertyListValue.h"

#include "CFText.h"

namespace quillmere::macos {

std::optional<PreferenceValue> preferenceValue(CFPropertyListRef value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    const CFTypeID type = CFGetTypeID(value);
    if (type == CFStringGetTypeID()) {
        if (auto text = stdString(static_cast<CFStringRef>(value))) {
            return PreferenceValue(std::move(*text));
        }
        // Text that cannot be converted still counts as a present value, so it does not look like
        // a missing key.
        return PreferenceValue(OtherPreferenceValue{});
    }
    // CFBoolean has its own type ID, so a stored true does not come out as the number 1.
    if (type == CFBooleanGetTypeID()) {
        return PreferenceValue(CFBooleanGetValue(static_cast<CFBooleanRef>(value)) != 0);
    }
    if (type == CFNumberGetTypeID()) {
        double number = 0;
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number);
        return PreferenceValue(number);
    }
    return PreferenceValue(OtherPreferenceValue{});
}

} // namespace quillmere::macos
