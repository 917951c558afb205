#pragma once

#include "ShellRig.h"

#include <gtest/gtest.h>
#include <string>

namespace quillmere::testing {

// The headless shell's layout: two 1920x1080 monitors side by side, docks at
// the bottom. A line at y = 1067 keeps the pointer out of rows 1068..1079.
inline constexpr int bottomLine = 1067;
inline constexpr int bottomRow = 1079;
inline constexpr int secondMonitorX = 1920;
// A line's directions that stop only a pointer moving down.
inline constexpr unsigned blocksDown =
    desktop::barrierNegativeY | desktop::barrierPositiveX | desktop::barrierNegativeX;

// Names each case of a parameterised suite by the name field of its row.
struct CaseName {
    template <typename Row> std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        return row.param.name;
    }
};

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("GNOME_SHELL_TEST_LOG")) {
            GTEST_SKIP() << "not inside with-headless-shell";
        }
        ASSERT_TRUE(ShellDriver::available()) << "the test driver does not answer";
        ShellDriver::leaveOverview();
        ShellDriver::key(altKeysym, false);
        ShellDriver::moveTo(960, 540);
        spinFor(0.05);
    }

    // The pointer's row after a push straight down from above the line.
    static double pushDownAt(double x, double dy = 100) {
        ShellDriver::moveTo(x, bottomLine - 40);
        spinFor(0.03);
        ShellDriver::moveBy(0, dy);
        spinFor(0.06);
        return ShellDriver::pointer().y;
    }

    // Both docks hidden, as after a new arrangement they settle in their own time.
    static bool docksHide() {
        ShellDriver::leaveOverview();
        return spinUntil(
            [] {
                const auto states = ShellDriver::dockStates();
                return states.size() == 2 && states.at(0) == 0 && states.at(1) == 0;
            },
            15);
    }

    // Whether a push at x gets to the bottom row within a second.
    static bool pushReachesEdge(double x) {
        return spinUntil([x] { return pushDownAt(x) == bottomRow; }, 1);
    }
};

} // namespace quillmere::testing
