#pragma once

#include "platform/Geometry.h"

#include <span>
#include <vector>

namespace quillmere::desktop {

// A rectangle of whole pixels, half-open like Rect.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool contains(int px, int py) const {
        return x <= px && px < x + width && y <= py && py < y + height;
    }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Where a and b overlap; an empty rectangle at the origin where they do not.
PixelRect intersection(const PixelRect& a, const PixelRect& b);

// The directions a barrier lets the pointer through, numbered alike by
// XFixes and by Mutter.
enum BarrierDirection : unsigned {
    barrierPositiveX = 1 << 0,
    barrierPositiveY = 1 << 1,
    barrierNegativeX = 1 << 2,
    barrierNegativeY = 1 << 3,
};

// One pointer barrier. As laid out here, the X server's reading: a vertical
// barrier at x = x1 runs between pixel columns x1 - 1 and x1 and holds every
// row from y1 to y2 inclusive, a horizontal one likewise between rows y1 - 1
// and y1, and it lets through one direction, out of its zone. A compositor
// may read its lines otherwise (see platform/gnome/ShellBarrierLayout.h).
struct BarrierLine {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    unsigned directions = 0; // the BarrierDirections it lets through

    bool isVertical() const { return x1 == x2; }
    friend bool operator==(const BarrierLine&, const BarrierLine&) = default;
};

// Barriers that keep the pointer out of the zones: along every side of a zone
// where the pixel beyond lies on a display and outside every zone. Motion out
// of a zone passes, motion into one stops. Collinear neighbours are merged.
// Zones and displays are in the same space; zones are rounded to pixels.
std::vector<BarrierLine> layOutBarriers(std::span<const TriggerZone> zones,
                                        std::span<const PixelRect> displays);

// The pixel just beyond a barrier on its zone's side, nearest to where the
// pointer stands (px, py): where a push across it would have landed.
struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};
PixelPoint pixelBeyond(const BarrierLine& barrier, int px, int py);

// Whether a movement by (dx, dy) pushes across the barrier into its zone.
bool pushesInto(const BarrierLine& barrier, int dx, int dy);

} // namespace quillmere::desktop
