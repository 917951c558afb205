/*
 * Checks how trigger zones become shield windows and when those are created, shown, hidden, raised
 * and destroyed. Each ZoneShields test hands the shields a FakeTapRequests and compares its log,
 * so both the requests and their order are pinned down. The log is cleared between steps to leave
 * just the requests of the step under test. Ids in the expected logs count up from 100 in each
 * test.
 */
#include "platform/x11/ZoneShields.h"

#include "FakeTapRequests.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillmere::testing {
namespace {

using desktop::PixelRect;
using x11::ZoneShields;
using Log = std::vector<std::string>;

// Two strips 12 pixels high, side by side: the first ends at x 3840, where the second begins.
const std::vector<desktop::PixelRect> twoZones = {{1920, 1068, 1920, 12}, {3840, 1068, 1920, 12}};

TEST(ZoneShields, ZonesAreCoveredInRootPixels) {
    // The offset {100, 50} is added to each zone. The second zone's numbers fit rounded edges:
    // left -0.4 to 0, right 11.8 to 12, top 10.6 to 11 and bottom 110.2 to 110, hence 12x99 at
    // 100,61.
    const TriggerZone zones[] = {
        {{1920, 1068, 1920, 12}, {0, -12}},
        {{-0.4, 10.6, 12.2, 99.6}, {12, 0}},
        {{5, 5, 0.3, 10}, {12, 0}}}; // under a pixel wide: nothing to cover
    EXPECT_EQ(x11::zoneRectsInRoot(zones, {100, 50}),
              (std::vector<desktop::PixelRect>{{2020, 1118, 1920, 12}, {100, 61, 12, 99}}));
}

TEST(ZoneShields, OneShieldStandsOverEachZone) {
    FakeTapRequests requests;
    ZoneShields shields(requests);
    shields.cover(twoZones);
    EXPECT_EQ(requests.log, (Log{"create 100 1920,1068 1920x12", "show 100",
                                 "create 101 3840,1068 1920x12", "show 101"}));
    EXPECT_TRUE(shields.standing());
    EXPECT_TRUE(shields.owns(101));
    EXPECT_FALSE(shields.owns(102));

    requests.log.clear();
    shields.cover(twoZones);
    EXPECT_TRUE(requests.log.empty()) << "the same zones are covered already";

    // A changed list replaces all shields, even the one whose zone stays, and the new shield gets
    // a fresh id.
    shields.cover(std::vector<desktop::PixelRect>{twoZones[1]});
    EXPECT_EQ(requests.log,
              (Log{"destroy 100", "destroy 101", "create 102 3840,1068 1920x12", "show 102"}));
}

TEST(ZoneShields, LiftedShieldsStayDownUntilLoweredAgain) {
    FakeTapRequests requests;
    ZoneShields shields(requests);
    shields.cover(twoZones);
    requests.log.clear();

    // The second call must add nothing to the log: each shield is hidden once.
    shields.setLifted(true);
    shields.setLifted(true);
    EXPECT_EQ(requests.log, (Log{"hide 100", "hide 101"}));
    EXPECT_FALSE(shields.standing());

    requests.log.clear();
    shields.cover(std::vector<desktop::PixelRect>{twoZones[0]});
    EXPECT_EQ(requests.log, (Log{"destroy 100", "destroy 101", "create 102 1920,1068 1920x12"}))
        << "new zones while lifted are not shown";

    requests.log.clear();
    shields.setLifted(false);
    EXPECT_EQ(requests.log, Log{"show 102"});
}

TEST(ZoneShields, RemovingForgetsTheLift) {
    FakeTapRequests requests;
    ZoneShields shields(requests);
    shields.cover(twoZones);
    shields.setLifted(true);
    // Without the reset in remove(), the next cover() would create 102 but leave it hidden, as in
    // the test above.
    shields.remove();
    requests.log.clear();
    shields.cover(std::vector<desktop::PixelRect>{twoZones[0]});
    EXPECT_EQ(requests.log, (Log{"create 102 1920,1068 1920x12", "show 102"}));
}

TEST(ZoneShields, GoneWithTheirOwner) {
    FakeTapRequests requests;
    {
        // The inner scope ends the shields before the log is read, while requests lives on.
        ZoneShields shields(requests);
        shields.cover(twoZones);
        requests.log.clear();
    }
    EXPECT_EQ(requests.log, (Log{"destroy 100", "destroy 101"}));
}

TEST(ZoneShields, RaisedOnlyWhenAnotherWindowMayHaveGoneOverThem) {
    FakeTapRequests requests;
    ZoneShields shields(requests);
    shields.cover(twoZones);
    // One argument stands for a window just mapped. With two, the second is the window the first
    // now sits directly above.
    EXPECT_TRUE(shields.coveredBy(7)) << "a window mapped goes on top";
    EXPECT_FALSE(shields.coveredBy(100)) << "our own";
    EXPECT_TRUE(shields.coveredBy(7, 101)) << "stacked right above a shield";
    EXPECT_FALSE(shields.coveredBy(7, 8)) << "restacked elsewhere below";
    EXPECT_FALSE(shields.coveredBy(100, 101)) << "our own raise";

    requests.log.clear();
    shields.raise();
    EXPECT_EQ(requests.log, (Log{"raise 100", "raise 101"}));

    // Lifted shields are hidden, so nothing can cover them and there is nothing to raise.
    shields.setLifted(true);
    EXPECT_FALSE(shields.coveredBy(7));
    requests.log.clear();
    shields.raise();
    EXPECT_TRUE(requests.log.empty()) << "lifted shields are not in the way";
}

} // namespace
} // namespace quillmere::testing
