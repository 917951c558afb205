#pragma once

#include "platform/DisplayList.h"
#include "platform/linux/BarrierLayout.h"
#include "platform/linux/MonitorIdentity.h"

#include <span>
#include <string>
#include <vector>

namespace quillmere::gnome {

// One logical monitor of GNOME's display configuration, reduced to what the
// display list needs: its first monitor's identity and connector, and its
// place in the shell's coordinates (logical pixels, the stage's own).
struct ShellMonitor {
    std::string connector;
    desktop::MonitorIdentity identity;
    bool isBuiltIn = false;
    bool isPrimary = false;
    desktop::PixelRect frame;
    double scale = 1;
};

// The monitors as one reading: what the platform interface hands out, plus
// the frames the barriers are laid out in.
struct ShellArrangement {
    std::vector<platform::ScreenDescription> screens; // primary first
    std::vector<desktop::PixelRect> globalFrames;     // same order, global display space
    desktop::PixelPoint origin;                       // the primary's top-left in the shell
};

// Screens as the X11 backend describes the same monitors: its number from
// the connector's place in the list (stable while the same ports are used),
// its UUID from its identity, its name from the EDID's name text, else the
// connector, its output the connector and its monitor number its place in
// the list of logical monitors (the order the shell's extensions count in).
// The visible frame is the shell's work area within the frame
// (without the top bar and docks that reserve space), else the frame.
ShellArrangement describeMonitors(std::span<const ShellMonitor> monitors,
                                  std::span<const desktop::PixelRect> workAreas = {});

} // namespace quillmere::gnome
