#pragma once

#include <optional>
#include <string>

namespace quillmere::platform {

// The user's per-user key-value store; survives restarts. Reads never fail:
// an absent key or a value of another type reads as nothing.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<std::string> readString(const std::string& key) const = 0;
    virtual std::optional<bool> readBool(const std::string& key) const = 0;
    virtual void writeString(const std::string& key, const std::string& value) = 0;
    virtual void writeBool(const std::string& key, bool value) = 0;
    virtual void remove(const std::string& key) = 0;
};

} // namespace quillmere::platform
