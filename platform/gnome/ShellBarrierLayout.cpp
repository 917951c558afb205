#include "ShellBarrierLayout.h"

namespace quillmere::gnome {

std::vector<ShellBarrier> shellBarriers(std::span<const x11::BarrierLine> lines,
                                        x11::PixelPoint origin) {
    std::vector<ShellBarrier> barriers;
    barriers.reserve(lines.size());
    for (const x11::BarrierLine& line : lines) {
        ShellBarrier barrier{line.x1 + origin.x, line.y1 + origin.y, line.x2 + origin.x,
                             line.y2 + origin.y, static_cast<unsigned>(line.passes)};
        if (line.isVertical()) {
            if (line.passes == x11::barrierNegativeX) {
                --barrier.x1;
                --barrier.x2;
            }
            barrier.directions |= x11::barrierPositiveY | x11::barrierNegativeY;
        } else {
            if (line.passes == x11::barrierNegativeY) {
                --barrier.y1;
                --barrier.y2;
            }
            barrier.directions |= x11::barrierPositiveX | x11::barrierNegativeX;
        }
        barriers.push_back(barrier);
    }
    return barriers;
}

} // namespace quillmere::gnome
