#pragma once

#include "LinuxDocks.h"
#include "platform/DockPreferences.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::desktop {

// The edge of the dock a Linux user has, under the key "orientation" with the
// strings "top", "bottom", "left" and "right", from every dock found running:
// - Dash to Dock or Ubuntu Dock, when GNOME Shell has it enabled
//   ("dock-position" of org.gnome.shell.extensions.dash-to-dock);
// - Plank, while it owns its bus name ("position" of its first enabled dock);
// - xfce4-panel's autohiding panels, while the panel owns its bus name (xfconf
//   channel "xfce4-panel", read over D-Bus without starting xfconfd).
// Which of several counts: chooseDock. No dock found: no value.
//
// Changes are followed on the GLib main context of the thread that made it,
// which Qt's event loop runs: settings, bus names and xfconf properties.
class LinuxDockPreferences final : public platform::DockPreferences {
public:
    LinuxDockPreferences();
    ~LinuxDockPreferences() override;
    LinuxDockPreferences(const LinuxDockPreferences&) = delete;
    LinuxDockPreferences& operator=(const LinuxDockPreferences&) = delete;

    // Every read is current: nothing to do.
    void synchronize() override {}
    std::optional<platform::PreferenceValue>
    copyValue(const std::string& key, platform::PreferenceHost host) const override;
    std::optional<platform::PreferenceValue> copyAppValue(const std::string& key) const override;
    std::optional<std::string> dockName() const override;
    std::unique_ptr<platform::Subscription> subscribe(std::function<void()> onChange) override;

    // Every dock found, in the order chooseDock takes them.
    std::vector<FoundDock> foundDocks() const;
    std::optional<FoundDock> chosenDock() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace quillmere::desktop
