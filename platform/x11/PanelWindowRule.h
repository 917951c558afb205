#pragma once

#include "platform/Dock.h"
#include "platform/linux/BarrierLayout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// How a panel is told from its window alone, whatever panel it is: plain
// rules over what the X server says of a window, without any X call.
namespace quillmere::x11 {

// One window as read from the server, in root coordinates.
struct PanelWindow {
    // Its _NET_WM_WINDOW_TYPE atoms without the "_NET_WM_WINDOW_TYPE_" prefix: "DOCK", "DIALOG".
    std::vector<std::string> types;
    std::string windowClass; // WM_CLASS's class; blank without one
    bool isMapped = false;
    desktop::PixelRect frame;
    // Where it takes input, relative to frame: a window that is not shaped
    // takes it everywhere, one rectangle the size of frame.
    std::vector<desktop::PixelRect> inputShape;
    // _KDE_NET_WM_SCREEN_EDGE_SHOW where set: the edge KWin brings it back at.
    std::optional<std::uint32_t> screenEdgeShow;
    // _NET_WM_STRUT_PARTIAL's (else _NET_WM_STRUT's) left, right, top and
    // bottom, as the 32-bit values the window stored; zeros without one.
    std::array<std::uint32_t, 4> strut{};
};

struct FoundPanel {
    std::size_t monitor; // index into the monitors given
    DockPosition edge;
    bool hides;
    std::string name; // the panel as the user knows it
    // The edge is KWin's own (_KDE_NET_WM_SCREEN_EDGE_SHOW): the one it
    // brings the panel back at, known as soon as the panel moves.
    bool isKWinsEdge = false;
    friend bool operator==(const FoundPanel&, const FoundPanel&) = default;
};

// The panel a window is, on which monitor (frames in root coordinates) and
// at which edge: a DOCK window, not typed as anything a panel is not, with a
// class, lying against one side of the monitor that holds most of it,
// clipped to that monitor and where it takes input, longer along that side
// than deep, or the edge KWin was told to show it at. It always shows when
// it is mapped and reserves at least 8 pixels along its edge; otherwise it
// hides (mapped off-screen but for a few pixels, unmapped, or taking input
// along its edge alone). Nothing for any other window.
std::optional<FoundPanel> findPanel(const PanelWindow& window,
                                    std::span<const desktop::PixelRect> monitors);

// "MATE panel" for "Mate-panel": the name a window's class is known by
// (compared without case), else the class itself.
std::string panelNameOfClass(std::string_view windowClass);

} // namespace quillmere::x11
