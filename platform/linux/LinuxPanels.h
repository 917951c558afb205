#pragma once

#include "LinuxDocks.h"
#include "PanelPlacement.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillmere::desktop {

// The panels that run, and where their own settings put them: Cinnamon,
// MATE and Budgie from GSettings, Latte, LXQt, tint2 and Cairo-Dock from their
// files under $XDG_CONFIG_HOME (Cairo-Dock 3.4's under $HOME/.config). The user's processes are looked at once a
// second (no panel of these says on the bus that it runs); the settings of a
// panel that runs are read again whenever they change, on the GLib main
// context of the thread that made this, which Qt's event loop runs.
class LinuxPanels final {
public:
    struct Panel {
        DockKind kind;
        PanelPlacement placement;
        friend bool operator==(const Panel&, const Panel&) = default;
    };

    // onChange runs after each change of panels(). Only panels on this X
    // display ($DISPLAY) count; with none given, any. processRoot is where the
    // processes are listed ("/proc").
    LinuxPanels(std::function<void()> onChange, std::string display,
                std::string processRoot = "/proc");
    ~LinuxPanels();
    LinuxPanels(const LinuxPanels&) = delete;
    LinuxPanels& operator=(const LinuxPanels&) = delete;

    // In the panels' own order, each kind together; answered from what is known.
    const std::vector<Panel>& panels() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace quillmere::desktop
