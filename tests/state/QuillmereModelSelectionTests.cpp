/*
 * Checks which display the model takes as selected and when it writes that choice back to the
 * settings. A test plants a stored identifier in the fake settings, builds the model, which reads
 * it, and then refreshes, toggles a mode or selects a display. The results are read from both the
 * model and the fake store, which must agree. Counts of writes and of created taps show that
 * nothing was stored or restarted without need. Planting has to come before makeModel, or the
 * model starts without the value.
 */
#include "StateTestSupport.h"
#include "engine/QuillmereScreen.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quillmere::test {
namespace {

enum class Arrangement { mainThenSide, sideThenMain, mainOnly, none };

// The order of the list matters: it is what the tests vary to show that the main display is passed
// over wherever it stands.
std::vector<platform::ScreenDescription> screensFor(Arrangement arrangement) {
    switch (arrangement) {
    case Arrangement::mainThenSide:
        return {mainScreen(), sideScreen()};
    case Arrangement::sideThenMain:
        return {sideScreen(), mainScreen()};
    case Arrangement::mainOnly:
        return {mainScreen()};
    case Arrangement::none:
        return {};
    }
    // The cases above cover each enumerator; this keeps the function from ending without a value.
    return {};
}

// Parentheses give 100000 copies of 'x'; braces would be read as a list of two characters. It has
// to stand above selectionCases, which copies it during start-up, in the order of definition.
const std::string veryLong(100000, 'x');

// The rows name only the fields that differ from these defaults, and must name them in this order,
// as designated initializers require.
struct SelectionCase {
    const char* name = "";
    // Empty means that the key is absent.
    std::optional<std::string> stored{}; // what the store holds at launch
    Arrangement arrangement = Arrangement::mainThenSide;
    std::optional<std::string> selected{}; // after the first refresh
    bool rewritten = false;                // the refresh wrote or removed the key
    // Takes a selection that no display matches. With nothing stored and no displays there is no
    // selection, so it stays false.
    bool targetMissing = false;
};

// GoogleTest finds this through the type's namespace; without it a failure would print the row as
// raw bytes.
void PrintTo(const SelectionCase& row, std::ostream* os) {
    *os << row.name;
}

// StateTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SelectionTest : public StateTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionTest, OnlyTheNamedCasesRewriteTheStoredSelection) {
    const SelectionCase& row = GetParam();
    fake.displays.set(screensFor(row.arrangement));
    if (row.stored) {
        // Goes straight into the map and is not counted as a write, so a kept row can expect a
        // count of 0.
        fake.settings.values[QuillmerePreferences::selectedDisplayIDKey] = *row.stored;
    }
    QuillmereModel& m = makeModel();
    // Building the model only reads the value. A stored "2" is still "2" here and becomes the side
    // display's identifier in the refresh, with one write.
    EXPECT_EQ(m.selectedDisplayID(), row.stored);

    m.refreshDisplays();

    EXPECT_EQ(m.selectedDisplayID(), row.selected);
    EXPECT_EQ(fake.settings.readString(QuillmerePreferences::selectedDisplayIDKey), row.selected);
    // Removing the key counts as a write too, even when it was already absent, as in the row
    // without displays.
    EXPECT_EQ(fake.settings.writeCount(QuillmerePreferences::selectedDisplayIDKey),
              row.rewritten ? 1 : 0);
    EXPECT_EQ(m.status() == QuillmereStatus::targetMissing, row.targetMissing);
}

// With nothing stored, the first display that is not the main one is picked, and the main one only
// when it is alone. A stored value that finds a display under another form is replaced by the
// current identifier. One that finds none is kept and reported as missing, so unplugging a display
// does not lose the choice.
const SelectionCase selectionCases[] = {
    {.name = "noneStored_picksTheFirstNonMainDisplay",
     .selected = sideDisplayID,
     .rewritten = true},
    {.name = "noneStored_mainListedSecond_picksTheFirst",
     .arrangement = Arrangement::sideThenMain,
     .selected = sideDisplayID,
     .rewritten = true},
    {.name = "noneStored_oneDisplay_picksIt",
     .arrangement = Arrangement::mainOnly,
     .selected = mainDisplayID,
     .rewritten = true},
    {.name = "noneStored_noDisplays_removesTheKey",
     .arrangement = Arrangement::none,
     .rewritten = true},
    {.name = "currentID_kept", .stored = sideDisplayID, .selected = sideDisplayID},
    {.name = "displayNumber_replacedByCurrentID",
     .stored = "2",
     .selected = sideDisplayID,
     .rewritten = true},
    {.name = "empty_kept", .stored = "", .selected = "", .targetMissing = true},
    {.name = "veryLong_kept", .stored = veryLong, .selected = veryLong, .targetMissing = true},
    {.name = "unknown_kept",
     .stored = "no-such-display",
     .selected = "no-such-display",
     .targetMissing = true},
    {.name = "otherLetterCase_kept",
     .stored = "0c1d2e3f-4a5b-4c6d-9e8f-7a6b5c4d3e2f",
     .selected = "0c1d2e3f-4a5b-4c6d-9e8f-7a6b5c4d3e2f",
     .targetMissing = true},
    {.name = "storedButNoDisplays_kept",
     .stored = sideDisplayID,
     .arrangement = Arrangement::none,
     .selected = sideDisplayID,
     .targetMissing = true},
};

INSTANTIATE_TEST_SUITE_P(ModelSelection, SelectionTest, ::testing::ValuesIn(selectionCases),
                         RowName());

class SelectionFixUpTest : public StateTest {};

TEST_F(SelectionFixUpTest, AnOlderLegacyIdentifierFindsItsDisplayAndIsReplaced) {
    fake.settings.values[QuillmerePreferences::selectedDisplayIDKey] =
        fake::legacyIdentifier(mainScreen());
    QuillmereModel& m = makeModel();
    m.refreshDisplays();
    EXPECT_EQ(m.selectedDisplayID(), mainDisplayID);
    EXPECT_EQ(fake.settings.readString(QuillmerePreferences::selectedDisplayIDKey),
              std::string(mainDisplayID));
    // Stops the test before the next line dereferences an empty result.
    ASSERT_TRUE(m.selectedDisplay());
    EXPECT_EQ(m.selectedDisplay()->id, mainDisplayID);
}

TEST_F(SelectionFixUpTest, PinDockStartsWithAnIdentifierOfNoConnectedDisplay) {
    fake.settings.values[QuillmerePreferences::selectedDisplayIDKey] = std::string("gone");
    QuillmereModel& m = makeModel();
    m.toggleSelectedDisplayLock();
    // The identifier reaches the guard as it was stored, although no display matches it.
    EXPECT_EQ(m.guardService().lockedDisplayIdentifier(), "gone");
    EXPECT_FALSE(m.isGuardRunning());
    // Recorded as on although nothing is blocked: the next launch tries again.
    EXPECT_EQ(storedEnabled(), true);
    EXPECT_EQ(fake.settings.readString(QuillmerePreferences::selectedDisplayIDKey),
              std::string("gone"));
}

TEST_F(SelectionFixUpTest, SelectDisplayWritesOnlyAChange) {
    QuillmereModel& m = makePinnedModel();
    // Setting up the pinned model may itself write and create taps, so both counts are taken
    // afterwards and only the difference is checked.
    const int writes = fake.settings.writeCount(QuillmerePreferences::selectedDisplayIDKey);
    const int taps = fake.taps.createdCount;

    m.selectDisplay(sideDisplayID);
    EXPECT_EQ(fake.settings.writeCount(QuillmerePreferences::selectedDisplayIDKey), writes);
    EXPECT_EQ(fake.taps.createdCount, taps);

    // A real change is stored once and also moves the running pin to the new display.
    m.selectDisplay(mainDisplayID);
    EXPECT_EQ(fake.settings.writeCount(QuillmerePreferences::selectedDisplayIDKey), writes + 1);
    EXPECT_EQ(m.guardService().lockedDisplayIdentifier(), mainDisplayID);
}

TEST_F(SelectionFixUpTest, SelectDisplayInPreventModeStoresWithoutRestart) {
    QuillmereModel& m = makeModel();
    m.toggleHideDockOnAllDisplays();
    // Without a running guard, the unchanged tap count below would prove nothing.
    ASSERT_TRUE(m.isGuardRunning());
    const int taps = fake.taps.createdCount;

    // This mode covers all displays, so the choice is only stored and the tap already made stays
    // in use.
    m.selectDisplay(mainDisplayID);

    EXPECT_EQ(fake.taps.createdCount, taps);
    EXPECT_EQ(fake.settings.readString(QuillmerePreferences::selectedDisplayIDKey),
              std::string(mainDisplayID));
}

} // namespace
} // namespace quillmere::test
