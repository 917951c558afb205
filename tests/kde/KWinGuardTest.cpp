// The KWin plugin's geometry and request checks, without KWin.

#include "MotionGuard.h"
#include "ZoneLayout.h"
#include "kwin-contract/KWinContract.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillmere::kwin {
namespace {

// Two outputs side by side, the second lower and shorter:
//   0,0 1280x800 and 1280,100 1024x600.
const std::vector<OutputFrame> twoOutputs{{0, 0, 1280, 800}, {1280, 100, 1024, 600}};

// The request is a flat list of five numbers per zone: x, y, width, height and side, where 1 is
// top, 2 bottom, 3 left and 4 right.
struct RequestCase {
    std::string name;
    std::vector<std::int32_t> request;
    ZoneRefusal refusal;
};

class ReadZonesTest : public testing::TestWithParam<RequestCase> {};

TEST_P(ReadZonesTest, RefusesWhatCouldShutThePointerInOrIsMalformed) {
    const RequestCase& c = GetParam();
    // Starts with a zone that is in none of the requests, so that a reader which cleared or partly
    // filled the list before refusing would be caught.
    std::vector<Zone> zones{{1, 2, 3, 4, Side::top}};
    const std::vector<Zone> before = zones;
    EXPECT_EQ(readZones(c.request, twoOutputs, zones), c.refusal);
    if (c.refusal != ZoneRefusal::none) {
        EXPECT_EQ(zones, before) << "a refused request changes nothing";
    } else {
        // An accepted request replaces the old zone and does not add to it: 15 numbers leave
        // exactly 3 zones, and an empty request leaves none.
        EXPECT_EQ(zones.size(), c.request.size() / 5);
    }
}

// Repeats one valid zone, so that only the length differs between the two limit rows. The row at
// the limit also shows that duplicates are accepted.
std::vector<std::int32_t> repeated(std::size_t zones) {
    std::vector<std::int32_t> request;
    for (std::size_t i = 0; i < zones; ++i) {
        request.insert(request.end(), {0, 788, 1280, 12, 2});
    }
    return request;
}

// Most rows move one number away from a valid zone. The right side of the first output is free
// only above y 100, where the second begins: a zone of height 100 from y 0 just fits, and 101 does
// not. Depth stops at 32, so 768 + 32 passes while 767 + 33 is refused, though both end at 800.
// The overflow row has x + width beyond 32 bits and must come out as off the edge, not wrap around
// to a place that fits.
INSTANTIATE_TEST_SUITE_P(
    Requests, ReadZonesTest,
    testing::Values(
        RequestCase{"empty_lets_go", {}, ZoneRefusal::none},
        RequestCase{"bottom_of_first", {0, 788, 1280, 12, 2}, ZoneRefusal::none},
        RequestCase{"bottom_of_second", {1280, 688, 1024, 12, 2}, ZoneRefusal::none},
        RequestCase{"top_left_and_right",
                    {0, 0, 1280, 12, 1, 0, 0, 12, 800, 3, 2292, 100, 12, 600, 4},
                    ZoneRefusal::none},
        // The first output's right side is continued by the second from y 100 to 700.
        RequestCase{
            "right_of_first_beside_second", {1268, 200, 12, 100, 4}, ZoneRefusal::notOuterEdge},
        RequestCase{"right_of_first_above_second", {1268, 0, 12, 100, 4}, ZoneRefusal::none},
        RequestCase{
            "right_of_first_reaching_second", {1268, 0, 12, 101, 4}, ZoneRefusal::notOuterEdge},
        RequestCase{"left_of_second", {1280, 100, 12, 600, 3}, ZoneRefusal::notOuterEdge},
        RequestCase{"not_against_its_side", {0, 700, 1280, 12, 2}, ZoneRefusal::notOuterEdge},
        RequestCase{"against_another_side", {0, 788, 1280, 12, 1}, ZoneRefusal::notOuterEdge},
        RequestCase{"across_two_outputs", {0, 688, 2304, 12, 2}, ZoneRefusal::notOuterEdge},
        RequestCase{"outside_the_layout", {0, 800, 1280, 12, 2}, ZoneRefusal::notOuterEdge},
        RequestCase{"deeper_than_allowed", {0, 767, 1280, 33, 2}, ZoneRefusal::notOuterEdge},
        RequestCase{"as_deep_as_allowed", {0, 768, 1280, 32, 2}, ZoneRefusal::none},
        RequestCase{"empty_zone", {0, 800, 1280, 0, 2}, ZoneRefusal::malformed},
        RequestCase{"negative_size", {1280, 800, -1280, -12, 2}, ZoneRefusal::malformed},
        RequestCase{"unknown_side", {0, 788, 1280, 12, 5}, ZoneRefusal::malformed},
        RequestCase{"no_side", {0, 788, 1280, 12, 0}, ZoneRefusal::malformed},
        RequestCase{"not_whole_records", {0, 788, 1280, 12}, ZoneRefusal::malformed},
        RequestCase{
            "overflowing_sum", {2147483647, 788, 2147483647, 12, 2}, ZoneRefusal::notOuterEdge},
        RequestCase{"one_bad_among_good",
                    {0, 788, 1280, 12, 2, 0, 700, 1280, 12, 2},
                    ZoneRefusal::notOuterEdge},
        RequestCase{"at_the_limit", repeated(contract::maxZones), ZoneRefusal::none},
        RequestCase{"over_the_limit", repeated(contract::maxZones + 1), ZoneRefusal::tooLong}),
    [](const testing::TestParamInfo<RequestCase>& row) { return row.param.name; });

TEST(ReadZonesTest, TooLongIsRefusedByLengthEvenWhenItsRecordsAreBroken) {
    // One number over the limit, with a broken last record and negative sizes, so the request
    // would also count as malformed. The expected answer pins the length check as the first one.
    std::vector<std::int32_t> request(contract::maxZones * 5 + 1, -1);
    std::vector<Zone> zones;
    EXPECT_EQ(readZones(request, twoOutputs, zones), ZoneRefusal::tooLong);
}

// Both zones end at the bottom, y 24, so only the depth differs. A depth of 12 takes half of the
// output and is refused; 11 leaves 13 rows free and is accepted.
TEST(ReadZonesTest, AZoneNeedsRoomInsideItsOutput) {
    const std::vector<OutputFrame> thin{{0, 0, 1280, 24}};
    std::vector<Zone> zones;
    EXPECT_EQ(readZones(std::vector<std::int32_t>{0, 12, 1280, 12, 2}, thin, zones),
              ZoneRefusal::notOuterEdge);
    EXPECT_EQ(readZones(std::vector<std::int32_t>{0, 13, 1280, 11, 2}, thin, zones),
              ZoneRefusal::none);
}

// The zone covers y 0 to 100 on the first output's right side, just above the second output.
// Moving the second up to y 0 puts it beside the zone, so that stretch is no longer an outer edge.
// With no outputs at all, nothing fits either.
TEST(ZonesFitTest, ZonesNoLongerAlongAnOuterEdgeDoNotFit) {
    std::vector<Zone> zones;
    ASSERT_EQ(readZones(std::vector<std::int32_t>{1268, 0, 12, 100, 4}, twoOutputs, zones),
              ZoneRefusal::none);
    EXPECT_TRUE(zonesFit(zones, twoOutputs));
    const std::vector<OutputFrame> moved{{0, 0, 1280, 800}, {1280, 0, 1024, 600}};
    EXPECT_FALSE(zonesFit(zones, moved));
    EXPECT_FALSE(zonesFit(zones, std::vector<OutputFrame>{}));
}

// The output is an index into twoOutputs, or -1 where no frame holds the point.
struct PointCase {
    std::string name;
    double x, y;
    int output;
};

class OutputAtTest : public testing::TestWithParam<PointCase> {};

// A frame holds its left and top edges but not its right and bottom ones: x 1279.5 is still in the
// first output and 1280 is in the second, so no point belongs to both.
TEST_P(OutputAtTest, ThePointersOutputIsTheOneWhoseFrameHoldsIt) {
    EXPECT_EQ(outputAt(twoOutputs, GetParam().x, GetParam().y), GetParam().output);
}

// The second output covers y 100 to 700, so 699.9 is inside and 700 is not. The points above and
// below it lie within the layout's overall bounds and yet on no output.
INSTANTIATE_TEST_SUITE_P(Points, OutputAtTest,
                         testing::Values(PointCase{"first_corner", 0, 0, 0},
                                         PointCase{"first_middle", 640, 400, 0},
                                         PointCase{"first_last_column", 1279.5, 400, 0},
                                         PointCase{"second_first_column", 1280, 400, 1},
                                         PointCase{"second_last_row", 2000, 699.9, 1},
                                         PointCase{"beside_the_second", 1500, 50, -1},
                                         PointCase{"below_the_second", 1500, 700, -1},
                                         PointCase{"left_of_the_layout", -0.5, 400, -1}),
                         [](const testing::TestParamInfo<PointCase>& row) {
                             return row.param.name;
                         });

// A bottom zone on the first output and a left one meeting it at the corner.
MotionGuard guardWith(const std::vector<std::int32_t>& request) {
    std::vector<Zone> zones;
    // An EXPECT because the function returns a value, and GoogleTest's ASSERT macros work only in
    // functions that return void.
    EXPECT_EQ(readZones(request, twoOutputs, zones), ZoneRefusal::none);
    MotionGuard guard;
    // No unlock key is passed, so tests that use this helper see guarding without one.
    guard.setZones(zones);
    return guard;
}

// The target point is read only when hold is true; the other rows leave it at 0, 0.
struct MotionCase {
    std::string name;
    double x, y;
    bool hold;
    double toX, toY;
};

class MotionTest : public testing::TestWithParam<MotionCase> {};

TEST_P(MotionTest, AMotionIntoAZoneGoesToTheNearestPointOutsideEveryZone) {
    const MotionCase& c = GetParam();
    // Four zones: the bottom, left and top of the first output, then the bottom of the second. The
    // first three overlap in the corners, which the corner rows rely on.
    MotionGuard guard = guardWith(
        {0, 788, 1280, 12, 2, 0, 0, 12, 800, 3, 0, 0, 1280, 12, 1, 1280, 688, 1024, 12, 2});
    const Verdict v = guard.motion(c.x, c.y, 0);
    EXPECT_EQ(v.hold, c.hold);
    // Each row has a fresh guard, so a held motion is always the first of its push and is reported
    // as well.
    EXPECT_EQ(v.report, c.hold);
    if (c.hold) {
        EXPECT_DOUBLE_EQ(v.x, c.toX);
        EXPECT_DOUBLE_EQ(v.y, c.toY);
        // Feeds the target back in. If it were still inside a zone, the warp's own motion would be
        // held and cause another warp.
        EXPECT_EQ(guard.motion(v.x, v.y, 0).hold, false) << "the warp lands outside";
    }
}

// The bottom zone starts at y 788, so the target is row 787, while the left zone covers x 0 to 12
// and its target is column 12. In the corner at 2, 799 both apply, giving 12, 787. Only the
// coordinate that has to change does: 600, 799.5 goes to 600, 787. A point at y 800 is past the
// zone's end and is left alone.
INSTANTIATE_TEST_SUITE_P(
    Motions, MotionTest,
    testing::Values(MotionCase{"middle_of_the_screen", 600, 400, false, 0, 0},
                    MotionCase{"just_above_the_bottom_zone", 600, 787.9, false, 0, 0},
                    MotionCase{"bottom_zone_border", 600, 788, true, 600, 787},
                    MotionCase{"bottom_row", 600, 799.5, true, 600, 787},
                    MotionCase{"left_zone", 3, 400, true, 12, 400},
                    MotionCase{"top_zone", 600, 0, true, 600, 12},
                    MotionCase{"bottom_left_corner", 2, 799, true, 12, 787},
                    MotionCase{"top_left_corner", 0, 0, true, 12, 12},
                    MotionCase{"second_output_bottom", 1500, 699, true, 1500, 687},
                    MotionCase{"second_output_middle", 1500, 400, false, 0, 0},
                    MotionCase{"beyond_the_layout", 600, 800, false, 0, 0}),
    [](const testing::TestParamInfo<MotionCase>& row) { return row.param.name; });

// A push carries a number that stays the same while the pointer keeps coming back, so a listener
// hears of it once however many motions are held.
TEST(MotionGuardTest, APushIsReportedOnceWhileThePointerKeepsPushing) {
    MotionGuard guard = guardWith({0, 788, 1280, 12, 2});
    const Verdict first = guard.motion(600, 795, 0);
    ASSERT_TRUE(first.hold);
    EXPECT_TRUE(first.report);
    // The warp's own motion, then more pushes from there, and a slide along.
    EXPECT_FALSE(guard.motion(600, 787, 0).report);
    // Ten rounds of going into the zone and back to row 787, where the warp puts the pointer.
    // Resting on that row must not end the push, or each round would be reported anew.
    for (double x = 600; x < 700; x += 10) {
        const Verdict again = guard.motion(x, 790, 0);
        EXPECT_TRUE(again.hold);
        EXPECT_FALSE(again.report);
        EXPECT_EQ(again.push, first.push);
        guard.motion(x, 787, 0);
    }
    // Away from the zone: the next arrival is a new push.
    EXPECT_FALSE(guard.motion(650, 700, 0).hold);
    // The motion to y 700 was far enough from the zone to end the push, so this arrival gets
    // another number and a report.
    const Verdict next = guard.motion(650, 799, 0);
    EXPECT_TRUE(next.report);
    EXPECT_NE(next.push, first.push);
}

// Release works on the number of the current push only, and a push belongs to one state of the
// modifiers.
TEST(MotionGuardTest, AReleasedPushPassesUntilItEndsAndAModifierChangeBeginsANewOne) {
    MotionGuard guard = guardWith({0, 788, 1280, 12, 2});
    constexpr std::uint32_t alt = 0x08000000;
    const Verdict plain = guard.motion(600, 795, 0);
    // Mid-push the unlock key goes down: a new push, reported at once.
    const Verdict withKey = guard.motion(600, 796, alt);
    // Still inside the same zone, but with other modifiers held. That alone ends the first push,
    // which is why its number is refused below while the new one is accepted.
    EXPECT_TRUE(withKey.report);
    EXPECT_NE(withKey.push, plain.push);
    EXPECT_FALSE(guard.release(plain.push)) << "an older push";
    EXPECT_TRUE(guard.release(withKey.push));
    // After the release, motions with the same modifiers pass without being held or reported
    // again.
    EXPECT_FALSE(guard.motion(600, 799, alt).hold);
    EXPECT_FALSE(guard.motion(600, 799, alt).report);
    // The key goes up while still in the zone: held again.
    const Verdict keyUp = guard.motion(600, 799, 0);
    // Dropping the key changes the modifiers once more, so the earlier release no longer covers
    // this motion.
    EXPECT_TRUE(keyUp.hold);
    EXPECT_TRUE(keyUp.report);
    // Ended pushes cannot be released.
    guard.motion(600, 400, 0);
    // The motion to y 400 left the zone and ended the push, so a release that arrives late has no
    // effect on a later one.
    EXPECT_FALSE(guard.release(keyUp.push));
}

// Unlike a release, which has to come from outside with the push's number, the key given to
// setZones lets the motion through within the same call.
TEST(MotionGuardTest, TheUnlockKeyLetsAPushThroughAtOnceAndItStillIsReported) {
    std::vector<Zone> zones;
    ASSERT_EQ(readZones(std::vector<std::int32_t>{0, 788, 1280, 12, 2}, twoOutputs, zones),
              ZoneRefusal::none);
    constexpr std::uint32_t alt = 0x08000000, shift = 0x02000000;
    MotionGuard guard;
    guard.setZones(zones, alt);
    // Shift is not the unlock key, so the motion is held as usual.
    EXPECT_TRUE(guard.motion(600, 795, shift).hold);
    // Pressed mid-push: the very next motion passes, and is reported.
    const Verdict pressed = guard.motion(600, 796, shift | alt);
    // The two flags part here: hold is false, so the pointer passes, while report is true, so the
    // listener still learns of the push. Shift is down as well, which shows that the key counts
    // when held along with others.
    EXPECT_FALSE(pressed.hold);
    EXPECT_TRUE(pressed.report);
    EXPECT_FALSE(guard.motion(600, 799, shift | alt).hold);
    // Let go while still in the zone: held again.
    EXPECT_TRUE(guard.motion(600, 799, shift).hold);
}

// Clearing drops the zones and the push together: the old number can no longer be released, and
// the very point that was held before now passes.
TEST(MotionGuardTest, NewZonesEndThePushAndNoZonesHoldNothing) {
    MotionGuard guard = guardWith({0, 788, 1280, 12, 2});
    const Verdict v = guard.motion(600, 795, 0);
    guard.clear();
    EXPECT_FALSE(guard.release(v.push));
    EXPECT_FALSE(guard.motion(600, 795, 0).hold);
    EXPECT_TRUE(guard.zones().empty());
}

} // namespace
} // namespace quillmere::kwin
