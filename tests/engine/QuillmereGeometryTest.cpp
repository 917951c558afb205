/*
 * Pins the 12-deep strips that calculateTriggerZones lays along the parts of dock edges no
 * neighbouring display covers. Tables check exact results for a locked index, a blocked set, and
 * edges given per display; further tables and cases check exposedIntervals, which decides the
 * uncovered parts. Seeded random arrangements then compare the two functions piece by piece,
 * compare top zones with mirrored bottom zones, and feed in non-finite frames. Results are
 * compared as ordered lists, so the order of zones is part of what is tested.
 */
#include "engine/QuillmereGeometry.h"

#include "CaseName.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <random>

namespace quillmere {

// gtest looks this up by argument type, and that lookup does not follow using-directives, so it
// stands in the enclosing namespace rather than in the unnamed one below.
void PrintTo(const TriggerZone& z, std::ostream* os) {
    *os << "rect(" << z.rect.x << ", " << z.rect.y << ", " << z.rect.width << ", " << z.rect.height
        << ") nudge(" << z.nudgeVector.dx << ", " << z.nudgeVector.dy << ")";
}

namespace {

using QuillmereGeometry::calculateTriggerZones;
using QuillmereGeometry::exposedIntervals;
using Zones = std::vector<TriggerZone>;

// The y axis grows downwards, since a frame's bottom is y plus height, so a nudge up is negative.
// Each nudge points from the dock edge into the display and is as long as the zone is deep.
constexpr Vector up{0, -12};
constexpr Vector rightwards{12, 0};

struct ZonesCase {
    const char* name;
    friend void PrintTo(const ZonesCase& row, std::ostream* os) { *os << row.name; }
    std::vector<Rect> frames;
    DockPosition dock;
    // Either a locked index or a blocked set.
    std::optional<int> locked;
    // Read only when locked is empty; rows with a lock leave it as {}.
    std::set<int> blocked;
    Zones expected;
};

class WorkedExamples : public testing::TestWithParam<ZonesCase> {};

TEST_P(WorkedExamples, GiveTheExpectedZones) {
    const ZonesCase& c = GetParam();
    // The choice rests on whether the optional holds a value, not on the value itself, so a lock
    // on 0 or on -1 still takes the locked overload.
    const Zones zones = c.locked ? calculateTriggerZones(c.frames, *c.locked, c.dock)
                                 : calculateTriggerZones(c.frames, c.blocked, c.dock);
    EXPECT_EQ(zones, c.expected);
}

const Rect hd{0, 0, 1920, 1080};
// The two share the line x = 1920 but have different bottoms, 1080 and 1440, so neither bottom
// edge covers the other.
const std::vector<Rect> sideBySide{hd, {1920, 0, 2560, 1440}};
// The first display's bottom and the second's top are both at y = 1080, which leaves the first no
// exposed bottom.
const std::vector<Rect> stacked{hd, {0, 1080, 1920, 1080}};

// Locking index 0 puts zones on the other displays: the second's bottom is 1440, so its strip
// starts at 1440 - 12 = 1428. In the small-below row, the lower display spans 640 to 1920 and
// leaves 0 to 640 and 1920 to 2560 of the upper edge. The right strip starts at 1920 + 2560 - 12 =
// 4468. A lock outside the list gives no zones at all, while blocked indices outside it are merely
// skipped.
INSTANTIATE_TEST_SUITE_P(
    Arrangements, WorkedExamples,
    testing::Values(
        ZonesCase{"SideBySidePinnedToA",
                  sideBySide,
                  DockPosition::bottom,
                  0,
                  {},
                  {{{1920, 1428, 2560, 12}, up}}},
        ZonesCase{"SideBySidePinnedToB",
                  sideBySide,
                  DockPosition::bottom,
                  1,
                  {},
                  {{{0, 1068, 1920, 12}, up}}},
        ZonesCase{"StackedPinnedToLowerB", stacked, DockPosition::bottom, 1, {}, {}},
        ZonesCase{"StackedPinnedToUpperA",
                  stacked,
                  DockPosition::bottom,
                  0,
                  {},
                  {{{0, 2148, 1920, 12}, up}}},
        ZonesCase{
            "SmallBelowTheMiddleAllBlocked",
            {{0, 0, 2560, 1440}, {640, 1440, 1280, 720}},
            DockPosition::bottom,
            std::nullopt,
            {0, 1},
            {{{0, 1428, 640, 12}, up}, {{1920, 1428, 640, 12}, up}, {{640, 2148, 1280, 12}, up}}},
        ZonesCase{"OnePointApartCountsAsTouching",
                  {hd, {1921, 0, 1920, 1080}},
                  DockPosition::right,
                  1,
                  {},
                  {}},
        ZonesCase{"LeftDockOnDisplayLeftOfPrimary",
                  {hd, {-1440, 0, 1440, 900}},
                  DockPosition::left,
                  0,
                  {},
                  {{{-1440, 0, 12, 900}, rightwards}}},
        ZonesCase{"RightDockOnDisplayRightOfPrimary",
                  sideBySide,
                  DockPosition::right,
                  0,
                  {},
                  {{{4468, 0, 12, 1440}, {-12, 0}}}},
        ZonesCase{"TopDockLocked", sideBySide, DockPosition::top, 0, {}, {}},
        ZonesCase{"TopDockBlocked", sideBySide, DockPosition::top, std::nullopt, {0, 1}, {}},
        ZonesCase{"UnrecognizedDockLocked", sideBySide, DockPosition::unrecognized, 0, {}, {}},
        ZonesCase{"UnrecognizedDockBlocked",
                  sideBySide,
                  DockPosition::unrecognized,
                  std::nullopt,
                  {0, 1},
                  {}},
        ZonesCase{"SingleDisplayLocked", {hd}, DockPosition::bottom, 0, {}, {}},
        ZonesCase{"SingleDisplayBlocked",
                  {hd},
                  DockPosition::bottom,
                  std::nullopt,
                  {0},
                  {{{0, 1068, 1920, 12}, up}}},
        ZonesCase{"NoDisplays", {}, DockPosition::bottom, std::nullopt, {0}, {}},
        ZonesCase{"LockedIndexMinusOne", sideBySide, DockPosition::bottom, -1, {}, {}},
        ZonesCase{"LockedIndexPastTheEnd", sideBySide, DockPosition::bottom, 2, {}, {}},
        ZonesCase{"BlockedIndicesOutsideAreIgnored",
                  sideBySide,
                  DockPosition::bottom,
                  std::nullopt,
                  {-1, 1, 7},
                  {{{1920, 1428, 2560, 12}, up}}},
        ZonesCase{"EmptyBlockedSet", sideBySide, DockPosition::bottom, std::nullopt, {}, {}},
        ZonesCase{"IdenticalFramesNeverCoverEachOther",
                  {hd, hd},
                  DockPosition::bottom,
                  std::nullopt,
                  {0, 1},
                  {{{0, 1068, 1920, 12}, up}, {{0, 1068, 1920, 12}, up}}},
        ZonesCase{"OrderIsDisplayThenEdge",
                  {{0, 0, 3000, 1000}, {1000, 1000, 500, 500}, {-500, -1000, 500, 1000}},
                  DockPosition::bottom,
                  std::nullopt,
                  {2, 0, 1},
                  {{{0, 988, 1000, 12}, up},
                   {{1500, 988, 1500, 12}, up},
                   {{1000, 1488, 500, 12}, up},
                   {{-500, -12, 500, 12}, up}}}),
    testing_support::CaseName{});

// The same rows with that edge given to each display on its own.
TEST_P(WorkedExamples, GiveTheSameZonesWithTheEdgeGivenPerDisplay) {
    const ZonesCase& c = GetParam();
    // The form with one dock for the desktop gives a top dock no zones, so those rows expect an
    // empty list, which the per-display form would not return.
    if (c.dock == DockPosition::top) {
        GTEST_SKIP() << "a whole desktop's dock at the top gets none; a display's own top does";
    }
    // One single-edge list for each frame; with no frames the outer list is empty too.
    const std::vector<std::vector<DockPosition>> edges(c.frames.size(), {c.dock});
    // Turns a lock into the equivalent blocked set. For -1 or 2 with two displays the set must not
    // name either of them, because the rows expect no zones; blocking both would give two.
    const std::set<int> blocked =
        c.locked ? QuillmereGeometry::everyDisplayBut(c.frames.size(), *c.locked) : c.blocked;
    EXPECT_EQ(calculateTriggerZones(c.frames, blocked, edges), c.expected);
}

// These serve the top and right edges and, like the two above, point into the display.
constexpr Vector down{0, 12};
constexpr Vector leftwards{-12, 0};

struct EdgesCase {
    const char* name;
    friend void PrintTo(const EdgesCase& row, std::ostream* os) { *os << row.name; }
    std::vector<Rect> frames;
    // Entry i belongs to frame i. The outer list may be shorter than frames, and an inner list may
    // be empty or hold several edges; displays without an entry get no zones.
    std::vector<std::vector<DockPosition>> edges;
    std::set<int> blocked;
    Zones expected;
};

class EdgePerDisplay : public testing::TestWithParam<EdgesCase> {};

TEST_P(EdgePerDisplay, LaysEachDisplaysZonesAlongItsOwnEdges) {
    const EdgesCase& c = GetParam();
    EXPECT_EQ(calculateTriggerZones(c.frames, c.blocked, c.edges), c.expected);
}

using E = DockPosition;

// In the partly covered row, the upper display spans x from 960 to 2880 and ends at y = 0. It
// therefore hides 960 to 1920 of the lower one's top and leaves 0 to 960, while its own bottom
// stays exposed from 1920 to 2880, giving a strip at 0 - 12 = -12. An unrecognized edge is skipped
// without losing the left edge listed after it.
INSTANTIATE_TEST_SUITE_P(
    Arrangements, EdgePerDisplay,
    testing::Values(EdgesCase{"LeftOfOneTopOfTheOther",
                              sideBySide,
                              {{E::left}, {E::top}},
                              {0, 1},
                              {{{0, 0, 12, 1080}, rightwards}, {{1920, 0, 2560, 12}, down}}},
                    EdgesCase{"TopOfThePinnedOneIsLeftAlone",
                              sideBySide,
                              {{E::top}, {E::top}},
                              {1},
                              {{{1920, 0, 2560, 12}, down}}},
                    EdgesCase{"TopUnderADisplayAboveIsInside",
                              stacked,
                              {{E::top}, {E::top}},
                              {0, 1},
                              {{{0, 0, 1920, 12}, down}}},
                    EdgesCase{"TopPartlyUnderADisplayAbove",
                              {hd, {960, -1080, 1920, 1080}},
                              {{E::top}, {E::bottom}},
                              {0, 1},
                              {{{0, 0, 960, 12}, down}, {{1920, -12, 960, 12}, up}}},
                    EdgesCase{"RightOfTheLeftDisplayMeetsTheOtherAndGetsNone",
                              sideBySide,
                              {{E::right}, {E::right}},
                              {0, 1},
                              {{{4468, 0, 12, 1440}, leftwards}}},
                    EdgesCase{"TwoPanelsThatHideOnOneDisplay",
                              sideBySide,
                              {{E::left, E::bottom}, {}},
                              {0, 1},
                              {{{0, 0, 12, 1080}, rightwards}, {{0, 1068, 1920, 12}, up}}},
                    EdgesCase{"ADisplayWithoutEdgesGetsNone",
                              sideBySide,
                              {{}, {E::bottom}},
                              {0, 1},
                              {{{1920, 1428, 2560, 12}, up}}},
                    EdgesCase{"ADisplayPastTheEdgesGetsNone",
                              sideBySide,
                              {{E::bottom}},
                              {0, 1},
                              {{{0, 1068, 1920, 12}, up}}},
                    EdgesCase{"AnUnrecognizedEdgeGetsNone",
                              sideBySide,
                              {{E::unrecognized, E::left}, {}},
                              {0, 1},
                              {{{0, 0, 12, 1080}, rightwards}}}),
    testing_support::CaseName{});

// A display's top is its bottom seen upside down: mirrored arrangements give
// mirrored zones.
TEST(EdgePerDisplay, TopZonesMirrorBottomZones) {
    std::mt19937_64 random(20270104);
    // Whole multiples of 40 are exact in a double and stay exact when negated, so the mirrored
    // results can be compared with plain equality. Edges either coincide or lie at least 40 apart,
    // far from the contact tolerance.
    const auto coarse = [&](double lo, double hi) {
        return std::round(std::uniform_real_distribution<double>(lo, hi)(random) / 40) * 40;
    };
    // Negating the far edge gives the new near edge: a frame from 0 to 1080 becomes one from -1080
    // to 0. A bottom strip from 1068 to 1080 lands at -1080, exactly on the mirrored display's
    // top.
    const auto mirrored = [](const Rect& r) { return Rect{r.x, -r.maxY(), r.width, r.height}; };
    for (int round = 0; round < 2000; ++round) {
        const std::size_t count = 1 + random() % 5;
        std::vector<Rect> frames;
        std::vector<Rect> upsideDown;
        for (std::size_t i = 0; i < count; ++i) {
            // Braced initialisers are evaluated left to right, so the draws fill x, y, width and
            // height in that order. The smallest size is 40, so no frame is empty.
            frames.push_back(
                {coarse(-4000, 4000), coarse(-3000, 3000), coarse(40, 3000), coarse(40, 2000)});
            upsideDown.push_back(mirrored(frames.back()));
        }
        // With every display blocked, each exposed piece of an edge must yield a zone.
        std::set<int> every;
        for (std::size_t i = 0; i < count; ++i) {
            every.insert(static_cast<int>(i));
        }
        const Zones bottom =
            calculateTriggerZones(frames, every, std::vector<std::vector<E>>(count, {E::bottom}));
        Zones expected;
        // Mirroring leaves x and the display order alone, so the zones keep their sequence and
        // only y and the nudge change.
        for (const TriggerZone& z : bottom) {
            expected.push_back({mirrored(z.rect), down});
        }
        // ASSERT ends the test at the first mismatch instead of repeating it for the remaining
        // rounds.
        ASSERT_EQ(
            calculateTriggerZones(upsideDown, every, std::vector<std::vector<E>>(count, {E::top})),
            expected);
    }
}

struct CoverCase {
    const char* name;
    friend void PrintTo(const CoverCase& row, std::ostream* os) { *os << row.name; }
    Rect neighbour;
    std::vector<EdgeInterval> expected;
};

class NeighbourContact : public testing::TestWithParam<CoverCase> {};

// A's bottom edge at 1080 against one neighbour below it.
TEST_P(NeighbourContact, DecidesWhatIsExposed) {
    // The display itself is in the list too and must not count as its own neighbour.
    const std::vector<Rect> frames{hd, GetParam().neighbour};
    EXPECT_EQ(exposedIntervals(hd, DockPosition::bottom, frames), GetParam().expected);
}

// Along y, a gap or an overlap of 2 still counts as contact, but a gap of 2.5 does not. Along x, a
// shared stretch of 0.5 is ignored (1919.5 to 1920), while one of 0.6 splits the edge. A neighbour
// from -500 to 500 is cut to the display's own range, so the exposed part starts at 500.
INSTANTIATE_TEST_SUITE_P(
    Neighbours, NeighbourContact,
    testing::Values(
        CoverCase{"TwoPointsAwayStillCovers", {0, 1082, 1920, 1080}, {}},
        CoverCase{"TwoAndAHalfAwayDoesNot", {0, 1082.5, 1920, 1080}, {{0, 1920}}},
        CoverCase{"OverlappingByTwoCovers", {0, 1078, 1920, 1080}, {}},
        CoverCase{"HalfPointOverlapDoesNotSplit", {1919.5, 1080, 1000, 1000}, {{0, 1920}}},
        CoverCase{"ShortOverlapSplits", {1000, 1080, 0.6, 1000}, {{0, 1000}, {1000.6, 1920}}},
        CoverCase{"ClippedToTheRange", {-500, 1080, 1000, 1000}, {{500, 1920}}}),
    testing_support::CaseName{});

// The frame being measured is passed separately and need not be in the list. The neighbour covers
// 0 to 960, leaving 960 to 1920.
TEST(ExposedIntervals, AFrameMissingFromTheArrangementStillComparesAgainstIt) {
    const std::vector<Rect> others{{0, 1080, 960, 100}};
    EXPECT_EQ(exposedIntervals(hd, DockPosition::bottom, others),
              (std::vector<EdgeInterval>{{960, 1920}}));
}

// Invariants on arbitrary arrangements: every zone lies against its own
// display's Dock edge, within that display's extent along it, is 12 deep and
// longer than 0.5, and the list runs in display then edge order.
class RandomArrangements : public testing::TestWithParam<DockPosition> {};

TEST_P(RandomArrangements, KeepTheZoneInvariants) {
    const DockPosition dock = GetParam();
    // Adding the edge to the seed gives each parameter its own sequence, repeated from run to run.
    std::mt19937_64 random(20240611 + static_cast<int>(dock));
    const auto pick = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    // Coordinates on a coarse grid so that edges meet exactly, nearly and not at all.
    const auto coarse = [&](double lo, double hi) {
        // The jitter of up to 3 either way puts two coordinates on the same grid line as much as 6
        // apart, so pairs fall on both sides of the contact tolerance.
        return std::round(pick(lo, hi) / 40) * 40 + pick(-3, 3);
    };
    for (int round = 0; round < 3000; ++round) {
        const int count = 1 + static_cast<int>(random() % 7);
        std::vector<Rect> frames;
        for (int i = 0; i < count; ++i) {
            if (i > 0 && random() % 5 == 0) {
                // Pushing an element of the same vector is well defined even if the storage grows.
                // Both copies must then yield their own zones when blocked.
                frames.push_back(frames[random() % frames.size()]); // a mirror
                continue;
            }
            // Scaled coordinates reach about 7e15, below 2^53, where neighbouring doubles are at
            // most 1 apart, so subtracting 12 still moves an edge.
            const double scale = random() % 10 == 0 ? 1e12 : 1;
            // The size ranges begin below zero and are clamped, so some frames have no width or
            // height.
            frames.push_back({coarse(-4000, 4000) * scale, coarse(-3000, 3000) * scale,
                              std::max(0.0, coarse(-100, 3000)) * scale,
                              std::max(0.0, coarse(-100, 2000)) * scale});
        }
        std::set<int> blocked;
        // The loop runs one past each end, so -1 and count can be in the set and must produce
        // nothing.
        for (int i = -1; i <= count; ++i) {
            if (random() % 2 == 0) {
                blocked.insert(i);
            }
        }
        const Zones zones = calculateTriggerZones(frames, blocked, dock);

        // Walks the zones in step with the intervals of the blocked displays; this is how the
        // display order is checked.
        std::size_t next = 0;
        for (int i = 0; i < count; ++i) {
            const Rect& f = frames[static_cast<std::size_t>(i)];
            const bool vertical = dock != DockPosition::bottom;
            // Starts afresh for each display, because only intervals on the same edge have to
            // ascend without overlapping.
            double previousEnd = -std::numeric_limits<double>::infinity();
            for (const EdgeInterval& iv : exposedIntervals(f, dock, frames)) {
                // An unblocked display must have no zones, so its intervals are passed over
                // without advancing next. A zone made for it by mistake would upset the
                // comparisons after it or the final count.
                if (!blocked.contains(i)) {
                    continue;
                }
                // Must stop the test here, since the next line would otherwise read past the end
                // when a zone is missing.
                ASSERT_LT(next, zones.size());
                const TriggerZone& z = zones[next++];
                const double along = vertical ? z.rect.y : z.rect.x;
                const double length = vertical ? z.rect.height : z.rect.width;
                const double depth = vertical ? z.rect.width : z.rect.height;
                EXPECT_EQ(depth, 12);
                EXPECT_GT(length, 0.5);
                EXPECT_EQ(along, iv.start);
                EXPECT_GE(along, previousEnd);
                EXPECT_GE(along, vertical ? f.minY() : f.minX());
                EXPECT_LE(iv.end, vertical ? f.maxY() : f.maxX());
                previousEnd = iv.end;
                switch (dock) {
                case DockPosition::left:
                    EXPECT_EQ(z.rect.x, f.minX());
                    EXPECT_EQ(z.nudgeVector, rightwards);
                    break;
                case DockPosition::right:
                    EXPECT_EQ(z.rect.x, f.maxX() - 12);
                    EXPECT_EQ(z.nudgeVector, (Vector{-12, 0}));
                    break;
                // Stands for the bottom, the only other edge this suite is instantiated with.
                default:
                    EXPECT_EQ(z.rect.y, f.maxY() - 12);
                    EXPECT_EQ(z.nudgeVector, up);
                    break;
                }
            }
        }
        // Catches surplus zones left after the last expected interval.
        EXPECT_EQ(next, zones.size());
        // The EXPECT checks carry on after a failure, so one bad arrangement reports everything
        // wrong with it, and the test then stops before the next round.
        if (testing::Test::HasFailure()) {
            return;
        }
    }
}

// Top is left out because the single-dock form gives it no zones, which leaves nothing to match
// against the intervals.
INSTANTIATE_TEST_SUITE_P(DockEdges, RandomArrangements,
                         testing::Values(DockPosition::bottom, DockPosition::left,
                                         DockPosition::right));

bool isFinite(const TriggerZone& z) {
    for (const double v :
         {z.rect.x, z.rect.y, z.rect.width, z.rect.height, z.nudgeVector.dx, z.nudgeVector.dy}) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

TEST(NonFiniteFrames, EndWithOnlyFiniteZones) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double huge = std::numeric_limits<double>::max();
    // Finite values can still overflow together: a y of huge plus a height of huge makes the far
    // edge infinite. At 1e300, subtracting 12 changes nothing.
    const double values[] = {0, 1080, -1920, 0.25, 1e300, -1e300, huge, -huge, nan, inf, -inf};
    std::mt19937 random(7);
    for (int round = 0; round < 5000; ++round) {
        std::vector<Rect> frames{hd};
        const int extra = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < extra; ++i) {
            const auto v = [&] { return values[random() % std::size(values)]; };
            // Sizes lose their sign but may still be infinite or NaN, as fabs keeps both.
            frames.push_back({v(), v(), std::fabs(v()), std::fabs(v())});
        }
        for (const DockPosition dock :
             {DockPosition::bottom, DockPosition::left, DockPosition::right}) {
            std::set<int> every;
            for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
                every.insert(i);
            }
            // Only finiteness is checked, not where the zones lie. The calls must also return,
            // which matters if NaN comparisons steer a loop or a sort.
            for (const TriggerZone& z : calculateTriggerZones(frames, every, dock)) {
                ASSERT_TRUE(isFinite(z)) << testing::PrintToString(z);
            }
        }
    }
}

TEST(NonFiniteFrames, NeitherGetZonesNorCoverOthers) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // The second frame starts right at the first one's bottom and would cover it if its width were
    // a number. As it is not, the first keeps its full 1920 strip, and neither broken frame gets a
    // zone although all three are blocked.
    const std::vector<Rect> frames{hd, {0, 1080, nan, 1080}, {nan, 0, 100, 100}};
    EXPECT_EQ(calculateTriggerZones(frames, std::set<int>{0, 1, 2}, DockPosition::bottom),
              (Zones{{{0, 1068, 1920, 12}, up}}));
}

} // namespace
} // namespace quillmere
