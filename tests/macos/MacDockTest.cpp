/*
 * Checks how the macOS Dock reader finds the Dock's position and autohide setting in the
 * preferences. The tests write values into simulated preference domains as another process would,
 * then ask a real MacDock, either through DockUtils or by its current state. A lookup tries the
 * Dock's domain for any host, then for the current host, then the platform's wider application
 * search, and the first value found settles it, whatever its type.
 */
#include "CaseName.h"
#include "MacSimulationFixture.h"
#include "engine/DockUtils.h"

namespace quillmere::testing_support {
namespace {

using macsim::Domain;
using macsim::Host;
using macsim::OtherValue;
using macsim::Simulation;
using macsim::User;
using macsim::Value;

// A domain is an application, a user and a host. The first two here are asked directly; the other
// two are reached through the application search.
const Domain anyHost{"com.apple.dock", User::current, Host::any};
const Domain currentHost{"com.apple.dock", User::current, Host::current};
const Domain anyUser{"com.apple.dock", User::any, Host::any};
const Domain global{macsim::globalDomain, User::current, Host::any};

// One row: the values stored beforehand and the position they must give.
struct LookupCase {
    const char* name;
    std::vector<std::pair<Domain, Value>> stored;
    DockPosition expected;
    friend void PrintTo(const LookupCase& row, std::ostream* out) { *out << row.name; }
};

class MacDockLookupTest : public ::testing::TestWithParam<LookupCase> {
protected:
    SimulationScope scope;
};

// A row may store several values, so the result shows which domain wins and not just that one is
// read.
TEST_P(MacDockLookupTest, ReadsTheOrientationInTheDocksOrder) {
    for (const auto& [domain, value] : GetParam().stored) {
        Simulation::writeFromOtherProcess(domain, "orientation", value);
    }
    macos::MacDock dock;

    EXPECT_EQ(DockUtils::getDockPosition(dock), GetParam().expected);
}

// Two fallbacks must stay apart: no value, or one that is not text, gives bottom, while text that
// matches no position exactly, such as "Left" or " left", gives unrecognized.
INSTANTIATE_TEST_SUITE_P(
    Orientation, MacDockLookupTest,
    ::testing::Values(
        LookupCase{"NothingStored", {}, DockPosition::bottom},
        LookupCase{"AnyHostLeft", {{anyHost, "left"}}, DockPosition::left},
        LookupCase{"CurrentHostOnlyRight", {{currentHost, "right"}}, DockPosition::right},
        // The platform's own search would take the current host's value first.
        LookupCase{"AnyHostWinsOverCurrentHost",
                   {{anyHost, "left"}, {currentHost, "right"}},
                   DockPosition::left},
        LookupCase{"AnyUserFoundByTheAppSearch", {{anyUser, "top"}}, DockPosition::top},
        LookupCase{"GlobalFoundByTheAppSearch", {{global, "right"}}, DockPosition::right},
        LookupCase{"OwnDomainWinsOverTheAppSearch",
                   {{currentHost, "left"}, {anyUser, "right"}},
                   DockPosition::left},
        // A value that is found ends the search even when it is no text.
        LookupCase{"NumberOnAnyHostHidesTextOnCurrentHost",
                   {{anyHost, 1.0}, {currentHost, "left"}},
                   DockPosition::bottom},
        LookupCase{"Boolean", {{anyHost, true}}, DockPosition::bottom},
        LookupCase{"Array", {{anyHost, OtherValue{}}}, DockPosition::bottom},
        LookupCase{"CapitalLetter", {{anyHost, "Left"}}, DockPosition::unrecognized},
        LookupCase{"LeadingSpace", {{anyHost, " left"}}, DockPosition::unrecognized},
        LookupCase{"Bottom", {{currentHost, "bottom"}}, DockPosition::bottom}),
    CaseName());

// One MacDock serves both reads, so a value cached at the first would still say left after the
// second write.
TEST(MacDockTest, SeesWhatTheDockWroteSinceTheLastRead) {
    SimulationScope scope;
    macos::MacDock dock;
    Simulation::writeFromOtherProcess(anyHost, "orientation", "left");
    ASSERT_EQ(DockUtils::getDockPosition(dock), DockPosition::left);

    Simulation::writeFromOtherProcess(anyHost, "orientation", "right");

    EXPECT_EQ(DockUtils::getDockPosition(dock), DockPosition::right);
}

TEST(MacDockTest, IsAlwaysThereAndHidesAsItsAutohideSays) {
    SimulationScope scope;
    macos::MacDock dock;
    // With nothing stored there is still a state: a Dock at the bottom that does not hide.
    EXPECT_EQ(dock.current(), (platform::DockState{"Dock", DockPosition::bottom, false}));

    Simulation::writeFromOtherProcess(currentHost, "autohide", true);
    Simulation::writeFromOtherProcess(anyHost, "orientation", "left");
    EXPECT_EQ(dock.current(), (platform::DockState{"Dock", DockPosition::left, true}));

    // Found first, and no Boolean: the Dock shows.
    Simulation::writeFromOtherProcess(anyHost, "autohide", 1.0);
    // The number 1.0 on any host is met before the true on the current host and is not taken as a
    // Boolean, so the earlier true no longer counts.
    EXPECT_FALSE(dock.current()->hides);
    // No subscription is handed out, so a caller has to cope with null and read the state again
    // itself.
    EXPECT_EQ(dock.subscribe([] {}), nullptr);
}

} // namespace
} // namespace quillmere::testing_support
