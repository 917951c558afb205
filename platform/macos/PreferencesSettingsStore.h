#pragma once

#include "platform/SettingsStore.h"

namespace quillmere::macos {

// The application's own preference domain, the one NSUserDefaults'
// standard store writes: Booleans stay Booleans and keys keep their names.
class PreferencesSettingsStore final : public platform::SettingsStore {
public:
    std::optional<std::string> readString(const std::string& key) const override;
    std::optional<bool> readBool(const std::string& key) const override;
    void writeString(const std::string& key, const std::string& value) override;
    void writeBool(const std::string& key, bool value) override;
    void remove(const std::string& key) override;
};

} // namespace quillmere::macos
