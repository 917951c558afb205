/*
 * Checks the two operations on stretches of a screen edge: merge joins and sorts them, and
 * subtract leaves what the removed ones do not cover. Both work with a tolerance of half a point,
 * and the cases sit on either side of it. Each row is plain data, run by one parameterised test
 * per operation.
 */
#include "engine/EdgeInterval.h"

#include "CaseName.h"

#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace quillmere {

// GoogleTest finds this through the namespace of EdgeInterval, so it has to stay outside the
// unnamed namespace below. Failed comparisons then show the bounds as numbers.
void PrintTo(const EdgeInterval& iv, std::ostream* os) {
    *os << "(" << iv.start << ", " << iv.end << ")";
}

namespace {

using Intervals = std::vector<EdgeInterval>;

struct MergeCase {
    const char* name;
    friend void PrintTo(const MergeCase& row, std::ostream* os) { *os << row.name; }
    Intervals input;
    Intervals expected;
};

class EdgeIntervalMerge : public testing::TestWithParam<MergeCase> {};

TEST_P(EdgeIntervalMerge, JoinsAndSorts) {
    EXPECT_EQ(EdgeInterval::merge(GetParam().input), GetParam().expected);
}

// A gap of 10.5 - 10 = 0.5 is closed, one of 0.6 stays. The tolerance applies to gaps alone: a
// stretch just 0.2 long is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeIntervalMerge,
    testing::Values(MergeCase{"Empty", {}, {}}, MergeCase{"One", {{3, 7}}, {{3, 7}}},
                    MergeCase{"GapOfExactlyHalfCloses", {{0, 10}, {10.5, 20}}, {{0, 20}}},
                    MergeCase{"GapAboveHalfStays", {{0, 10}, {10.6, 20}}, {{0, 10}, {10.6, 20}}},
                    MergeCase{"ContainedIsAbsorbed", {{0, 30}, {5, 10}}, {{0, 30}}},
                    MergeCase{"UnsortedComesOutSorted",
                              {{50, 60}, {0, 10}, {20, 30}},
                              {{0, 10}, {20, 30}, {50, 60}}},
                    MergeCase{"OverlapsChain", {{0, 10}, {8, 15}, {14, 20}}, {{0, 20}}},
                    MergeCase{"ShortStretchesAreKept", {{0, 0.2}}, {{0, 0.2}}},
                    MergeCase{"NotANumberIsDropped",
                              {{std::numeric_limits<double>::quiet_NaN(), 5}, {1, 2}},
                              {{1, 2}}}),
    testing_support::CaseName{});

struct SubtractCase {
    const char* name;
    friend void PrintTo(const SubtractCase& row, std::ostream* os) { *os << row.name; }
    EdgeInterval base;
    Intervals removing;
    Intervals expected;
};

class EdgeIntervalSubtract : public testing::TestWithParam<SubtractCase> {};

TEST_P(EdgeIntervalSubtract, LeavesTheUncoveredPieces) {
    EXPECT_EQ(EdgeInterval::subtract(GetParam().base, GetParam().removing), GetParam().expected);
}

// Here short leftovers do go: removing up to 99.5 leaves 0.5, which is dropped, while removing up
// to 99.4 leaves 0.6, which stays. Removals may be unsorted or reach beyond the base, and an empty
// or reversed base gives no pieces.
INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeIntervalSubtract,
    testing::Values(
        SubtractCase{"Nothing", {0, 100}, {}, {{0, 100}}},
        SubtractCase{"Everything", {0, 100}, {{0, 100}}, {}},
        SubtractCase{"InsideAndBeyond", {0, 100}, {{10, 20}, {150, 160}}, {{0, 10}, {20, 100}}},
        SubtractCase{"LeftoverOfExactlyHalfIsDropped", {0, 100}, {{0, 99.5}}, {}},
        SubtractCase{"LeadingPieceOfExactlyHalfIsDropped", {0, 100}, {{0.5, 100}}, {}},
        SubtractCase{"LeftoverJustAboveHalfStays", {0, 100}, {{0, 99.4}}, {{99.4, 100}}},
        SubtractCase{"StartingBeforeBase", {0, 100}, {{-50, 5}}, {{5, 100}}},
        SubtractCase{
            "UnsortedRemovals", {0, 100}, {{60, 70}, {20, 30}}, {{0, 20}, {30, 60}, {70, 100}}},
        SubtractCase{"HalfPointGapBetweenRemovalsIsClosed", {0, 100}, {{0, 40}, {40.5, 100}}, {}},
        SubtractCase{"EmptyBase", {50, 50}, {}, {}},
        SubtractCase{"ReversedBase", {60, 50}, {{0, 10}}, {}}),
    testing_support::CaseName{});

} // namespace
} // namespace quillmere
