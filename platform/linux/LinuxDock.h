#pragma once

#include "LinuxDocks.h"
#include "PlacementSource.h"
#include "platform/Dock.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::desktop {

// The dock a Linux user has, from every dock found running:
// - Dash to Dock or Ubuntu Dock, when GNOME Shell has it enabled
//   ("dock-position" of org.gnome.shell.extensions.dash-to-dock);
// - Plank, while it owns its bus name ("position" of its first enabled dock);
// - xfce4-panel's autohiding panels, while the panel owns its bus name (xfconf
//   channel "xfce4-panel", read over D-Bus without starting xfconfd).
// Which of several counts: chooseDock. Each of them sits on every display;
// the sources added (addSource) place docks and panels display by display.
//
// What was found is kept and looked for again only when something it came
// from changes: settings, bus names and xfconf properties, followed on the
// GLib main context of the thread that made it, which Qt's event loop runs.
// So reading it never waits for the bus.
class LinuxDock final : public platform::Dock {
public:
    LinuxDock();
    ~LinuxDock() override;
    LinuxDock(const LinuxDock&) = delete;
    LinuxDock& operator=(const LinuxDock&) = delete;

    std::optional<platform::DockState> current() const override;
    std::unique_ptr<platform::Subscription> subscribe(std::function<void()> onChange) override;

    // Also what source finds, from now on; it is followed like the rest.
    void addSource(std::unique_ptr<PlacementSource> source);

    // Every dock found, in the order chooseDock takes them.
    std::vector<FoundDock> foundDocks() const;
    std::optional<FoundDock> chosenDock() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace quillmere::desktop
