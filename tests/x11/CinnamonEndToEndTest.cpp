#include <gtest/gtest.h>
// gtest first: the X11 headers' macros (None, Bool) clash with its names.
#include "PanelSessionFixture.h"

#include <string>

namespace quillmere::testing {
namespace {

// A real Cinnamon, its one panel auto-hiding at the top of DUMMY1 (its own
// settings say so), the guard pinned to DUMMY0. Cinnamon draws its panels
// inside the compositor, with no window of their own: only its settings tell
// where the zone goes, along DUMMY1's top edge, y 0 to 11.
class CinnamonEndToEndTest : public PanelSessionFixture {
protected:
    void SetUp() override {
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        startSession("cinnamon", {"/usr/bin/cinnamon", "/usr/bin/dbus-daemon", "/usr/bin/gsettings"});
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(set("org.cinnamon", "panels-enabled", "['1:1:top']"));
        ASSERT_TRUE(set("org.cinnamon", "panels-autohide", "['1:true']"));
        panel_ = rig().server().spawn({"sh", "-c",
                                       "LIBGL_ALWAYS_SOFTWARE=1 exec cinnamon --replace >\"$0\" 2>&1",
                                       (directory_ / "cinnamon.log").string()});
        ASSERT_TRUE(waitFor([&] { return ownsName("org.Cinnamon"); }, 60))
            << "Cinnamon did not start; see " << directory_;
        // Cinnamon sets the outputs to a mode of its own when it starts.
        rig().runFor(2);
        ASSERT_TRUE(arrange());
        guardDummy0();
    }

    bool ownsName(const std::string& name) {
        return rig().server().run({"sh", "-c",
                                   "gdbus call --session --dest org.freedesktop.DBus "
                                   "--object-path /org/freedesktop/DBus --method "
                                   "org.freedesktop.DBus.NameHasOwner \"$0\" | grep -q true",
                                   name}) == 0;
    }
};

TEST_F(CinnamonEndToEndTest, APushAtThePanelsEdgeStopsAndMovingOrQuittingItIsFollowed) {
    EXPECT_TRUE(waitFor([&] { return push(2500, 300, 0, -400).y >= 12; }))
        << "the push reached y " << rig().pointer().y;
    for (int x = 1950; x < 3840; x += 380) {
        EXPECT_GE(push(x, 200, 0, -300).y, 12) << "at x " << x;
    }
    // DUMMY0, where the guard is pinned, is left alone.
    EXPECT_EQ(push(500, 300, 0, -400).y, 0);

    // As Cinnamon's panel settings write it: the panel on DUMMY1's bottom.
    ASSERT_TRUE(set("org.cinnamon", "panels-enabled", "['1:1:bottom']"));
    EXPECT_TRUE(waitFor([&] { return push(2500, 700, 0, 400).y <= 1067; }))
        << "the push at the bottom reached y " << rig().pointer().y;
    EXPECT_TRUE(waitFor([&] { return push(2500, 300, 0, -400).y == 0; }))
        << "the top is still guarded";

    stop(panel_);
    EXPECT_TRUE(waitFor([&] {
        const auto dock = rig().session().dock().current();
        return !dock || dock->name != "Cinnamon panel";
    })) << "a Cinnamon that quit still counts";
}

} // namespace
} // namespace quillmere::testing
