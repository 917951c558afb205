#pragma once

#include "platform/x11/BarrierLayout.h"

#include <span>
#include <vector>

namespace quillmere::gnome {

// A barrier as the shell's compositor reads it, in the shell's coordinates.
struct ShellBarrier {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    unsigned directions = 0; // the permeable ones, numbered as on X11
    friend bool operator==(const ShellBarrier&, const ShellBarrier&) = default;
};

// The compositor's form of barriers laid out as X11 reads them, moved by
// origin into the shell's coordinates. Two differences:
//  - the compositor stops the pointer on the line, X11 one pixel before it,
//    so a line crossed into its zone in the positive direction moves back
//    by one;
//  - GNOME 43 lets the pointer through a line it has slid along and then
//    left diagonally unless the line is also permeable along itself, which
//    changes nothing else: motion along a line never crosses it.
std::vector<ShellBarrier> shellBarriers(std::span<const x11::BarrierLine> lines,
                                        x11::PixelPoint origin);

} // namespace quillmere::gnome
