#pragma once

#include "X11TestRig.h"

#include <gtest/gtest.h>

namespace quillmere::testing {

// Each test gets a server of its own; without Xorg installed the test is
// skipped, but a server that is installed and does not start is a failure.
class X11Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XorgServer::isInstalled()) {
            GTEST_SKIP() << "Xorg with the dummy video driver is not installed";
        }
        std::string error;
        rig_ = X11TestRig::start(error);
        ASSERT_TRUE(rig_) << error;
    }

    X11TestRig& rig() { return *rig_; }

    std::unique_ptr<X11TestRig> rig_;
};

} // namespace quillmere::testing
