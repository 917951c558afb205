#pragma once

#include "GSettingsKey.h"
#include "platform/DockPreferences.h"

#include <functional>
#include <memory>
#include <string>

namespace quillmere::desktop {

// The dock's screen edge under the key "orientation", where the desktop's
// dock publishes it with the same strings: Plank's "position" setting of its
// first enabled dock. Without Plank's settings schema there is no value.
class PlankDockPreferences final : public platform::DockPreferences {
public:
    // onChange, when given, runs after every change of what is read here.
    explicit PlankDockPreferences(std::function<void()> onChange = {});
    ~PlankDockPreferences() override;

    // GSettings reads are always current: nothing to do.
    void synchronize() override {}
    std::optional<platform::PreferenceValue>
    copyValue(const std::string& key, platform::PreferenceHost host) const override;
    std::optional<platform::PreferenceValue> copyAppValue(const std::string& key) const override;

    std::optional<std::string> position() const;
    // Whether the first enabled dock hides itself (any "hide-mode" but "none").
    std::optional<bool> hides() const;

private:
    // The first enabled dock's settings, opened again when that dock changes.
    void openDock() const;

    std::function<void()> onChange_;
    // Opened on first use and kept: opening one starts watching it.
    mutable std::unique_ptr<GSettingsKey> docks_;
    mutable std::unique_ptr<GSettingsKey> position_;
    mutable std::unique_ptr<GSettingsKey> hideMode_;
    mutable std::string dockName_;
    mutable bool isDockOpen_ = false;
};

} // namespace quillmere::desktop
