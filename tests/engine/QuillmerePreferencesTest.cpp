/*
 * Covers how the app language and the temporary unlock modifier are read from and written to a
 * settings store, here a fake one held in memory. Reading falls back to a default, system or
 * option, when the key is absent, the string is unknown or the type is wrong, and it must leave
 * the store untouched. Writing stores the raw value under a fixed key, which the reader then gets
 * back.
 */
#include "engine/QuillmerePreferences.h"

#include "CaseName.h"
#include "platform/fake/FakeServices.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using Stored = std::optional<fake::FakeSettingsStore::Value>;

struct LanguageCase {
    const char* name;
    friend void PrintTo(const LanguageCase& row, std::ostream* os) { *os << row.name; }
    // Empty means the key is not in the store at all, which is a different case from holding an
    // unusable value.
    Stored stored;
    QuillmereLanguage expected;
};

class StoredAppLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(StoredAppLanguage, ReadsWithoutWriting) {
    fake::FakeSettingsStore store;
    if (GetParam().stored) {
        // Set directly in the map and not through the store's interface, so the list of writes
        // stays empty until the code under test runs.
        store.values["appLanguage"] = *GetParam().stored;
    }
    const auto before = store.values;
    EXPECT_EQ(QuillmerePreferences::appLanguage(store), GetParam().expected);
    // Together these two checks forbid repairing a bad value: neither a write nor a silent change
    // is allowed, even when the default is returned.
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(store.values, before);
}

// "Chinese" and "zh" are not raw values, so both read as system and not as Chinese. WrongType
// stores a bool where a string is expected and must give the default as well.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredAppLanguage,
    testing::Values(LanguageCase{"Absent", std::nullopt, QuillmereLanguage::system},
                    LanguageCase{"System", std::string("system"), QuillmereLanguage::system},
                    LanguageCase{"English", std::string("english"), QuillmereLanguage::english},
                    LanguageCase{"Chinese", std::string("chinese"), QuillmereLanguage::chinese},
                    LanguageCase{"CapitalChinese", std::string("Chinese"),
                                 QuillmereLanguage::system},
                    LanguageCase{"Zh", std::string("zh"), QuillmereLanguage::system},
                    LanguageCase{"WrongType", true, QuillmereLanguage::system}),
    testing_support::CaseName{});

struct ModifierCase {
    const char* name;
    friend void PrintTo(const ModifierCase& row, std::ostream* os) { *os << row.name; }
    Stored stored;
    QuillmereModifier expected;
};

// Repeats the language test for the other setting, with its own key and with option as the
// default.
class StoredUnlockModifier : public testing::TestWithParam<ModifierCase> {};

TEST_P(StoredUnlockModifier, ReadsWithoutWriting) {
    fake::FakeSettingsStore store;
    if (GetParam().stored) {
        store.values["temporaryUnlockModifier"] = *GetParam().stored;
    }
    const auto before = store.values;
    EXPECT_EQ(QuillmerePreferences::temporaryUnlockModifier(store), GetParam().expected);
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(store.values, before);
}

// Command, Shift and Control differ from the default, so these rows prove that the stored value is
// really used. An unknown string such as "fn" and the number 3.0 both end in option.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredUnlockModifier,
    testing::Values(ModifierCase{"Absent", std::nullopt, QuillmereModifier::option},
                    ModifierCase{"Command", std::string("command"), QuillmereModifier::command},
                    ModifierCase{"Shift", std::string("shift"), QuillmereModifier::shift},
                    ModifierCase{"Control", std::string("control"), QuillmereModifier::control},
                    ModifierCase{"Fn", std::string("fn"), QuillmereModifier::option},
                    ModifierCase{"CapitalOption", std::string("Option"), QuillmereModifier::option},
                    ModifierCase{"WrongType", 3.0, QuillmereModifier::option}),
    testing_support::CaseName{});

// The keys and values are spelled out as literals because they are the storage format: if either
// changed, settings saved earlier would read as the defaults.
TEST(QuillmerePreferences, WritesRawValuesUnderTheirKeys) {
    fake::FakeSettingsStore store;
    QuillmerePreferences::setAppLanguage(store, QuillmereLanguage::chinese);
    QuillmerePreferences::setTemporaryUnlockModifier(store, QuillmereModifier::command);
    EXPECT_EQ(store.readString("appLanguage"), "chinese");
    EXPECT_EQ(store.readString("temporaryUnlockModifier"), "command");
    // Both writes are done before either is read back, so this also shows that the two settings do
    // not overwrite each other.
    EXPECT_EQ(QuillmerePreferences::appLanguage(store), QuillmereLanguage::chinese);
    EXPECT_EQ(QuillmerePreferences::temporaryUnlockModifier(store), QuillmereModifier::command);
}

} // namespace
} // namespace quillmere
