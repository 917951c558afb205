#pragma once

#include "PlankDock.h"
#include "X11Fixture.h"

#include <memory>
#include <string>

namespace quillmere::testing {

// Two displays side by side, DUMMY0 the primary, and Plank hidden on DUMMY1's
// bottom edge: its trigger strip is that display's last row, y 1079.
class PlankFixture : public X11Fixture {
protected:
    void SetUp() override {
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        if (!PlankDock::isInstalled()) {
            GTEST_SKIP() << "Plank, dbus-daemon or gsettings is not installed";
        }
        ASSERT_TRUE(
            rig().arrange({{"DUMMY0", 1920, 1080, 0, 0, true}, {"DUMMY1", 1920, 1080, 1920, 0}}));
        // A pointer resting where the dock appears would keep it up from the start.
        rig().moveAbsolute(2880, 500);
        std::string error;
        dock_ = PlankDock::start(rig(), "DUMMY1", 1079, error);
        ASSERT_TRUE(dock_) << error;
    }

    void TearDown() override { dock_.reset(); }

    std::unique_ptr<PlankDock> dock_;
};

} // namespace quillmere::testing
