/*
 * Checks the barriers laid out around trigger zones, first against exact expected lines and then
 * by simulated pointer motion. For each arrangement, the parameterized test computes zones, turns
 * them into barriers, and hands those to a model of the server's clipping. It then moves a pointer
 * from the pixels around each zone and looks at where the model lets it end up. Display and zone
 * rectangles go through the same conversion to whole pixels, so both sides of a comparison use one
 * grid.
 */
#include "platform/linux/BarrierLayout.h"

#include "engine/QuillmereGeometry.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace quillmere::desktop {
namespace {

// Truncates towards zero, which loses nothing for whole-number frames. The result keeps the
// input's order; the arrangement test relies on that to match a pixel rectangle to its zone by
// index.
std::vector<PixelRect> pixels(const std::vector<Rect>& frames) {
    std::vector<PixelRect> result;
    for (const Rect& f : frames) {
        result.push_back({int(f.x), int(f.y), int(f.width), int(f.height)});
    }
    return result;
}

TEST(BarrierLayoutTest, GuardsTheInnerBorderAndTheEndsThatFaceTheArrangement) {
    const std::vector<Rect> frames{{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
    // Pinned to the left display: the right one's bottom zone (1920, 1068, 1920, 12).
    const auto zones = QuillmereGeometry::calculateTriggerZones(frames, 0, DockPosition::bottom);

    // Barrier ends are inclusive pixels: a zone 1920 wide from 1920 ends at 3839, and 12 high from
    // 1068 ends at 1079. The direction in a line is the one it lets through, so barrierNegativeY
    // lets the pointer leave upwards and stops it coming down.
    const auto barriers = layOutBarriers(zones, pixels(frames));

    // Its left end faces the pinned display's bottom rows; its right end and
    // its bottom face nothing.
    EXPECT_EQ(barriers, (std::vector<BarrierLine>{
                            {1920, 1068, 3839, 1068, barrierNegativeY},
                            {1920, 1068, 1920, 1079, barrierNegativeX},
                        }));
}

TEST(BarrierLayoutTest, MergesTheBordersOfZonesInARow) {
    const std::vector<Rect> frames{
        {0, 0, 1920, 1080}, {1920, 0, 1920, 1080}, {3840, 0, 1920, 1080}};
    const auto zones = QuillmereGeometry::calculateTriggerZones(frames, std::set<int>{0, 1, 2},
                                                                DockPosition::bottom);

    // Each zone's inner end faces another zone, and the outermost ends face nothing, so no
    // vertical line is expected. The three top borders join into one from 0 to 3 * 1920 - 1 =
    // 5759.
    EXPECT_EQ(layOutBarriers(zones, pixels(frames)),
              (std::vector<BarrierLine>{{0, 1068, 5759, 1068, barrierNegativeY}}));
}

TEST(BarrierLayoutTest, NoZonesNoBarriers) {
    const std::vector<PixelRect> displays{{0, 0, 1920, 1080}};
    EXPECT_TRUE(layOutBarriers({}, displays).empty());
}

TEST(BarrierLayoutTest, PointsAHitAtThePixelAcrossTheBarrier) {
    // A barrier at coordinate c runs between pixels c - 1 and c. With the zone below the line, the
    // first pixel beyond is row 500 itself; for the vertical line further down, with the zone on
    // its left, it is column 799.
    const BarrierLine top{100, 500, 300, 500, barrierNegativeY};
    EXPECT_EQ(pixelBeyond(top, 150, 499), (PixelPoint{150, 500}));
    EXPECT_EQ(pixelBeyond(top, 400, 499), (PixelPoint{300, 500}))
        << "clamped to the barrier's extent";
    EXPECT_TRUE(pushesInto(top, 0, 3));
    // Only movement across the barrier counts: 5 pixels sideways do not make this a push while the
    // vertical part points away from the zone.
    EXPECT_FALSE(pushesInto(top, 5, -1));

    const BarrierLine rightEnd{800, 20, 800, 31, barrierPositiveX}; // zone on its left
    EXPECT_EQ(pixelBeyond(rightEnd, 800, 25), (PixelPoint{799, 25}));
    EXPECT_TRUE(pushesInto(rightEnd, -4, 0));
    EXPECT_FALSE(pushesInto(rightEnd, 4, 0));
}

// The X server's barrier arithmetic for one motion, as it is written
// (including the way it computes where a slanted motion crosses a barrier).
class ServerModel {
public:
    explicit ServerModel(const std::vector<BarrierLine>& barriers) : barriers_(barriers) {}

    // Takes the nearest blocking barrier, clips the motion on that barrier's axis, and goes on
    // with the other axis from there. Example: against a long top border at 1068, a step from
    // (100, 1067) to (101, 1068) is held to row 1067 but still reaches column 101.
    PixelPoint constrain(PixelPoint from, PixelPoint to) const {
        int x = to.x;
        int y = to.y;
        int cx = from.x;
        int cy = from.y;
        int dir = direction(cx, cy, x, y);
        // A barrier is handled at most once per motion. Each round also removes one axis from dir,
        // so the loop ends after two rounds at the latest.
        std::vector<bool> seen(barriers_.size(), false);
        while (dir != 0) {
            std::optional<std::size_t> nearest;
            double best = std::numeric_limits<double>::max();
            for (std::size_t i = 0; i < barriers_.size(); ++i) {
                double distance = 0;
                if (!seen[i] && blocksDirection(barriers_[i], dir) &&
                    blocks(barriers_[i], cx, cy, x, y, distance) && distance < best) {
                    best = distance;
                    nearest = i;
                }
            }
            if (!nearest) {
                break;
            }
            seen[*nearest] = true;
            const BarrierLine& b = barriers_[*nearest];
            const int passes = allowed(b);
            if (b.isVertical()) {
                // The two sides stop at different pixels because the line runs before its own
                // coordinate: with x1 = 800, a pointer going left stays at 800 and one going right
                // stays at 799.
                if ((dir & barrierNegativeX) & ~passes) {
                    x = b.x1;
                }
                if ((dir & barrierPositiveX) & ~passes) {
                    x = b.x1 - 1;
                }
                // This axis is settled whether or not it was clipped. The next search starts from
                // the new position, so a barrier is measured against the motion that is left.
                dir &= ~(barrierNegativeX | barrierPositiveX);
                cx = x;
            } else {
                if ((dir & barrierNegativeY) & ~passes) {
                    y = b.y1;
                }
                if ((dir & barrierPositiveY) & ~passes) {
                    y = b.y1 - 1;
                }
                dir &= ~(barrierNegativeY | barrierPositiveY);
                cy = y;
            }
        }
        return {x, y};
    }

private:
    // Combines one bit per axis that moves. No movement gives 0, and constrain then returns the
    // target at once.
    static int direction(int x1, int y1, int x2, int y2) {
        const auto when = [](bool moves, BarrierDirection d) { return moves ? int(d) : 0; };
        return when(x2 > x1, barrierPositiveX) | when(x2 < x1, barrierNegativeX) |
               when(y2 > y1, barrierPositiveY) | when(y2 < y1, barrierNegativeY);
    }
    // The server drops the directions along a barrier.
    static int allowed(const BarrierLine& b) {
        return b.directions & (b.isVertical() ? (barrierPositiveX | barrierNegativeX)
                                              : (barrierPositiveY | barrierNegativeY));
    }
    // True as soon as one part of the motion is not let through. A step up and to the right
    // therefore selects a barrierNegativeY line too, since that line does not list the rightward
    // part; constrain then leaves y alone because upward movement passes.
    static bool blocksDirection(const BarrierLine& b, int dir) { return (allowed(b) & dir) != dir; }
    static bool blocks(const BarrierLine& b, int x1, int y1, int x2, int y2, double& distance) {
        const auto t = [](float v, float a, float c) { return (v - a) / (c - a); };
        // Steps from a by k times a - c, not c - a: from 100 to 101 with k = 1 it gives 99. For a
        // straight motion a equals c and the result is simply a.
        const auto f = [](float k, float a, float c) { return k * (a - c) + a; };
        if (b.isVertical()) {
            const float k = t(float(b.x1), float(x1), float(x2));
            // Motion parallel to the line divides by zero in t; the infinity or NaN fails the
            // range test and counts as no crossing. Starting on x1 and going right is already past
            // the line, while starting there and going left is about to cross it, so k == 0 is
            // turned down for the first only.
            if (!(k >= 0 && k <= 1) || (x2 > x1 && k == 0)) {
                return false;
            }
            const float at = f(k, float(y1), float(y2));
            if (!(at >= float(b.y1) && at <= float(b.y2))) {
                return false;
            }
            // Set only when the barrier is hit, and measured from the start of the motion so that
            // constrain can pick the nearest.
            distance = std::hypot(at - y1, b.x1 - x1);
            return true;
        }
        const float k = t(float(b.y1), float(y1), float(y2));
        if (!(k >= 0 && k <= 1) || (y2 > y1 && k == 0)) {
            return false;
        }
        const float at = f(k, float(x1), float(x2));
        if (!(at >= float(b.x1) && at <= float(b.x2))) {
            return false;
        }
        distance = std::hypot(at - x1, b.y1 - y1);
        return true;
    }

    std::vector<BarrierLine> barriers_;
};

struct Arrangement {
    std::string name;
    std::vector<Rect> frames; // the server's root coordinates are never negative
    DockPosition dock;
    std::optional<int> pinned; // nothing: every display blocked

    // GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw
    // bytes of the parameter.
    friend void PrintTo(const Arrangement& a, std::ostream* out) { *out << a.name; }
};

class BarrierLayoutArrangementTest : public ::testing::TestWithParam<Arrangement> {};

// Every pixel near a zone, every short motion: the pointer never ends up in a
// zone it was outside of, moves freely between pixels outside the zones,
// always gets out of a zone, and is never held still in all four directions.
TEST_P(BarrierLayoutArrangementTest, KeepsThePointerOutWithoutTrappingIt) {
    const Arrangement& a = GetParam();
    std::set<int> all;
    for (int i = 0; i < int(a.frames.size()); ++i) {
        all.insert(i);
    }
    const auto zones = a.pinned
                           ? QuillmereGeometry::calculateTriggerZones(a.frames, *a.pinned, a.dock)
                           : QuillmereGeometry::calculateTriggerZones(a.frames, all, a.dock);
    // Without zones the loops below would check nothing and the test would pass.
    ASSERT_FALSE(zones.empty());
    const auto displays = pixels(a.frames);
    const auto barriers = layOutBarriers(zones, displays);
    for (const auto& b : barriers) {
        EXPECT_FALSE(b.x1 == b.x2 && b.y1 == b.y2) << "the server refuses a point";
    }
    const ServerModel server(barriers);
    const auto zonePixels = pixels([&] {
        std::vector<Rect> rects;
        for (const auto& z : zones) {
            rects.push_back(z.rect);
        }
        return rects;
    }());
    const auto onScreen = [&](int x, int y) {
        return std::ranges::any_of(displays, [&](const PixelRect& r) { return r.contains(x, y); });
    };
    // Returns the first zone that holds the pixel, or null outside the zones. The pixel rectangles
    // and the zones share their indices; the pointer stays valid as long as zones is not changed.
    const auto zoneAt = [&](int x, int y) -> const TriggerZone* {
        for (std::size_t i = 0; i < zones.size(); ++i) {
            if (zonePixels[i].contains(x, y)) {
                return &zones[i];
            }
        }
        return nullptr;
    };

    // Start pixels reach this far beyond each side of a zone, so a barrier that runs on past the
    // zone's ends would show up as a pointer held outside.
    const int reach = 20;
    for (const auto& z : zonePixels) {
        for (int y = z.y - reach; y < z.y + z.height + reach; ++y) {
            for (int x = z.x - reach; x < z.x + z.width + reach; ++x) {
                if (!onScreen(x, y)) {
                    continue;
                }
                const TriggerZone* inside = zoneAt(x, y);
                bool canMove = false;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if ((dx == 0 && dy == 0) || !onScreen(x + dx, y + dy)) {
                            continue;
                        }
                        const PixelPoint to = server.constrain({x, y}, {x + dx, y + dy});
                        if (dx == 0 || dy == 0) {
                            // One straight step that changes the position is enough to show that
                            // the pointer is not stuck. Diagonal steps do not count.
                            canMove = canMove || (to.x != x || to.y != y);
                        }
                        // A straight step from outside must not end in a zone, even if it aimed at
                        // one. If it aimed at another pixel outside the zones, it must arrive
                        // there unchanged.
                        if (!inside && (dx == 0 || dy == 0)) {
                            ASSERT_EQ(zoneAt(to.x, to.y), nullptr)
                                << a.name << ": (" << x << "," << y << ") by (" << dx << "," << dy
                                << ")";
                            if (!zoneAt(x + dx, y + dy)) {
                                EXPECT_EQ(to, (PixelPoint{x + dx, y + dy}))
                                    << a.name << ": held outside the zones at (" << x << "," << y
                                    << ") by (" << dx << "," << dy << ")";
                            }
                        }
                    }
                }
                EXPECT_TRUE(canMove) << a.name << ": trapped at (" << x << "," << y << ")";
                if (inside) {
                    // Only the sign of the nudge is used, giving a step of one pixel in the
                    // direction that leads out of the zone. That step must arrive exactly, from
                    // whichever zone pixel it starts.
                    const int ox = inside->nudgeVector.dx > 0   ? 1
                                   : inside->nudgeVector.dx < 0 ? -1
                                                                : 0;
                    const int oy = inside->nudgeVector.dy > 0   ? 1
                                   : inside->nudgeVector.dy < 0 ? -1
                                                                : 0;
                    const PixelPoint to = server.constrain({x, y}, {x + ox, y + oy});
                    EXPECT_EQ(to, (PixelPoint{x + ox, y + oy}))
                        << a.name << ": held in at (" << x << "," << y << ")";
                }
            }
        }
    }
    // Long straight pushes from outside towards each zone.
    for (const auto& z : zones) {
        const int ox = z.nudgeVector.dx > 0 ? 1 : z.nudgeVector.dx < 0 ? -1 : 0;
        const int oy = z.nudgeVector.dy > 0 ? 1 : z.nudgeVector.dy < 0 ? -1 : 0;
        // With a nudge of (0, -1), the starts are 40 neighbouring columns, 30 rows above the
        // zone's middle, and each push goes 200 rows down in a single motion. Starts that are off
        // the screen or in a zone are skipped.
        for (int along = 0; along < 40; ++along) {
            const int x = int(z.rect.midX()) + (ox == 0 ? along : 0) + ox * 30;
            const int y = int(z.rect.midY()) + (oy == 0 ? along : 0) + oy * 30;
            if (!onScreen(x, y) || zoneAt(x, y)) {
                continue;
            }
            const PixelPoint to = server.constrain({x, y}, {x - ox * 200, y - oy * 200});
            EXPECT_EQ(zoneAt(to.x, to.y), nullptr)
                << a.name << ": pushed in from (" << x << "," << y << ")";
        }
    }
}

// An empty last field pins no display, so zones are computed for each of them. In
// touchingAtOneColumn the upper display covers columns 0 to 239 and the lower one begins at 239,
// so they share just that column. The names become part of the test names, so they must be unique
// and contain no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Arrangements, BarrierLayoutArrangementTest,
    ::testing::Values(
        Arrangement{"sideBySidePinnedLeft",
                    {{0, 0, 240, 135}, {240, 0, 240, 135}},
                    DockPosition::bottom,
                    0},
        Arrangement{"sideBySidePinnedRight",
                    {{0, 0, 240, 135}, {240, 0, 240, 135}},
                    DockPosition::bottom,
                    1},
        Arrangement{"smallBelowTheMiddle",
                    {{0, 0, 320, 180}, {80, 180, 160, 90}},
                    DockPosition::bottom,
                    {}},
        Arrangement{
            "bottomsNotAligned", {{0, 0, 240, 135}, {240, 0, 240, 150}}, DockPosition::bottom, {}},
        Arrangement{"bottomsNotAlignedPinned",
                    {{0, 40, 240, 135}, {240, 0, 240, 150}},
                    DockPosition::bottom,
                    1},
        Arrangement{"leftDock", {{200, 0, 240, 135}, {0, 20, 200, 100}}, DockPosition::left, 0},
        Arrangement{"rightDockStaggered",
                    {{0, 0, 240, 135}, {100, 135, 240, 135}},
                    DockPosition::right,
                    {}},
        Arrangement{"threeInARow",
                    {{0, 0, 160, 90}, {160, 0, 160, 90}, {320, 0, 160, 90}},
                    DockPosition::bottom,
                    {}},
        Arrangement{"touchingAtOneColumn",
                    {{0, 0, 240, 135}, {239, 135, 240, 100}},
                    DockPosition::bottom,
                    {}}),
    [](const auto& param) { return param.param.name; });

} // namespace
} // namespace quillmere::desktop
