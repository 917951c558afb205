/*
 * Checks the settings store against simulated preferences, in both directions. Tests write through
 * the store and look at the stored value, or write as another process and read through the store.
 * Types are part of the contract: a key that holds another type reads as absent, so the caller can
 * fall back to its default.
 */
#include "platform/macos/PreferencesSettingsStore.h"

#include "MacSimulationFixture.h"

namespace quillmere::testing_support {
namespace {

using macsim::Domain;
using macsim::Host;
using macsim::Simulation;
using macsim::User;
using macsim::Value;

// The store is given no domain, so this is where its writes have to land: the application's own,
// for the current user on any host.
const Domain own{"com.quillmere.Quillmere", User::current, Host::any};

class PreferencesSettingsStoreTest : public ::testing::Test {
protected:
    SimulationScope scope;
    macos::PreferencesSettingsStore store;
};

TEST_F(PreferencesSettingsStoreTest, StoresEachKeyUnderItsOwnNameAndTypeAtOnce) {
    store.writeString("selectedDisplayID", uuidTextA);
    store.writeBool("isQuillmereEnabled", true);
    store.writeBool("hidesDockOnAllDisplays", false);
    store.writeString("appLanguage", "chinese");
    store.writeString("temporaryUnlockModifier", "command");

    // Read straight after the writes with no flush in between, so the store must write out by
    // itself. Value compares type as well as content.
    EXPECT_EQ(Simulation::storedValue(own, "selectedDisplayID"), Value(std::string(uuidTextA)));
    EXPECT_EQ(Simulation::storedValue(own, "isQuillmereEnabled"), Value(true));
    EXPECT_EQ(Simulation::storedValue(own, "hidesDockOnAllDisplays"), Value(false));
    EXPECT_EQ(Simulation::storedValue(own, "appLanguage"), Value(std::string("chinese")));
    EXPECT_EQ(Simulation::storedValue(own, "temporaryUnlockModifier"),
              Value(std::string("command")));
}

TEST_F(PreferencesSettingsStoreTest, ReadsBackWhatItWroteAndNothingOfAnotherType) {
    store.writeBool("isQuillmereEnabled", true);
    store.writeString("appLanguage", "english");

    EXPECT_EQ(store.readBool("isQuillmereEnabled"), true);
    EXPECT_EQ(store.readString("appLanguage"), "english");
    EXPECT_EQ(store.readString("isQuillmereEnabled"), std::nullopt);
    EXPECT_EQ(store.readBool("appLanguage"), std::nullopt);
    // This key was never written; absent must differ from false.
    EXPECT_EQ(store.readBool("hidesDockOnAllDisplays"), std::nullopt);
}

TEST_F(PreferencesSettingsStoreTest, ReadsWhatDefaultsWroteBeforeTheStart) {
    Simulation::writeFromOtherProcess(own, "temporaryUnlockModifier", std::string("shift"));
    // A number is not accepted as a Boolean, even 1.0, so the read below finds nothing.
    Simulation::writeFromOtherProcess(own, "isQuillmereEnabled", 1.0);

    EXPECT_EQ(store.readString("temporaryUnlockModifier"), "shift");
    EXPECT_EQ(store.readBool("isQuillmereEnabled"), std::nullopt);
}

TEST_F(PreferencesSettingsStoreTest, RemovingDeletesTheKeyFromDisk) {
    store.writeString("selectedDisplayID", uuidTextA);
    store.remove("selectedDisplayID");

    // The key itself must be gone, not left behind with an empty text.
    EXPECT_EQ(Simulation::storedValue(own, "selectedDisplayID"), std::nullopt);
    EXPECT_EQ(store.readString("selectedDisplayID"), std::nullopt);
}

} // namespace
} // namespace quillmere::testing_support
