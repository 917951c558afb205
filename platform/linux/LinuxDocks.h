#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the Linux desktop's docks publish, and which of them counts: plain
// rules without any system call.
namespace quillmere::desktop {

enum class DockKind {
    dashToDock,
    ubuntuDock,
    plank,
    xfcePanel,
    cinnamonPanel,
    matePanel,
    budgiePanel,
    latteDock,
    lxqtPanel,
    tint2,
    cairoDock,
};

// As the user knows it: "Dash to Dock", "Ubuntu Dock", "Plank", "xfce4-panel",
// "Cinnamon panel", "MATE panel", "Budgie panel", "Latte Dock", "LXQt panel",
// "tint2", "Cairo-Dock".
std::string_view dockKindName(DockKind kind);
// The kind of that name; nothing for any other dock.
std::optional<DockKind> dockKindNamed(std::string_view name);

struct FoundDock {
    DockKind kind;
    // "top", "bottom", "left", "right", or the dock's own word for another place.
    std::string position;
    // Whether it hides and pops up; one that always shows never pops up.
    bool hides = true;
    friend bool operator==(const FoundDock&, const FoundDock&) = default;
};

// With several docks running, the first that hides counts, in the order they
// are given (the shell's own dock, then Plank, then the panels in the panel's
// order); when none hides, the first. Nothing without any.
std::optional<FoundDock> chooseDock(std::span<const FoundDock> docks);

inline constexpr const char* dashToDockUuid = "dash-to-dock@micxgx.gmail.com";
inline constexpr const char* ubuntuDockUuid = "ubuntu-dock@ubuntu.com";

// The GNOME Shell dock that runs: Dash to Dock when enabled (and user
// extensions are not switched off), otherwise Ubuntu Dock, which the "ubuntu"
// session mode enables by itself. A disabled entry wins over an enabled one.
std::optional<DockKind> enabledGnomeDock(std::span<const std::string> enabledExtensions,
                                         std::span<const std::string> disabledExtensions,
                                         bool userExtensionsDisabled, std::string_view sessionMode);

// text with A to Z in lower case: the docks' words are ASCII, whatever the locale.
std::string asciiLowercase(std::string_view text);

// Dash to Dock's "dock-position" ("BOTTOM") in the common words ("bottom").
std::string dashToDockPosition(std::string_view value);

// The snap position p of an xfce4-panel "position" value ("p=10;x=0;y=0").
std::optional<int> xfceSnapPosition(std::string_view position);
// The screen edge of a panel snapped at snap in mode (0 horizontal, 1
// vertical, 2 deskbar); nothing for a floating panel or an unknown snap.
std::optional<std::string> xfcePanelEdge(int snap, int mode);

} // namespace quillmere::desktop
