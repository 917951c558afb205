#pragma once

#include "GSettingsKey.h"

#include <functional>
#include <memory>
#include <string>

namespace quillmere::desktop {

// The dock whose settings count, from Plank's "enabled-docks": the first, when
// its name can be part of a settings path, else "dock1".
std::string plankDockName(const std::optional<std::vector<std::string>>& enabledDocks);
// Whether a dock with that "hide-mode" hides itself: any mode but "none".
std::optional<bool> plankHides(const std::optional<std::string>& hideMode);

// Plank's settings of its first enabled dock: its screen edge ("position", in
// the words "top", "bottom", "left", "right") and whether it hides. Without
// Plank's settings schema there is no value.
class PlankDockPreferences final {
public:
    // onChange, when given, runs after every change of what is read here.
    explicit PlankDockPreferences(std::function<void()> onChange = {});
    ~PlankDockPreferences();
    PlankDockPreferences(const PlankDockPreferences&) = delete;
    PlankDockPreferences& operator=(const PlankDockPreferences&) = delete;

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
