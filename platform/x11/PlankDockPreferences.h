#pragma once

#include "platform/DockPreferences.h"

#include <memory>
#include <string>

namespace quillmere::x11 {

// The dock's screen edge under the key "orientation", where the desktop's
// dock publishes it with the same strings: Plank's "position" setting of its
// first enabled dock. Without Plank's settings schema there is no value.
class PlankDockPreferences final : public platform::DockPreferences {
public:
    PlankDockPreferences();
    ~PlankDockPreferences() override;

    // GSettings reads are always current: nothing to do.
    void synchronize() override {}
    std::optional<platform::PreferenceValue>
    copyValue(const std::string& key, platform::PreferenceHost host) const override;
    std::optional<platform::PreferenceValue> copyAppValue(const std::string& key) const override;

private:
    std::optional<std::string> position() const;

    struct Settings;
    // Opened on first use and kept: opening one starts watching it.
    mutable std::unique_ptr<Settings> docks_;
    mutable std::unique_ptr<Settings> dock_;
    mutable std::string dockName_;
};

} // namespace quillmere::x11
