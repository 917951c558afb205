/*
 * Checks which single status the model reports when several conditions hold at once. Each row
 * describes one mix, which the test builds in stages: stored values, model, refresh, running
 * guard, dock edge, held unlock and finally the permission. Together the rows fix the precedence:
 * missing permission, missing target, a dock that needs a check, temporary unlock, locked,
 * unlocked.
 */
#include "StateTestSupport.h"

#include <optional>
#include <ostream>
#include <string>

namespace quillmere::test {
namespace {

enum class Selection { none, present, missing };

struct StatusCase {
    const char* name = "";
    bool permission = true;
    bool hides = false;
    Selection selection = Selection::present;
    std::optional<DockPosition> edge{}; // the dock's edge; absent: the bottom
    bool running = false;
    bool unlockHeld = false;
    QuillmereStatus expected = QuillmereStatus::unlocked;
};

void PrintTo(const StatusCase& row, std::ostream* os) {
    *os << row.name;
}

class StatusTest : public StateTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusTest, FirstApplicableRuleWins) {
    const StatusCase& row = GetParam();
    fake.settings.values[QuillmerePreferences::hidesDockOnAllDisplaysKey] = row.hides;
    if (row.selection == Selection::present) {
        fake.settings.values[QuillmerePreferences::selectedDisplayIDKey] =
            std::string(sideDisplayID);
    } else if (row.selection == Selection::missing) {
        fake.settings.values[QuillmerePreferences::selectedDisplayIDKey] =
            std::string("no-such-display");
    }
    QuillmereModel& m = makeModel();
    // A refresh with nothing stored would pick a display and write it, so rows without a selection
    // have to skip it.
    if (row.selection != Selection::none) {
        m.refreshDisplays();
    }
    if (row.running) {
        m.toggleLock();
        ASSERT_TRUE(m.isGuardRunning());
    }
    // The edge changes after the start and without a notification from the dock, so the expected
    // status must not depend on one.
    if (row.edge) {
        fake.dock.setEdge(*row.edge);
    }
    if (row.unlockHeld) {
        // As the guard reports a held modifier.
        m.guardService().onTemporaryUnlockChanged(true);
    }
    // This comes last because a refresh assigns the permission anew, and because the guard has to
    // be started while the permission is still there; a row that loses it while running relies on
    // both.
    m.setHasAccessibilityPermission(row.permission);

    EXPECT_EQ(m.status(), row.expected);
}

// An example of the precedence: topDockRunningUnlockHeld has a running guard and a held unlock,
// yet the top edge wins and gives needsCheck. At the default edge the same mix gives
// temporarilyUnlocked, and without the held unlock it gives locked.
const StatusCase statusCases[] = {
    {.name = "permissionAndTargetMissing_permissionRequired",
     .permission = false,
     .selection = Selection::missing,
     .expected = QuillmereStatus::permissionRequired},
    {.name = "permissionMissingWhileRunning_permissionRequired",
     .permission = false,
     .running = true,
     .expected = QuillmereStatus::permissionRequired},
    {.name = "targetMissingAndTopDock_targetMissing",
     .selection = Selection::missing,
     .edge = DockPosition::top,
     .expected = QuillmereStatus::targetMissing},
    {.name = "targetMissingInPreventMode_notTargetMissing",
     .hides = true,
     .selection = Selection::missing,
     .expected = QuillmereStatus::unlocked},
    {.name = "noSelectionAtAll_notTargetMissing",
     .selection = Selection::none,
     .expected = QuillmereStatus::unlocked},
    {.name = "topDockRunningUnlockHeld_needsCheck",
     .edge = DockPosition::top,
     .running = true,
     .unlockHeld = true,
     .expected = QuillmereStatus::needsCheck},
    {.name = "unrecognizedDock_needsCheck",
     .edge = DockPosition::unrecognized,
     .expected = QuillmereStatus::needsCheck},
    {.name = "unlockHeldWhileRunning_temporarilyUnlocked",
     .running = true,
     .unlockHeld = true,
     .expected = QuillmereStatus::temporarilyUnlocked},
    {.name = "running_locked", .running = true, .expected = QuillmereStatus::locked},
    {.name = "preventModeRunning_locked",
     .hides = true,
     .running = true,
     .expected = QuillmereStatus::locked},
    {.name = "leftDockStopped_unlocked",
     .edge = DockPosition::left,
     .expected = QuillmereStatus::unlocked},
};

INSTANTIATE_TEST_SUITE_P(ModelStatus, StatusTest, ::testing::ValuesIn(statusCases), RowName());

} // namespace
} // namespace quillmere::test
