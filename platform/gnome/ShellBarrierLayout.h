#pragma once

#include "platform/linux/BarrierLayout.h"

#include <span>
#include <vector>

namespace quillmere::gnome {

// The compositor's form of barriers laid out as X11 reads them, moved by
// origin into the shell's coordinates. Two differences:
//  - the compositor stops the pointer on the line, X11 one pixel before it,
//    so a line crossed into its zone in the positive direction moves back
//    by one;
//  - GNOME 43 lets the pointer through a line it has slid along and then
//    left diagonally unless the line is also permeable along itself, which
//    changes nothing else: motion along a line never crosses it.
std::vector<desktop::BarrierLine> shellBarriers(std::span<const desktop::BarrierLine> lines,
                                                desktop::PixelPoint origin);

} // namespace quillmere::gnome
