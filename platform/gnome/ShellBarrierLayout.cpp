/*
 * Turns each laid-out line into the one the compositor is given, keeping count and order, so ids
 * answered per line still match the input.
 */
#include "ShellBarrierLayout.h"

namespace quillmere::gnome {

using desktop::BarrierLine;

std::vector<BarrierLine> shellBarriers(std::span<const BarrierLine> lines,
                                       desktop::PixelPoint origin) {
    std::vector<BarrierLine> barriers;
    barriers.reserve(lines.size());
    for (const BarrierLine& line : lines) {
        BarrierLine barrier{line.x1 + origin.x, line.y1 + origin.y, line.x2 + origin.x,
                            line.y2 + origin.y, line.directions};
        if (line.isVertical()) {
            // The tests read line.directions because barrier.directions is widened below. With
            // origin.x 50, a line at x 100 that lets only negative X through ends up at 149.
            if (line.directions == desktop::barrierNegativeX) {
                --barrier.x1;
                --barrier.x2;
            }
            barrier.directions |= desktop::barrierPositiveY | desktop::barrierNegativeY;
        } else {
            if (line.directions == desktop::barrierNegativeY) {
                --barrier.y1;
                --barrier.y2;
            }
            barrier.directions |= desktop::barrierPositiveX | desktop::barrierNegativeX;
        }
        barriers.push_back(barrier);
    }
    return barriers;
}

} // namespace quillmere::gnome
