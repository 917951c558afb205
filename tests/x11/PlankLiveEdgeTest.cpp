#include <gtest/gtest.h>
// gtest first: the X11 headers' macros (None, Bool) clash with its names.
#include "PlankFixture.h"
#include "engine/DockMouseGuard.h"
#include "platform/fake/FakeServices.h"
#include "platform/linux/LinuxDock.h"

#include <chrono>
#include <cstdlib>
#include <gio/gio.h>
#include <string>
#include <vector>

namespace quillmere::testing {
namespace {

// The real guard with the real dock reader, on the settings and the session
// bus of a real Plank: moving Plank moves the zones while the guard runs.
class PlankLiveEdgeTest : public PlankFixture {
protected:
    void SetUp() override {
        PlankFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // This process reads what Plank reads: its bus and its settings.
        for (const std::string& variable : dock_->environment()) {
            if (const std::size_t equals = variable.find('='); equals != std::string::npos) {
                setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
            }
        }
        unsetenv("GSETTINGS_SCHEMA_DIR");
        docks_ = std::make_unique<desktop::LinuxDock>();
        platform_ = std::make_unique<platform::Platform>(platform::Platform{
            rig().queue(), rig().session().taps(), rig().session().displays(), *docks_,
            rig().session().trust(), opener_, settings_, languages_, loginItem_});
        guard_ = DockMouseGuard::create(*platform_);
    }

    void TearDown() override {
        guard_.reset();
        platform_.reset();
        docks_.reset();
        PlankFixture::TearDown();
    }

    // Runs the server's events and the settings' notices until the zones are
    // others than before; bounded only so that a missed change fails.
    bool waitForOtherZones(const std::vector<TriggerZone>& before) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (guard_->cachedTriggerZones() == before &&
               std::chrono::steady_clock::now() < deadline) {
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            rig().runFor(0.01);
        }
        return guard_->cachedTriggerZones() != before;
    }

    bool movePlank(const char* position) {
        auto command = dock_->environment();
        command.insert(command.end(),
                       {"gsettings", "set",
                        "net.launchpad.plank.dock.settings:/net/launchpad/plank/docks/dock1/",
                        "position", position});
        return rig().server().run(command) == 0;
    }

    std::unique_ptr<desktop::LinuxDock> docks_;
    fake::FakeOpener opener_;
    fake::FakeSettingsStore settings_;
    fake::FakeLanguageSource languages_;
    fake::FakeLoginItem loginItem_;
    std::unique_ptr<platform::Platform> platform_;
    std::shared_ptr<DockMouseGuard> guard_;
};

TEST_F(PlankLiveEdgeTest, MovingPlankMovesTheZonesWhileTheGuardRuns) {
    ASSERT_TRUE(docks_->current());
    EXPECT_EQ(docks_->current()->name, "Plank");
    for (const auto& display : DockMouseGuard::displays(*platform_)) {
        if (display.name == "DUMMY0") {
            guard_->start(display.id, QuillmereModifier::option, false);
        }
    }
    rig().settle();
    ASSERT_TRUE(guard_->isRunning());
    const std::vector<TriggerZone> bottom{{{1920, 1068, 1920, 12}, {0, -12}}};
    ASSERT_EQ(guard_->cachedTriggerZones(), bottom);

    ASSERT_TRUE(movePlank("right"));
    ASSERT_TRUE(waitForOtherZones(bottom));
    const std::vector<TriggerZone> right{{{3828, 0, 12, 1080}, {-12, 0}}};
    EXPECT_EQ(guard_->cachedTriggerZones(), right);
    EXPECT_TRUE(guard_->isRunning());

    // The barriers moved with them: a push at the right edge stops outside the zone.
    rig().moveAbsolute(3700, 540);
    ASSERT_TRUE(rig().xdotool({"mousemove_relative", "--", "300", "0"}));
    rig().settle();
    EXPECT_LT(rig().pointer().x, 3828);

    // A Linux dock at the top is guarded there too.
    ASSERT_TRUE(movePlank("top"));
    ASSERT_TRUE(waitForOtherZones(right));
    EXPECT_EQ(guard_->cachedTriggerZones(),
              (std::vector<TriggerZone>{{{1920, 0, 1920, 12}, {0, 12}}}));
    EXPECT_TRUE(guard_->isRunning());
    rig().moveAbsolute(2800, 200);
    ASSERT_TRUE(rig().xdotool({"mousemove_relative", "--", "0", "-300"}));
    rig().settle();
    EXPECT_GE(rig().pointer().y, 12);
}

} // namespace
} // namespace quillmere::testing
