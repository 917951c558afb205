/*
 * Checks the model against faked services, with time and queued tasks moved by hand through the
 * fake queue. A test plants settings first, because the model reads them when it is made, then
 * calls makeModel() or makePinnedModel(), acts, and runs the queue so that deferred steps take
 * place. Results are read from two sides: the model's getters, and what the fakes recorded, such
 * as writes per key and event taps created. Where announcements matter, a Recorder subscribed
 * through record() counts them by field. Two table-driven suites cover the restore at launch and
 * the login item, one row per starting state.
 */
#include "StateTestSupport.h"
#include "state/QuillmereConfiguration.h"

#include <map>
#include <string>
#include <vector>

namespace quillmere::test {
namespace {

using Key = const char*;
// These two entries are counted with writeCount() below. The first is the same entry that
// storedEnabled() reads.
const Key enabledKey = QuillmerePreferences::isQuillmereEnabledKey;
const Key hidesKey = QuillmerePreferences::hidesDockOnAllDisplaysKey;

// Adds a counting observer to the shared fixture. The model pointer is empty until makeModel() or
// makePinnedModel() has run, so record() must come after one of them.
class ModelTest : public StateTest {
protected:
    // Counts every announcement per field and what the observer saw then.
    struct Recorder {
        // Looking a field up with [] inserts a zero for it. A check for 0 works on a field never
        // announced, but counts.empty() means something only before the first lookup.
        std::map<ModelField, int> counts;
        // What the getter returned inside the callback, in order of arrival, so it shows whether
        // the field was already set when the observer was told.
        std::vector<bool> hidesSeen;
        // The stored value at the same moments. It is optional because the key may not have been
        // written yet; a filled entry shows that the store is written before the announcement.
        std::vector<std::optional<bool>> hidesStoredSeen;
    };

    // The callback keeps a reference to the recorder, so the recorder must outlive the
    // subscription. The tests declare the recorder first and the subscription after it; locals are
    // destroyed in reverse order, which ends the subscription before the recorder goes.
    std::unique_ptr<platform::Subscription> record(Recorder& recorder) {
        return model->observe([this, &recorder](ModelField field) {
            ++recorder.counts[field];
            if (field == ModelField::hidesDockOnAllDisplays) {
                recorder.hidesSeen.push_back(model->hidesDockOnAllDisplays());
                recorder.hidesStoredSeen.push_back(fake.settings.readBool(hidesKey));
            }
        });
    }
};

// The settings and the system state are planted before makeModel(), since the model takes them
// over at creation. Nothing is refreshed after that, so what the getters return here is what
// creation alone gives.
TEST_F(ModelTest, CreationReadsTheStoreAndTheSystemWithoutRefreshing) {
    fake.settings.values[QuillmerePreferences::appLanguageKey] = std::string("chinese");
    fake.settings.values[QuillmerePreferences::temporaryUnlockModifierKey] = std::string("shift");
    fake.settings.values[hidesKey] = true;
    fake.loginItem.current = platform::LoginItemStatus::enabled;
    fake.trust.trusted = false;
    fake.queue.advance(7);

    QuillmereModel& m = makeModel();

    // The fixture has already put two screens into the fake, so an empty list shows that creation
    // did not read the displays.
    EXPECT_TRUE(m.displays().empty());
    EXPECT_EQ(m.selectedDisplayID(), std::nullopt);
    EXPECT_FALSE(m.hasAccessibilityPermission());
    EXPECT_FALSE(m.isTemporarilyUnlocked());
    EXPECT_EQ(m.appLanguage(), QuillmereLanguage::chinese);
    EXPECT_EQ(m.temporaryUnlockModifier(), QuillmereModifier::shift);
    EXPECT_TRUE(m.hidesDockOnAllDisplays());
    EXPECT_TRUE(m.launchAtLoginEnabled());
    EXPECT_FALSE(m.isGuardRunning());
    // Planting through the values map does not count as a write, so an entry here would have come
    // from the model.
    EXPECT_TRUE(fake.settings.writes.empty());
    EXPECT_EQ(m.localized("Pin Dock", "固定 Dock"), "固定 Dock");
}

// An assignment counts even when it changes nothing: true, true, false gives three announcements
// and three writes. Observers can therefore not take an announcement as proof of a change.
TEST_F(ModelTest, ObserversHearEveryAssignmentAlsoOfAnEqualValueAndSeeTheNewValue) {
    makeModel();
    Recorder recorder;
    auto subscription = record(recorder);

    model->setHidesDockOnAllDisplays(true);
    model->setHidesDockOnAllDisplays(true);
    model->setHidesDockOnAllDisplays(false);
    model->setHasAccessibilityPermission(true);
    model->setHasAccessibilityPermission(true);

    EXPECT_EQ(recorder.counts[ModelField::hidesDockOnAllDisplays], 3);
    EXPECT_EQ(recorder.hidesSeen, (std::vector<bool>{true, true, false}));
    // These values were read from the store inside the callback, so the match shows that the
    // setter writes first and announces afterwards.
    EXPECT_EQ(recorder.hidesStoredSeen, (std::vector<std::optional<bool>>{true, true, false}));
    EXPECT_EQ(recorder.counts[ModelField::hasAccessibilityPermission], 2);
    EXPECT_EQ(fake.settings.writeCount(hidesKey), 3);
}

TEST_F(ModelTest, RefreshAnnouncesItsFieldsEvenWhenNothingChanged) {
    // This first refresh runs before the observer subscribes and settles the selection, so the
    // second one finds it standing and has no reason to assign it.
    makeModel().refreshDisplays();
    Recorder recorder;
    auto subscription = record(recorder);
    fake.queue.advance(3);

    model->refreshDisplays();

    EXPECT_EQ(recorder.counts[ModelField::displays], 1);
    EXPECT_EQ(recorder.counts[ModelField::hasAccessibilityPermission], 1);
    EXPECT_EQ(recorder.counts[ModelField::guardState], 1);
    // The selection stood: neither assigned nor written.
    EXPECT_EQ(recorder.counts[ModelField::selectedDisplayID], 0);
    EXPECT_EQ(model->displays().size(), 2u);
}

TEST_F(ModelTest, TheGuardsOwnStopsAreAnnouncedWithItsState) {
    makePinnedModel();
    // Runs what the start left in the queue, so that the announcements counted below belong to the
    // display change.
    fake.queue.runPending();
    ASSERT_EQ(model->guardState(), GuardState::running);
    Recorder recorder;
    auto subscription = record(recorder);
    // The pinned display goes: the guard pauses itself.
    fake.displays.set({mainScreen()});
    fake.displays.notify();
    // Taken after the notification but before the queue runs, so the increase checked below can
    // only come from queued work.
    const int before = recorder.counts[ModelField::guardState];
    fake.queue.runPending();
    // Only an increase is asked for, as the number of announcements on the way to the pause is not
    // part of the rule.
    EXPECT_GT(recorder.counts[ModelField::guardState], before);
    EXPECT_EQ(model->guardState(), GuardState::waiting);
    EXPECT_FALSE(model->isGuardRunning());
}

// The queue is not run between the notification and the checks, so both the announcement and the
// new status have to be there when notify() returns.
TEST_F(ModelTest, AChangedDockIsAnnouncedWithTheStatusItGives) {
    makePinnedModel();
    fake.queue.advance(2);
    Recorder recorder;
    auto subscription = record(recorder);
    fake.dock.setEdge(DockPosition::top);
    fake.dock.notify();
    EXPECT_EQ(recorder.counts[ModelField::guardState], 1);
    EXPECT_EQ(model->status(), QuillmereStatus::needsCheck);
    // Changed without a notification: foundDock() gives the new answer all the same, so it does
    // not depend on having been told.
    fake.dock.found.reset();
    EXPECT_EQ(model->foundDock(), std::nullopt);
    // Letting the model go must also end its subscription to the dock, which the subscriber count
    // shows.
    model.reset();
    EXPECT_EQ(fake.dock.subscriberCount(), 0u);
}

TEST_F(ModelTest, AnEndedSubscriptionHearsNothingAndMayOutliveTheModel) {
    makeModel();
    Recorder kept;
    Recorder ended;
    auto keptSubscription = record(kept);
    auto endedSubscription = record(ended);
    endedSubscription.reset();

    model->setHasAccessibilityPermission(false);
    EXPECT_EQ(kept.counts[ModelField::hasAccessibilityPermission], 1);
    // No field was looked up in this recorder before, so an empty map really means that the
    // callback never ran.
    EXPECT_TRUE(ended.counts.empty());

    // The model goes first and the subscription after it, so releasing the handle must not reach
    // into a model that no longer exists.
    model.reset();
    keptSubscription.reset();
}

TEST_F(ModelTest, AnObserverMayEndItsOwnSubscriptionWhileBeingTold) {
    makeModel();
    int calls = 0;
    // Declared apart from the call to observe(), because the callback captures the variable by
    // reference and must find the finished handle in it when it is told.
    std::unique_ptr<platform::Subscription> subscription;
    subscription = model->observe([&](ModelField) {
        // Counted before the reset, since ending the subscription may destroy this callback
        // together with its captures.
        ++calls;
        subscription.reset();
    });
    model->setHasAccessibilityPermission(true);
    // The second assignment would raise the count to 2 if the entry had survived its own removal.
    // The first one also shows that the model bears losing an observer while it is telling them.
    model->setHasAccessibilityPermission(true);
    EXPECT_EQ(calls, 1);
}

// Changing the language is more than a write: it also refreshes the displays.
TEST_F(ModelTest, LanguageIsStoredThenTheDisplaysAreReadAgain) {
    QuillmereModel& m = makeModel();
    Recorder recorder;
    auto subscription = record(recorder);

    m.setAppLanguage(QuillmereLanguage::english);

    EXPECT_EQ(fake.settings.readString(QuillmerePreferences::appLanguageKey),
              std::string("english"));
    EXPECT_EQ(recorder.counts[ModelField::appLanguage], 1);
    EXPECT_EQ(recorder.counts[ModelField::displays], 1);
    // The list was empty after makeModel(), so two entries here show that the language change
    // itself read the displays.
    EXPECT_EQ(m.displays().size(), 2u);
}

TEST_F(ModelTest, ModifierChangeWhileOffIsOnlyStored) {
    QuillmereModel& m = makeModel();
    m.setTemporaryUnlockModifier(QuillmereModifier::command);
    EXPECT_EQ(fake.settings.readString(QuillmerePreferences::temporaryUnlockModifierKey),
              std::string("command"));
    // No tap was ever created, so the change did not start a guard that was off. A running one is
    // restarted instead, as the test of the enabled flag relies on.
    EXPECT_EQ(fake.taps.createdCount, 0);
    EXPECT_FALSE(m.isGuardRunning());
}

TEST_F(ModelTest, HidesRestartsARunningGuardOnlyWithThePermission) {
    QuillmereModel& m = makeModel();
    // Turns the mode on and starts the guard. This is also the first of the three writes counted
    // at the end.
    m.toggleHideDockOnAllDisplays();
    ASSERT_TRUE(m.isGuardRunning());

    int taps = fake.taps.createdCount;
    // The value is true already. The setter restarts the guard even so, which shows as exactly one
    // more tap.
    m.setHidesDockOnAllDisplays(true);
    EXPECT_EQ(fake.taps.createdCount, taps + 1);

    // Only the model's own flag changes here, while the faked system still grants the permission.
    // The setter below goes by the flag.
    m.setHasAccessibilityPermission(false);
    // Read afresh, so that the comparison covers the setter alone and not what the lost permission
    // may have done.
    taps = fake.taps.createdCount;
    m.setHidesDockOnAllDisplays(true);
    EXPECT_EQ(fake.taps.createdCount, taps);
    // One write from the toggle and one from each of the two setters make 3: the preference is
    // stored even when no restart follows.
    EXPECT_EQ(fake.settings.writeCount(hidesKey), 3);
}

// "isQuillmereEnabled": true after the model started or tried to start the
// guard for the user, false after it stopped it, untouched otherwise.
TEST_F(ModelTest, EnabledIsWrittenOnlyByStartsAndStopsTheUserAskedFor) {
    QuillmereModel& m = makePinnedModel();
    // Turning the pin on in makePinnedModel() is the one write so far. The count stays at 1
    // through the restarts and the stop that follow, none of which the user asked for as such.
    EXPECT_EQ(fake.settings.writeCount(enabledKey), 1);

    m.setTemporaryUnlockModifier(QuillmereModifier::control); // restart
    m.selectDisplay(mainDisplayID);                           // restart
    fake.displays.change({mainScreen(), sideScreen(), thirdScreen()});
    fake.queue.runPending();            // restart after the arrangement changed
    m.selectDisplay("no-such-display"); // stop: the target is gone
    EXPECT_FALSE(m.isGuardRunning());
    EXPECT_EQ(fake.settings.writeCount(enabledKey), 1);
    // The guard has stopped, yet the entry still says true. It records what the user wants, not
    // whether the guard runs.
    EXPECT_EQ(storedEnabled(), true);

    m.toggleSelectedDisplayLock(); // the pin waits for its display: this takes it off
    EXPECT_EQ(fake.settings.writeCount(enabledKey), 2);
    EXPECT_EQ(storedEnabled(), false);
    // Choosing a display while the mode is off writes nothing to this entry: the count goes from 2
    // to 3 only with the toggle after it.
    m.selectDisplay(sideDisplayID);
    m.toggleSelectedDisplayLock(); // turns on again
    EXPECT_EQ(fake.settings.writeCount(enabledKey), 3);
    ASSERT_TRUE(m.isGuardRunning());

    m.toggleHideDockOnAllDisplays(); // stop (false), then start (true)
    // Three writes so far, one more for stopping the pin and one for starting the other mode make
    // 5. The order matters, because the last write has to leave true behind.
    EXPECT_EQ(fake.settings.writeCount(enabledKey), 5);
    EXPECT_EQ(storedEnabled(), true);

    m.toggleHideDockOnAllDisplays(); // off
    EXPECT_EQ(storedEnabled(), false);
    EXPECT_FALSE(m.hidesDockOnAllDisplays());
    // Turning the mode off clears the stored preference as well as the model's field, so a later
    // launch does not bring the mode back.
    EXPECT_EQ(fake.settings.readBool(hidesKey), false);
}

// A pin the user turned on that blocks nothing says what it waits for, and
// "Pin Dock" takes it off.
TEST_F(ModelTest, APinWaitsForItsDisplayOrForASecondOne) {
    QuillmereModel& m = makePinnedModel();
    EXPECT_EQ(m.pinWait(), PinWait::none);
    EXPECT_EQ(m.selectedDisplayName(), "Side Monitor");

    fake.displays.change({mainScreen()});
    fake.queue.runPending();
    EXPECT_EQ(m.status(), QuillmereStatus::targetMissing);
    EXPECT_EQ(m.pinWait(), PinWait::forPinnedDisplay);
    // Still known by the name it had while it was there.
    EXPECT_EQ(m.selectedDisplayName(), "Side Monitor");

    fake.displays.change({mainScreen(), sideScreen()});
    fake.queue.runPending();
    EXPECT_TRUE(m.isGuardRunning());
    EXPECT_EQ(m.pinWait(), PinWait::none);

    // One display only: the pin is on and nothing is blocked.
    m.selectDisplay(mainDisplayID);
    fake.displays.change({mainScreen()});
    fake.queue.runPending();
    // The pinned display is present this time, so the reason is the missing second screen and not
    // a missing target.
    EXPECT_FALSE(m.isGuardRunning());
    EXPECT_EQ(m.pinWait(), PinWait::forSecondDisplay);

    // The guard is not running, and still the toggle turns the pin off instead of starting it: it
    // goes by the mode the user turned on.
    m.toggleSelectedDisplayLock();
    EXPECT_EQ(m.pinWait(), PinWait::none);
    EXPECT_EQ(storedEnabled(), false);
    // A guard that no longer observes the screens cannot resume by itself, which is why the
    // display coming back below changes nothing.
    EXPECT_FALSE(m.guardService().isObservingScreens());
    // Taken off, it stays off when the second display comes.
    fake.displays.change({mainScreen(), sideScreen()});
    fake.queue.runPending();
    EXPECT_FALSE(m.isGuardRunning());
}

// The launch starts nothing while the pinned display is away; the pin comes
// back with the display all the same.
TEST_F(ModelTest, APinWhoseDisplayIsAwayAtTheLaunchComesBackWithIt) {
    // This is the state an earlier run would leave: a pin on the side display, turned on, with
    // only the main display connected at launch.
    fake.settings.values[QuillmerePreferences::selectedDisplayIDKey] = std::string(sideDisplayID);
    fake.settings.values[QuillmerePreferences::isQuillmereEnabledKey] = true;
    fake.displays.set({mainScreen()});
    QuillmereModel& m = makeModel();
    m.restoreLockIfNeeded();
    EXPECT_FALSE(m.isGuardRunning());
    EXPECT_EQ(m.pinWait(), PinWait::forPinnedDisplay);
    // The name is empty because this model has never seen the display. In the test above it had,
    // and kept the name.
    EXPECT_EQ(m.selectedDisplayName(), "");

    // Nothing calls restoreLockIfNeeded() again. The change of displays alone starts the pin that
    // was waiting.
    fake.displays.change({mainScreen(), sideScreen()});
    fake.queue.runPending();
    EXPECT_TRUE(m.isGuardRunning());
    EXPECT_EQ(m.guardService().lockedDisplayIdentifier(), sideDisplayID);
    EXPECT_EQ(m.selectedDisplayName(), "Side Monitor");
}

// Without the user's pin there is nothing to wait for, whatever is missing.
TEST_F(ModelTest, NothingWaitsWithoutAPinTurnedOn) {
    // The selection names a display that is not there, but the enabled entry is missing, so the
    // status is targetMissing without a pin that waits.
    fake.settings.values[QuillmerePreferences::selectedDisplayIDKey] = std::string("gone");
    QuillmereModel& m = makeModel();
    m.refreshDisplays();
    EXPECT_EQ(m.status(), QuillmereStatus::targetMissing);
    EXPECT_EQ(m.pinWait(), PinWait::none);
    // Also written to the store, so the model made below starts with this mode set. Together with
    // the planted enabled entry it is on, but as a mode that needs no particular display.
    m.setHidesDockOnAllDisplays(true);
    fake.settings.values[QuillmerePreferences::isQuillmereEnabledKey] = true;
    // This replaces the model behind m, so m must not be used after this line.
    EXPECT_EQ(makeModel().pinWait(), PinWait::none);
}

// The guard's failures while a mode is on stay known until it runs again or
// the user turns the mode off; they are no pin that waits.
TEST_F(ModelTest, TheGuardsFailureIsKeptUntilItRunsAgainOrTheModeGoesOff) {
    // Lets the guard's start fail while the displays and the permission are in order, so the
    // failure cannot be taken for a wait.
    fake.taps.refusesTaps = true;
    QuillmereModel& m = makeModel();
    m.toggleSelectedDisplayLock();
    fake.queue.runPending();
    EXPECT_EQ(m.guardFailure(), std::optional(GuardEventKind::tapFailed));
    EXPECT_EQ(m.pinWait(), PinWait::none);

    fake.taps.refusesTaps = false;
    fake.displays.notify(); // the guard tries again at the next change
    fake.queue.runPending();
    EXPECT_TRUE(m.isGuardRunning());
    EXPECT_EQ(m.guardFailure(), std::nullopt);

    // A failed mode is still on for the user: its own button takes it off.
    m.toggleSelectedDisplayLock();
    fake.taps.refusesTaps = true;
    m.toggleHideDockOnAllDisplays();
    fake.queue.runPending();
    EXPECT_EQ(m.guardFailure(), std::optional(GuardEventKind::tapFailed));
    // The mode counts as on although its guard failed. That lets the next toggle turn it off
    // rather than try another start.
    EXPECT_TRUE(m.isLockEnabled());
    m.toggleHideDockOnAllDisplays();
    EXPECT_FALSE(m.isLockEnabled());
    EXPECT_FALSE(m.hidesDockOnAllDisplays());
    // Turning the mode off forgets the failure too, just as running again did above.
    EXPECT_EQ(m.guardFailure(), std::nullopt);

    m.toggleSelectedDisplayLock();
    fake.queue.runPending();
    EXPECT_EQ(m.guardFailure(), std::optional(GuardEventKind::tapFailed));
    m.toggleSelectedDisplayLock();
    EXPECT_FALSE(m.isLockEnabled());
    EXPECT_EQ(m.guardFailure(), std::nullopt);
    // With the mode off the guard must not try again at the next display change, so it may no
    // longer observe the screens.
    EXPECT_FALSE(m.guardService().isObservingScreens());
}

// The stored entry follows the user's wish and not the outcome, and restoreLockIfNeeded() goes by
// that entry at launch. The status, in contrast, tells the outcome.
TEST_F(ModelTest, AFailedStartIsRecordedAsOn) {
    fake.taps.refusesTaps = true;
    QuillmereModel& m = makeModel();
    m.toggleSelectedDisplayLock();
    EXPECT_FALSE(m.isGuardRunning());
    EXPECT_EQ(storedEnabled(), true);
    EXPECT_EQ(m.status(), QuillmereStatus::unlocked);
}

TEST_F(ModelTest, GuardMessagesAndUnlockChangesReachTheModel) {
    QuillmereModel& m = makePinnedModel();
    fake.queue.runPending();
    fake.queue.advance(5);
    Recorder recorder;
    auto subscription = record(recorder);

    // The point lies on the main display, 5 short of its height of 1080, while the pin is on the
    // side display. No modifier was planted, so option is the default that unlocks.
    fake.taps.move({500, 1075}, {modifierKey(QuillmereModifier::option)});
    fake.queue.runPending();
    EXPECT_TRUE(m.isTemporarilyUnlocked());
    EXPECT_EQ(m.status(), QuillmereStatus::temporarilyUnlocked);

    fake.queue.advance(2);
    // The same point without the modifier: the unlock ends, and now the guard holds the pointer
    // back.
    fake.taps.move({500, 1075});
    fake.queue.runPending();
    EXPECT_FALSE(m.isTemporarilyUnlocked());
    // The blocked-event report is announced.
    EXPECT_GE(recorder.counts[ModelField::guardState], 1);
}

TEST_F(ModelTest, TurningOffClearsTheUnlock) {
    QuillmereModel& m = makePinnedModel();
    fake.taps.move({500, 1075}, {modifierKey(QuillmereModifier::option)});
    fake.queue.runPending();
    ASSERT_TRUE(m.isTemporarilyUnlocked());

    // The last movement still had the modifier down and no other follows, so the unlock can only
    // be cleared by turning the mode off.
    m.toggleSelectedDisplayLock();
    fake.queue.runPending();
    EXPECT_FALSE(m.isTemporarilyUnlocked());
    EXPECT_EQ(m.status(), QuillmereStatus::unlocked);
}

TEST_F(ModelTest, DisplayGoneThenBackResumesAndRestarts) {
    QuillmereModel& m = makePinnedModel();
    fake.queue.runPending();

    fake.displays.change({mainScreen()});
    EXPECT_EQ(m.displays().size(), 2u); // the model's step is a task of its own
    fake.queue.runPending();
    EXPECT_FALSE(m.isGuardRunning());
    EXPECT_EQ(m.status(), QuillmereStatus::targetMissing);
    EXPECT_EQ(m.displays().size(), 1u);
    EXPECT_EQ(storedEnabled(), true);

    // Taken while the guard is paused, so that the difference counts only the taps made after the
    // display is back.
    const int taps = fake.taps.createdCount;
    fake.displays.change({mainScreen(), sideScreen()});
    fake.queue.runPending();
    EXPECT_TRUE(m.isGuardRunning());
    EXPECT_EQ(m.status(), QuillmereStatus::locked);
    // The guard resumes by itself, then the model restarts it.
    EXPECT_EQ(fake.taps.createdCount, taps + 2);
}

// One launch: what is stored, what the system says, and what restoreLockIfNeeded() should do with
// it. The rows name their fields, which must keep the order of declaration, and a field left out
// takes the default given here.
struct RestoreCase {
    const char* name;
    // Empty means that the entry was never written, which is a different case from a stored false.
    std::optional<bool> enabled{};
    bool trusted = true;
    bool hides = false;
    std::optional<std::string> selection{};
    bool starts = false;
    // Whether the displays are expected to be read. It is false only for the rows where the
    // enabled entry is missing or false.
    bool refreshes = true;
};

// GoogleTest finds this overload through the row's namespace and prints the row's name instead of
// its bytes when a case fails.
void PrintTo(const RestoreCase& row, std::ostream* os) {
    *os << row.name;
}

class RestoreTest : public StateTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreTest, StartsOnlyWhatWasOnAndCanRun) {
    const RestoreCase& row = GetParam();
    // Planted only when the row has a value, so that a missing entry stays missing. The selection
    // is treated the same way.
    if (row.enabled) {
        fake.settings.values[enabledKey] = *row.enabled;
    }
    fake.settings.values[hidesKey] = row.hides;
    if (row.selection) {
        fake.settings.values[QuillmerePreferences::selectedDisplayIDKey] = *row.selection;
    }
    fake.trust.trusted = row.trusted;
    QuillmereModel& m = makeModel();
    const auto writesBefore = fake.settings.writeCount(enabledKey);

    m.restoreLockIfNeeded();
    fake.queue.advance(5);

    EXPECT_EQ(m.isGuardRunning(), row.starts);
    // Blocking every display needs both a running guard and the preference. A running pin must
    // give false here.
    EXPECT_EQ(m.guardService().blocksAllDisplays(), row.starts && row.hides);
    EXPECT_EQ(m.displays().empty(), !row.refreshes);
    // Restoring carries out an earlier wish and records no new one, so the entry is not written,
    // whether the guard starts or not.
    EXPECT_EQ(fake.settings.writeCount(enabledKey), writesBefore);
    // Without the permission the launch stays silent. The alert belongs to a mode the user turns
    // on.
    EXPECT_EQ(alerts.alertsShown, 0);
}

// The same missing target decides differently by mode: pinTargetMissing does not start, while
// preventTargetMissing does, since that mode needs no target.
const RestoreCase restoreCases[] = {
    {.name = "neverEnabled", .selection = sideDisplayID, .refreshes = false},
    {.name = "disabled", .enabled = false, .selection = sideDisplayID, .refreshes = false},
    {.name = "pinPresent", .enabled = true, .selection = sideDisplayID, .starts = true},
    {.name = "pinNoSelection_picksTheDefault", .enabled = true, .starts = true},
    {.name = "pinTargetMissing", .enabled = true, .selection = "no-such-display"},
    {.name = "withoutPermission_noAlert",
     .enabled = true,
     .trusted = false,
     .selection = sideDisplayID},
    {.name = "preventNoSelection", .enabled = true, .hides = true, .starts = true},
    {.name = "preventTargetMissing",
     .enabled = true,
     .hides = true,
     .selection = "no-such-display",
     .starts = true},
};

// RowName turns the row's name into the last part of the test's name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ModelRestore, RestoreTest, ::testing::ValuesIn(restoreCases), RowName());

TEST_F(ModelTest, AccessibilitySettingsOpenAndThePermissionIsCheckedAgainASecondLater) {
    fake.trust.trusted = false;
    QuillmereModel& m = makeModel();

    m.openAccessibilitySettings();
    EXPECT_EQ(fake.opener.settingsOpened,
              std::vector<platform::SettingsPlace>{platform::SettingsPlace::permission});
    EXPECT_FALSE(m.hasAccessibilityPermission());

    fake.queue.advance(0.5);
    fake.trust.trusted = true; // granted within the second
    // 0.99 s after opening the settings the grant is already there but not yet seen. The last 0.01
    // s completes the second and brings the check.
    fake.queue.advance(0.49);
    EXPECT_FALSE(m.hasAccessibilityPermission());
    fake.queue.advance(0.01);
    EXPECT_TRUE(m.hasAccessibilityPermission());
}

// The privacy policy and support: only a well-formed address is handed on,
// and the answer says whether it opened.
TEST_F(ModelTest, AddressesOpenOnlyWhenWellFormedAndSayWhetherTheyOpened) {
    QuillmereModel& m = makeModel();
    const std::string project(QuillmereConfiguration::projectAddress);
    EXPECT_TRUE(m.openAddress(project + "/issues"));
    EXPECT_TRUE(m.openAddress("mailto:support@quillmere.example?subject=Quillmere%20Support"));
    // A blank inside the host makes the address malformed. It is missing from the list compared
    // below, so it never reached the opener.
    EXPECT_FALSE(m.openAddress("https://exa mple.com"));
    EXPECT_EQ(
        fake.opener.opened,
        (std::vector<std::string>{project + "/issues",
                                  "mailto:support@quillmere.example?subject=Quillmere%20Support"}));
    // Now the opener itself refuses. The address is well-formed, so the false comes from the
    // answer passed back.
    fake.opener.acceptsUrls = false;
    EXPECT_FALSE(m.openAddress(project + "/issues"));
}

TEST_F(ModelTest, DockSettingsAreForwardedToTheGuard) {
    makeModel().openDesktopAndDockSettings();
    EXPECT_EQ(fake.opener.settingsOpened,
              std::vector<platform::SettingsPlace>{platform::SettingsPlace::dock});
}

TEST_F(ModelTest, NothingScheduledOrSubscribedActsOnceTheModelIsGone) {
    fake.trust.trusted = false;
    QuillmereModel& m = makeModel();
    // Presses the alert's button as soon as it shows, so the toggle below goes straight on into
    // the permission guide with the start still pending.
    alerts.answer = [](fake::FakeAlertPanel& panel) { panel.pressOpenSettings(); };
    m.toggleSelectedDisplayLock();        // continuation handed to the permission flow
    m.openAccessibilitySettings();        // delayed re-check
    fake.displays.change({mainScreen()}); // the model's screen task is queued
    EXPECT_EQ(fake.displays.subscriberCount(), 1u);

    // Only the model goes. The permission flow and the guide belong to the fixture and carry on,
    // so they may still call what the model handed them.
    model.reset();
    EXPECT_EQ(fake.displays.subscriberCount(), 0u);
    fake.trust.trusted = true;
    fake.queue.advance(10);

    ASSERT_NE(guides.panel, nullptr);
    // The guide did see the grant, so its continuation came due with the model gone. No tap and no
    // stored entry show that it had no effect.
    EXPECT_EQ(guides.panel->distinctStates().back(), PermissionGuideState::success);
    EXPECT_EQ(fake.taps.createdCount, 0);
    EXPECT_FALSE(storedEnabled().has_value());
}

// One press of the login switch: the system's state before it, the position wanted, the calls
// expected and what the switch shows afterwards. The rows below fill the fields by position, so a
// new field changes their meaning unless it comes last.
struct LoginCase {
    const char* name;
    platform::LoginItemStatus status;
    bool wanted;
    bool fails = false;
    int registers = 0;
    int unregisters = 0;
    bool shownAfter;
};

void PrintTo(const LoginCase& row, std::ostream* os) {
    *os << row.name;
}

class LoginItemTest : public StateTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginItemTest, TheSwitchShowsWhatTheSystemDid) {
    const LoginCase& row = GetParam();
    fake.loginItem.current = row.status;
    if (row.fails) {
        // With a failure text set, the fake refuses the call but still counts it.
        fake.loginItem.failure = "Operation not permitted";
    }
    QuillmereModel& m = makeModel();
    // Only enabled shows as on. An item that waits for approval shows as off.
    EXPECT_EQ(m.launchAtLoginEnabled(), row.status == platform::LoginItemStatus::enabled);

    m.setLaunchAtLoginEnabled(row.wanted);

    EXPECT_EQ(fake.loginItem.registerCalls, row.registers);
    EXPECT_EQ(fake.loginItem.unregisterCalls, row.unregisters);
    EXPECT_EQ(m.launchAtLoginEnabled(), row.shownAfter);
}

using S = platform::LoginItemStatus;
// A call is left out only when the system is already where the switch should go: enabled for on,
// notRegistered for off. With requiresApproval the switch shows off, and turning it off still
// makes one unregister call. After a refusal the switch shows the system's state again.
const LoginCase loginCases[] = {
    {"offOn", S::notRegistered, true, false, 1, 0, true},
    {"onOn_noCall", S::enabled, true, false, 0, 0, true},
    {"onOff", S::enabled, false, false, 0, 1, false},
    {"offOff_noCall", S::notRegistered, false, false, 0, 0, false},
    {"requiresApprovalOn_registersAgain", S::requiresApproval, true, false, 1, 0, true},
    {"requiresApprovalOff_unregisters", S::requiresApproval, false, false, 0, 1, false},
    {"notFoundOff_unregisters", S::notFound, false, false, 0, 1, false},
    {"registrationRefused_staysOff", S::requiresApproval, true, true, 1, 0, false},
    {"unregistrationRefused_staysOn", S::enabled, false, true, 0, 1, true},
};

INSTANTIATE_TEST_SUITE_P(ModelLoginItem, LoginItemTest, ::testing::ValuesIn(loginCases), RowName());

// Each refresh reads the system anew, in both directions. The change to requiresApproval turns the
// switch off although the item is not gone.
TEST_F(ModelTest, LaunchAtLoginRefreshFollowsTheSystem) {
    QuillmereModel& m = makeModel();
    Recorder recorder;
    auto subscription = record(recorder);
    fake.loginItem.current = platform::LoginItemStatus::enabled;
    m.refreshLaunchAtLoginStatus();
    EXPECT_TRUE(m.launchAtLoginEnabled());
    fake.loginItem.current = platform::LoginItemStatus::requiresApproval;
    m.refreshLaunchAtLoginStatus();
    EXPECT_FALSE(m.launchAtLoginEnabled());
    EXPECT_EQ(recorder.counts[ModelField::launchAtLoginEnabled], 2);
}

} // namespace
} // namespace quillmere::test
