/*
 * Turns trigger zones into barrier lines along their edges, and tells from a barrier's direction
 * which motion presses into the zone and which pixel lies there. layOutBarriers rounds the zones
 * to pixels, walks the four sides of each and keeps the stretches that can be reached from a
 * display, then sorts the lines and joins those that touch. pixelBeyond and pushesInto rely on its
 * convention that a line's direction points out of the zone.
 */
#include "BarrierLayout.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace quillmere::desktop {
namespace {

// Rounds the edges rather than the size, so two zones sharing an edge at 10.5 both place it at 11,
// with no gap or overlap.
PixelRect toPixels(const Rect& rect) {
    const int x0 = static_cast<int>(std::lround(rect.minX()));
    const int y0 = static_cast<int>(std::lround(rect.minY()));
    const int x1 = static_cast<int>(std::lround(rect.maxX()));
    const int y1 = static_cast<int>(std::lround(rect.maxY()));
    return {x0, y0, x1 - x0, y1 - y0};
}

// One side of a zone: the line a barrier would stand on, the pixels along it
// and where the pixel beyond each of them lies.
struct Side {
    bool vertical;
    int line;
    int from;
    int to; // exclusive
    // Added to line, gives the pixel just outside: -1 at the top and left, where line is the
    // zone's first row or column, and 0 at the bottom and right, where it is already one past the
    // last.
    int outsideOffset;
    unsigned directions;
};

// Keeps only views of the zones and displays, so both must outlive it and stay unchanged
// meanwhile.
class Layout {
public:
    Layout(std::span<const PixelRect> zones, std::span<const PixelRect> displays)
        : zones_(zones), displays_(displays) {}

    void addBarriersAlong(const Side& side, std::vector<BarrierLine>& out) const {
        int runStart = side.from;
        // Goes one step past the end, where nothing is open, so a run reaching the end is closed
        // like the others. If pixel 2 of a side from 0 to 4 is blocked, the runs are 0 to 1 and 3
        // alone, which barrier widens to 2 to 3.
        for (int at = side.from; at <= side.to; ++at) {
            const bool open = at < side.to && isOpen(side, at);
            if (!open) {
                if (at > runStart) {
                    out.push_back(barrier(side, runStart, at - 1));
                }
                runStart = at + 1;
            }
        }
    }

private:
    // A pixel off the displays is no place to enter from, and one in another zone lies behind that
    // zone's own barriers, so neither needs a line.
    bool isOpen(const Side& side, int at) const {
        const int x = side.vertical ? side.line + side.outsideOffset : at;
        const int y = side.vertical ? at : side.line + side.outsideOffset;
        const auto holds = [x, y](const PixelRect& r) { return r.contains(x, y); };
        return std::ranges::any_of(displays_, holds) && std::ranges::none_of(zones_, holds);
    }

    // The server takes a barrier whose ends coincide for a point and refuses
    // it, so a one-pixel run covers a second pixel of its own zone.
    static BarrierLine barrier(const Side& side, int first, int last) {
        if (first == last) {
            if (last + 1 < side.to) {
                ++last;
            } else {
                --first;
            }
        }
        if (side.vertical) {
            return {side.line, first, side.line, last, side.directions};
        }
        return {first, side.line, last, side.line, side.directions};
    }

    std::span<const PixelRect> zones_;
    std::span<const PixelRect> displays_;
};

// Brings lines of the same position and direction together, ordered by their start. The joining
// loop needs this, as it compares each line only with the last one kept.
auto mergeKey(const BarrierLine& b) {
    return b.isVertical() ? std::tuple(1, b.x1, b.directions, b.y1, b.y2)
                          : std::tuple(0, b.y1, b.directions, b.x1, b.x2);
}

} // namespace

PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width);
    const int y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that merely touch give a default PixelRect instead of one with a zero or negative
    // size.
    return x1 > x0 && y1 > y0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
}

std::vector<BarrierLine> layOutBarriers(std::span<const TriggerZone> zones,
                                        std::span<const PixelRect> displays) {
    std::vector<PixelRect> pixelZones;
    for (const auto& zone : zones) {
        const PixelRect r = toPixels(zone.rect);
        // Rounding can flatten a thin zone, such as one from 0.1 to 0.4, to nothing; it then gets
        // no barriers and blocks no other zone's.
        if (r.width > 0 && r.height > 0) {
            pixelZones.push_back(r);
        }
    }
    // Built only once pixelZones is complete: isOpen has to see every zone, and a growing vector
    // would invalidate the view.
    const Layout layout(pixelZones, displays);
    std::vector<BarrierLine> barriers;
    for (const auto& z : pixelZones) {
        const int right = z.x + z.width;
        const int bottom = z.y + z.height;
        layout.addBarriersAlong({false, z.y, z.x, right, -1, barrierNegativeY}, barriers);
        layout.addBarriersAlong({false, bottom, z.x, right, 0, barrierPositiveY}, barriers);
        layout.addBarriersAlong({true, z.x, z.y, bottom, -1, barrierNegativeX}, barriers);
        layout.addBarriersAlong({true, right, z.y, bottom, 0, barrierPositiveX}, barriers);
    }

    std::ranges::sort(barriers, {}, mergeKey);
    std::vector<BarrierLine> merged;
    for (const auto& b : barriers) {
        if (!merged.empty()) {
            BarrierLine& last = merged.back();
            const bool sameLine = last.isVertical() == b.isVertical() &&
                                  last.directions == b.directions &&
                                  (b.isVertical() ? last.x1 == b.x1 : last.y1 == b.y1);
            // Ends are inclusive, hence the + 1: 0 to 4 and 5 to 9 join into 0 to 9. The max below
            // keeps the longer end when one line lies within the other.
            if (sameLine && b.isVertical() && b.y1 <= last.y2 + 1) {
                last.y2 = std::max(last.y2, b.y2);
                continue;
            }
            if (sameLine && !b.isVertical() && b.x1 <= last.x2 + 1) {
                last.x2 = std::max(last.x2, b.x2);
                continue;
            }
        }
        merged.push_back(b);
    }
    return merged;
}

// Beyond means on the zone's side of the line. For a zone with rows 100 to 104, the top line at
// 100 gives row 100, and the bottom line at 105 needs the - 1 to give 104. The other coordinate is
// clamped to the barrier's ends.
PixelPoint pixelBeyond(const BarrierLine& barrier, int px, int py) {
    if (barrier.isVertical()) {
        const int x = barrier.directions == barrierNegativeX ? barrier.x1 : barrier.x1 - 1;
        return {x, std::clamp(py, barrier.y1, barrier.y2)};
    }
    const int y = barrier.directions == barrierNegativeY ? barrier.y1 : barrier.y1 - 1;
    return {std::clamp(px, barrier.x1, barrier.x2), y};
}

// The direction points out of the zone, so motion the opposite way presses in. Motion purely along
// the barrier is no push, and a mask of several directions matches no case.
bool pushesInto(const BarrierLine& barrier, int dx, int dy) {
    switch (barrier.directions) {
    case barrierNegativeY:
        return dy > 0;
    case barrierPositiveY:
        return dy < 0;
    case barrierNegativeX:
        return dx > 0;
    case barrierPositiveX:
        return dx < 0;
    default:
        return false;
    }
}

} // namespace quillmere::desktop
