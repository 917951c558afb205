#include "GuardedShellSession.h"
#include "ShellFixture.h"

#include <QProcess>

namespace quillmere::testing {
namespace {

// Dash to Panel in place of Dash to Dock (with-headless-shell --dash-to-panel):
// its intellihiding panel on the first monitor's left and the second's bottom.
class DashToPanelTest : public GuardedShellFixture {
protected:
    void TearDown() override {
        closeSession();
        set("intellihide-use-pressure", "false");
        set("intellihide", "true");
    }

    static void set(const char* key, const char* value) {
        QProcess::execute(QStringLiteral("gsettings"),
                          {QStringLiteral("set"),
                           QStringLiteral("org.gnome.shell.extensions.dash-to-panel"),
                           QString::fromLatin1(key), QString::fromLatin1(value)});
    }

    bool zonesBecome(const std::vector<TriggerZone>& expected) {
        return spinUntil([&] { return guarded().guard->cachedTriggerZones() == expected; });
    }

    // Where the pointer ends after a push leftwards at the first monitor's middle row.
    static double pushLeft() {
        ShellDriver::moveTo(300, 540);
        spinFor(0.03);
        for (int i = 0; i < 3; ++i) {
            ShellDriver::moveBy(-200, 0);
            spinFor(0.04);
        }
        return ShellDriver::pointer().x;
    }
};

const TriggerZone leftOfFirst{{0, 0, 12, 1080}, {12, 0}};
const TriggerZone bottomOfSecond{{1920, 1068, 1920, 12}, {0, -12}};

TEST_F(DashToPanelTest, EachPanelIsGuardedAlongItsOwnMonitorsEdgeWithAndWithoutPressure) {
    ASSERT_TRUE(spinUntil([this] {
        const auto dock = guarded().session->dock().current();
        return dock && dock->name == "Dash to Panel";
    }));
    guarded().guard->start({}, QuillmereModifier::option, true);
    ASSERT_TRUE(zonesBecome({leftOfFirst, bottomOfSecond}));
    ASSERT_TRUE(spinUntil([this] { return guarded().session->tapFactory().layoutAccepted(); }));
    const std::map<int, int> hidden{{0, 0}, {1, 0}};
    for (const bool pressure : {false, true}) {
        SCOPED_TRACE(std::string("intellihide-use-pressure ") + (pressure ? "true" : "false"));
        if (pressure) {
            // Off the panels: the change starts intellihide over with the
            // panels shown, and one under the pointer would stay up.
            ShellDriver::moveTo(secondMonitorX + 960, 540);
            set("intellihide-use-pressure", "true");
            ASSERT_TRUE(spinUntil([&] { return ShellDriver::dockStates() != hidden; }));
        }
        // Intellihide has hidden both panels before the pushes, and they stay hidden.
        ASSERT_TRUE(spinUntil([&] { return ShellDriver::dockStates() == hidden; }))
            << "the panels' states: " << ::testing::PrintToString(ShellDriver::dockStates());
        EXPECT_EQ(pushLeft(), 12);
        EXPECT_EQ(pushDownAt(secondMonitorX + 960), bottomLine);
        spinFor(0.3);
        EXPECT_EQ(ShellDriver::dockStates(), hidden);
    }
    // The unlock key lets a push through to the edge, and the panel shows.
    ShellDriver::key(altKeysym, true);
    EXPECT_TRUE(spinUntil([] { return pushLeft() == 0; }, 2));
    EXPECT_TRUE(spinUntil([] { return ShellDriver::dockStates()[0] == 2; }, 5))
        << "the first panel's state: " << ShellDriver::dockStates()[0];
    ShellDriver::key(altKeysym, false);
    // Always shown, the panels need no zones, and the guard waits.
    set("intellihide", "false");
    EXPECT_TRUE(zonesBecome({}));
    EXPECT_FALSE(guarded().guard->isRunning());
}

} // namespace
} // namespace quillmere::testing
