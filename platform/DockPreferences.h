#pragma once

#include <optional>
#include <string>
#include <variant>

namespace quillmere::platform {

// Any value the store can hold that is neither text, number nor Boolean.
struct OtherPreferenceValue {
    friend bool operator==(const OtherPreferenceValue&, const OtherPreferenceValue&) = default;
};
using PreferenceValue = std::variant<std::string, double, bool, OtherPreferenceValue>;

enum class PreferenceHost { any, current };

// The Dock's own preference domain, read only.
class DockPreferences {
public:
    virtual ~DockPreferences() = default;
    // Later reads see what the Dock wrote since the last read.
    virtual void synchronize() = 0;
    // The value stored for the current user on exactly that host.
    virtual std::optional<PreferenceValue> copyValue(const std::string& key, PreferenceHost host) const = 0;
    // The platform's standard search for the current user.
    virtual std::optional<PreferenceValue> copyAppValue(const std::string& key) const = 0;
};

} // namespace quillmere::platform
