#include "GuardedShellSession.h"
#include "ShellFixture.h"

namespace quillmere::testing {
namespace {

// With the layout in logical pixels, a monitor at scale 2 is half as large in
// the shell's coordinates, and the zones must follow.
class ScaleTest : public ShellFixture {};

TEST_F(ScaleTest, ZonesOnAMonitorAtScaleTwoStayAtItsEdge) {
    ASSERT_TRUE(applyMonitors({{QStringLiteral("Meta-0"), 0, 0, 1, true},
                               {QStringLiteral("Meta-1"), secondMonitorX, 0, 2, false}}));
    GuardedShellSession guarded;
    ASSERT_TRUE(guarded.session);
    ASSERT_TRUE(spinUntil([&] {
        const auto screens = guarded.session->displays().screens();
        return screens.size() == 2 && screens[1].frame.width == 960;
    })) << "the second monitor is 960 logical pixels wide";
    EXPECT_EQ(guarded.session->displays().screens()[1].frame.height, 540);

    ASSERT_TRUE(spinUntil([&] { return guarded.session->trust().isProcessTrusted(); }));
    guarded.guard->start(guarded.displayId(0), QuillmereModifier::option, false);
    ASSERT_TRUE(spinUntil([&] { return guarded.session->tapFactory().layoutAccepted(); }));
    ASSERT_TRUE(docksHide()) << "the docks do not hide";
    ShellDriver::moveTo(secondMonitorX + 480, 300);
    spinFor(0.03);
    for (int i = 0; i < 3; ++i) {
        ShellDriver::moveBy(0, 200);
        spinFor(0.04);
    }
    EXPECT_EQ(ShellDriver::pointer().y, 527) << "stopped above the zone's rows 528..539";
    spinFor(0.6);
    EXPECT_EQ(ShellDriver::dockStates()[1], 0);

    // The first monitor is the pinned one: its edge is open. Up first, so
    // that the way there crosses no line.
    ShellDriver::moveTo(960, 300);
    spinFor(0.03);
    ShellDriver::moveTo(960, 900);
    spinFor(0.03);
    ShellDriver::moveBy(0, 300);
    spinFor(0.05);
    EXPECT_EQ(ShellDriver::pointer().y, bottomRow);
}

} // namespace
} // namespace quillmere::testing
