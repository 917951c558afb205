#pragma once

#include "Subscription.h"

#include <functional>
#include <memory>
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
    virtual std::optional<PreferenceValue> copyValue(const std::string& key,
                                                     PreferenceHost host) const = 0;
    // The platform's standard search for the current user.
    virtual std::optional<PreferenceValue> copyAppValue(const std::string& key) const = 0;

    // The dock the values come from, as the user knows it; nothing when no
    // dock was found, and the values are then only the defaults.
    virtual std::optional<std::string> dockName() const { return std::string("Dock"); }
    // Calls onChange on the main thread whenever the values may have changed,
    // until the subscription is destroyed. Nothing where they are not followed.
    virtual std::unique_ptr<Subscription> subscribe(std::function<void()> onChange) {
        static_cast<void>(onChange);
        return nullptr;
    }
};

} // namespace quillmere::platform
