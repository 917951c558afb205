/*
 * Checks the model's guard modes as a table of transitions, one test per row. A row may arrange
 * the fake platform, then the model is created and brought into the starting mode, the event runs,
 * and the queue is emptied. The test then compares the model's mode and settings, the guard's own
 * configuration and the number of event taps created. Both sides are compared because the mode a
 * user asked for and the state of the guard can differ, for example when the pinned display is
 * gone.
 */
#include "StateTestSupport.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace quillmere::test {
namespace {

using Arrangement = std::function<void(fake::FakePlatform&)>;
using Event = std::function<void(QuillmereModel&, fake::FakePlatform&)>;

// One row of the model's guard-state table: the mode before, what happens,
// and everything the model and the guard show afterwards.
struct GuardTransition {
    // The defaults describe an idle model with nothing stored, so a row names only what differs.
    // Designated initializers must follow the order of these fields.
    const char* name = "";
    Mode from = Mode::off;
    Arrangement arrange{}; // before the model exists
    Event event{};
    Mode to = Mode::off;
    std::string target{}; // the pin target afterwards
    int newTaps = 0;      // taps installed by the event
    // Empty means the setting was never written, which differs from a stored false. Turning a
    // running mode off stores false; setting off while already off writes nothing.
    std::optional<bool> storedEnabled{};
    bool hides = false;
    // Empty skips the status check; the other expectations are compared for each row.
    std::optional<QuillmereStatus> status{};
    QuillmereModifier modifier = QuillmereModifier::option;
};

void PrintTo(const GuardTransition& row, std::ostream* os) {
    *os << row.name;
}

class GuardTransitionTest : public StateTest,
                            public ::testing::WithParamInterface<GuardTransition> {
protected:
    // Creates the model and reaches the mode through the same toggles a user would, then lets
    // queued work finish so that it is not counted as part of the event.
    void enter(Mode mode) {
        switch (mode) {
        case Mode::off:
            makeModel();
            break;
        case Mode::pin:
            makeModel().toggleSelectedDisplayLock();
            break;
        case Mode::preventPopUp:
            makeModel().toggleHideDockOnAllDisplays();
            break;
        }
        fake.queue.runPending();
    }
};

TEST_P(GuardTransitionTest, FollowsTheTable) {
    const GuardTransition& row = GetParam();
    // The side display is selected before the model exists, because the arrangement that follows
    // may need to remove it again and the model has to start from the result.
    fake.settings.values[QuillmerePreferences::selectedDisplayIDKey] = std::string(sideDisplayID);
    if (row.arrange) {
        row.arrange(fake);
    }
    enter(row.from);
    // Entering pin or prevent mode already created a tap. Counting from here leaves only those the
    // event adds.
    const int tapsBefore = fake.taps.createdCount;

    row.event(*model, fake);
    fake.queue.runPending();

    // Changing a running mode restarts the guard, which creates one new tap even when the mode
    // stays the same.
    EXPECT_EQ(fake.taps.createdCount - tapsBefore, row.newTaps);
    // At most one tap may be alive, so a restart must release the old one. Created taps alone
    // would not show a leak.
    EXPECT_LE(fake.taps.liveCount(), 1u);
    EXPECT_EQ(storedEnabled(), row.storedEnabled);
    EXPECT_EQ(model->hidesDockOnAllDisplays(), row.hides);
    EXPECT_EQ(model->temporaryUnlockModifier(), row.modifier);
    if (row.status) {
        EXPECT_EQ(model->status(), *row.status);
    }
    EXPECT_EQ(model->mode(), row.to);
    const DockMouseGuard& guard = model->guardService();
    switch (row.to) {
    case Mode::off:
        EXPECT_FALSE(model->isGuardRunning());
        break;
    case Mode::pin:
        // A fatal assertion, because the guard's settings below say little if it is not running.
        ASSERT_TRUE(model->isGuardRunning());
        EXPECT_FALSE(guard.blocksAllDisplays());
        // Compares the guard's own target, not the model's selection, so a restart that kept the
        // old display would fail.
        EXPECT_EQ(guard.lockedDisplayIdentifier(), row.target);
        EXPECT_EQ(guard.overrideModifier(), row.modifier);
        break;
    case Mode::preventPopUp:
        ASSERT_TRUE(model->isGuardRunning());
        EXPECT_TRUE(guard.blocksAllDisplays());
        EXPECT_EQ(guard.overrideModifier(), row.modifier);
        break;
    }
}

void pinDock(QuillmereModel& model, fake::FakePlatform&) {
    model.toggleSelectedDisplayLock();
}

void preventPopUp(QuillmereModel& model, fake::FakePlatform&) {
    model.toggleHideDockOnAllDisplays();
}

// The pointer pushed into the primary display's bottom zone faster than the
// guard tolerates.
void runawayBlocking(QuillmereModel&, fake::FakePlatform& fake) {
    // 400 moves arrive without the fake queue advancing in between. The main display is blocked in
    // both modes, since pin mode targets the side display, so one event serves both rows. The
    // guard then stops itself, yet the stored setting stays true.
    for (int i = 0; i < 400; ++i) {
        fake.taps.move({500, 1075});
    }
}

Event setMode(Mode mode) {
    // The mode is captured by value because the table calls the function long after setMode has
    // returned.
    return [mode](QuillmereModel& model, fake::FakePlatform&) { model.setMode(mode); };
}

void noSelection(fake::FakePlatform& fake) {
    // Undoes the selection that the test body stored just before calling the arrangement. With no
    // choice stored, pinning has to pick a display itself.
    fake.settings.values.erase(QuillmerePreferences::selectedDisplayIDKey);
}

// A row that ends in off can mean two things. Pressing the active switch stores false, while a
// missing target or a guard that stops itself leaves true stored. Take the pinned row whose
// arrangement shrinks to the main display: no new tap, mode off, stored true, status
// targetMissing. Rows that switch modes expect one new tap and a flipped hides value.
const GuardTransition transitions[] = {
    {.name = "off_PinDock",
     .from = Mode::off,
     .event = pinDock,
     .to = Mode::pin,
     .target = sideDisplayID,
     .newTaps = 1,
     .storedEnabled = true},
    {.name = "offWithoutSelection_PinDock_picksTheFirstNonMainDisplay",
     .from = Mode::off,
     .arrange = noSelection,
     .event = pinDock,
     .to = Mode::pin,
     .target = sideDisplayID,
     .newTaps = 1,
     .storedEnabled = true},
    {.name = "offWithoutDisplays_PinDock_staysOff",
     .from = Mode::off,
     .arrange =
         [](fake::FakePlatform& fake) {
             noSelection(fake);
             // With no displays there is nothing to pin: the model stays off, creates no tap and
             // leaves the enabled setting unwritten.
             fake.displays.set({});
         },
     .event = pinDock,
     .to = Mode::off},
    {.name = "off_PreventPopUp",
     .from = Mode::off,
     .event = preventPopUp,
     .to = Mode::preventPopUp,
     .newTaps = 1,
     .storedEnabled = true,
     .hides = true},
    {.name = "pin_PinDock_turnsOff",
     .from = Mode::pin,
     .event = pinDock,
     .to = Mode::off,
     .storedEnabled = false,
     .status = QuillmereStatus::unlocked},
    {.name = "pin_PreventPopUp_switchesMode",
     .from = Mode::pin,
     .event = preventPopUp,
     .to = Mode::preventPopUp,
     .newTaps = 1,
     .storedEnabled = true,
     .hides = true},
    {.name = "pin_SelectAnotherDisplay_restartsOnIt",
     .from = Mode::pin,
     .event = [](QuillmereModel& model,
                 fake::FakePlatform&) { model.selectDisplay(mainDisplayID); },
     .to = Mode::pin,
     .target = mainDisplayID,
     .newTaps = 1,
     .storedEnabled = true},
    {.name = "pin_ArrangementChangedTargetPresent_restarts",
     .from = Mode::pin,
     .event =
         [](QuillmereModel&, fake::FakePlatform& fake) {
             // The pinned display is still present, yet any change of arrangement restarts the
             // guard, hence one new tap on the same target.
             fake.displays.change({mainScreen(), sideScreen(), thirdScreen()});
         },
     .to = Mode::pin,
     .target = sideDisplayID,
     .newTaps = 1,
     .storedEnabled = true},
    {.name = "pin_ArrangementChangedTargetGone_pausesAndStaysEnabled",
     .from = Mode::pin,
     .event = [](QuillmereModel&,
                 fake::FakePlatform& fake) { fake.displays.change({mainScreen()}); },
     .to = Mode::off,
     .storedEnabled = true,
     .status = QuillmereStatus::targetMissing},
    {.name = "pin_SelectDisplayNotConnected_stops",
     .from = Mode::pin,
     .event = [](QuillmereModel& model,
                 fake::FakePlatform&) { model.selectDisplay("no-such-display"); },
     .to = Mode::off,
     .storedEnabled = true,
     .status = QuillmereStatus::targetMissing},
    {.name = "pin_ModifierChanged_restarts",
     .from = Mode::pin,
     .event =
         [](QuillmereModel& model, fake::FakePlatform&) {
             // The modifier is handed to the guard when it starts, so the new one is expected
             // together with a new tap, and the target must survive the restart.
             model.setTemporaryUnlockModifier(QuillmereModifier::control);
         },
     .to = Mode::pin,
     .target = sideDisplayID,
     .newTaps = 1,
     .storedEnabled = true,
     .modifier = QuillmereModifier::control},
    {.name = "prevent_ModifierChanged_restarts",
     .from = Mode::preventPopUp,
     .event =
         [](QuillmereModel& model, fake::FakePlatform&) {
             // The same change in prevent mode, which has no target; it must keep blocking all
             // displays after the restart.
             model.setTemporaryUnlockModifier(QuillmereModifier::command);
         },
     .to = Mode::preventPopUp,
     .newTaps = 1,
     .storedEnabled = true,
     .hides = true,
     .modifier = QuillmereModifier::command},
    {.name = "prevent_PreventPopUp_turnsOff",
     .from = Mode::preventPopUp,
     .event = preventPopUp,
     .to = Mode::off,
     .storedEnabled = false,
     .status = QuillmereStatus::unlocked},
    {.name = "prevent_PinDock_switchesMode",
     .from = Mode::preventPopUp,
     .event = pinDock,
     .to = Mode::pin,
     .target = sideDisplayID,
     .newTaps = 1,
     .storedEnabled = true},
    {.name = "prevent_ArrangementChanged_restarts",
     .from = Mode::preventPopUp,
     .event = [](QuillmereModel&,
                 fake::FakePlatform& fake) { fake.displays.change({mainScreen()}); },
     .to = Mode::preventPopUp,
     .newTaps = 1,
     .storedEnabled = true,
     .hides = true},
    {.name = "pin_GuardStopsItself_fieldsUnchanged",
     .from = Mode::pin,
     .event = runawayBlocking,
     .to = Mode::off,
     .storedEnabled = true,
     .status = QuillmereStatus::unlocked},
    {.name = "prevent_GuardStopsItself_fieldsUnchanged",
     .from = Mode::preventPopUp,
     .event = runawayBlocking,
     .to = Mode::off,
     .storedEnabled = true,
     .hides = true,
     .status = QuillmereStatus::unlocked},
    {.name = "off_SetModePin",
     .from = Mode::off,
     .event = setMode(Mode::pin),
     .to = Mode::pin,
     .target = sideDisplayID,
     .newTaps = 1,
     .storedEnabled = true},
    {.name = "off_SetModeOff_writesNothing", .from = Mode::off, .event = setMode(Mode::off)},
    {.name = "pin_SetModePin_restarts",
     .from = Mode::pin,
     .event = setMode(Mode::pin),
     .to = Mode::pin,
     .target = sideDisplayID,
     .newTaps = 1,
     .storedEnabled = true},
    {.name = "pin_SetModePreventPopUp",
     .from = Mode::pin,
     .event = setMode(Mode::preventPopUp),
     .to = Mode::preventPopUp,
     .newTaps = 1,
     .storedEnabled = true,
     .hides = true},
    {.name = "preventPopUp_SetModeOff_forgetsTheMode",
     .from = Mode::preventPopUp,
     .event = setMode(Mode::off),
     .to = Mode::off,
     .storedEnabled = false},
    {.name = "preventPopUp_SetModePin",
     .from = Mode::preventPopUp,
     .event = setMode(Mode::pin),
     .to = Mode::pin,
     .target = sideDisplayID,
     .newTaps = 1,
     .storedEnabled = true},
};

// Each row becomes a separate test with its own fixture, so no fake state carries over from one
// transition to the next.
INSTANTIATE_TEST_SUITE_P(ModelGuardStates, GuardTransitionTest, ::testing::ValuesIn(transitions),
                         RowName());

} // namespace
} // namespace quillmere::test
