/*
 * Checks which language display names come out in and which name a display gets. The localizer is
 * built on a fake settings store and a fake language source and reads both again at each call, so
 * a test can change them under the same localizer. The language is settled first, from the
 * appLanguage setting and then the system. The name is then the built-in label, the trimmed
 * platform name, or a numbered or unknown fallback.
 */
#include "engine/QuillmereDisplayNameLocalizer.h"

#include "CaseName.h"
#include "platform/fake/FakeServices.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using Language = QuillmereDisplayLanguage;

// An appLanguage of nullopt leaves the setting out of the store, which is not the same as storing
// an unrecognised word.
struct LanguageCase {
    const char* name;
    friend void PrintTo(const LanguageCase& row, std::ostream* os) { *os << row.name; }
    std::optional<std::string> appLanguage;
    std::vector<std::string> preferred;
    std::string locale;
    Language expected;
};

class DisplayNameLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(DisplayNameLanguage, FollowsTheSettingAndTheSystem) {
    fake::FakeSettingsStore settings;
    fake::FakeLanguageSource languages;
    if (GetParam().appLanguage) {
        settings.values["appLanguage"] = *GetParam().appLanguage;
    }
    languages.preferred = GetParam().preferred;
    languages.locale = GetParam().locale;
    const QuillmereDisplayNameLocalizer localizer(settings, languages);
    // Indexed by the Language value, so the order has to match the enum: simplified, traditional,
    // English.
    const char* const builtIn[] = {"内建显示器", "內建顯示器", "Display"};
    // The built-in flag is set, so the result depends on the language alone and reveals which one
    // was chosen.
    EXPECT_EQ(localizer.localizedDisplayName("", 1, true),
              builtIn[static_cast<int>(GetParam().expected)]);
    // Working out the language must not store it as a setting.
    EXPECT_TRUE(settings.writes.empty());
}

// Without a recognised setting, the first known entry of the preferred list wins, then the locale,
// then English. So {"fr-FR", "de"} with zh_TW gives traditional. The setting "chinese" skips the
// list and lets the locale pick the script. Tags are compared by whole parts: "zhx" is not
// Chinese, and "zh-hantx" is Chinese but not Hant. Entries of the list are trimmed, but the locale
// is not, so " zh_TW" falls back to simplified.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayNameLanguage,
    testing::Values(
        LanguageCase{"SystemEnglishFirst",
                     std::nullopt,
                     {"en-US", "zh-Hant-TW"},
                     "en_US",
                     Language::english},
        LanguageCase{"SystemTraditionalFirst",
                     std::nullopt,
                     {"zh-Hant-TW", "en-US"},
                     "en_US",
                     Language::traditionalChinese},
        LanguageCase{"SystemHongKongUnderscore",
                     std::nullopt,
                     {"zh_HK"},
                     "en_US",
                     Language::traditionalChinese},
        LanguageCase{
            "SystemHantAlone", std::nullopt, {"zh-Hant"}, "en_US", Language::traditionalChinese},
        LanguageCase{"SystemMacau", std::nullopt, {"zh-MO"}, "en_US", Language::traditionalChinese},
        LanguageCase{
            "SystemSimplified", std::nullopt, {"zh-Hans-CN"}, "en_US", Language::simplifiedChinese},
        LanguageCase{
            "SystemPlainZh", std::nullopt, {" zh\n"}, "en_US", Language::simplifiedChinese},
        LanguageCase{"SystemUnknownThenLocale",
                     std::nullopt,
                     {"fr-FR", "de"},
                     "zh_TW",
                     Language::traditionalChinese},
        LanguageCase{"SystemNothingKnown", std::nullopt, {"fr-FR"}, "fr_FR", Language::english},
        LanguageCase{"SystemZhxSkippedHantxIsSimplified",
                     std::nullopt,
                     {"zhx", "zh-hantx"},
                     "fr",
                     Language::simplifiedChinese},
        LanguageCase{"UnrecognisedSettingIsSystem",
                     "Chinese",
                     {"zh-TW"},
                     "en_US",
                     Language::traditionalChinese},
        LanguageCase{"English", "english", {"zh-Hant-TW"}, "zh_TW", Language::english},
        LanguageCase{
            "ChineseWithTaiwanLocale", "chinese", {"en-US"}, "zh_TW", Language::traditionalChinese},
        LanguageCase{"ChineseWithHantLocale",
                     "chinese",
                     {"en-US"},
                     "zh-Hant_HK",
                     Language::traditionalChinese},
        LanguageCase{
            "ChineseWithUsLocale", "chinese", {"zh-Hant-TW"}, "en_US", Language::simplifiedChinese},
        LanguageCase{
            "ChineseLocaleIsNotTrimmed", "chinese", {}, " zh_TW", Language::simplifiedChinese}),
    testing_support::CaseName{});

TEST(DisplayNames, NamesInEachLanguage) {
    fake::FakeSettingsStore settings;
    fake::FakeLanguageSource languages;
    const QuillmereDisplayNameLocalizer localizer(settings, languages);
    struct Row {
        const char* appLanguage;
        const char* locale;
        const char* numbered;
        const char* unknown;
        const char* builtIn;
    };
    // Both Chinese rows store the same setting; the locale alone makes the difference between the
    // two scripts.
    for (const Row& row : {Row{"english", "en_US", "Display 7", "Unknown Display", "Display"},
                           Row{"chinese", "zh_CN", "显示器 7", "未知显示器", "内建显示器"},
                           Row{"chinese", "zh_TW", "顯示器 7", "未知顯示器", "內建顯示器"}}) {
        settings.values["appLanguage"] = std::string(row.appLanguage);
        languages.locale = row.locale;
        EXPECT_EQ(localizer.fallbackDisplayName(7), row.numbered);
        EXPECT_EQ(localizer.fallbackDisplayName(std::nullopt), row.unknown);
        // A name of nothing but white space counts as missing, so the number is used, or the
        // unknown label if there is no number either.
        EXPECT_EQ(localizer.localizedDisplayName(" \t\n", 7, false), row.numbered);
        EXPECT_EQ(localizer.localizedDisplayName("", std::nullopt, false), row.unknown);
        // The built-in flag outranks a usable platform name.
        EXPECT_EQ(localizer.localizedDisplayName("LG UltraFine", 7, true), row.builtIn);
        EXPECT_EQ(localizer.localizedDisplayName("LG UltraFine", 7, false), "LG UltraFine");
    }
}

TEST(DisplayNames, PlatformNameIsTrimmedOfSpacesAndLineBreaks) {
    fake::FakeSettingsStore settings;
    fake::FakeLanguageSource languages;
    const QuillmereDisplayNameLocalizer localizer(settings, languages);
    EXPECT_EQ(localizer.localizedDisplayName("  DELL U2720Q\n", 1, false), "DELL U2720Q");
    // No-break space, ideographic space and line separator take several bytes in UTF-8, so
    // trimming has to remove whole characters and not single bytes.
    EXPECT_EQ(localizer.localizedDisplayName("\u00A0\u3000Studio Display\u2028", 1, false),
              "Studio Display");
    EXPECT_EQ(localizer.localizedDisplayName("\u3000\u00A0", 1, false), "Display 1");
    // Spaces inside the name are kept, even double ones.
    EXPECT_EQ(localizer.localizedDisplayName("  two  words ", 1, false), "two  words");
    // The last byte is the start of a cut-off UTF-8 character, the same byte that begins an
    // ideographic space. It must be left in place and not taken for one.
    EXPECT_EQ(localizer.localizedDisplayName("显示器\xE3", 1, false), "显示器\xE3");
}

TEST(DisplayNames, LanguageIsReadAtEachCall) {
    fake::FakeSettingsStore settings;
    fake::FakeLanguageSource languages;
    const QuillmereDisplayNameLocalizer localizer(settings, languages);
    EXPECT_EQ(localizer.fallbackDisplayName(2), "Display 2");
    // The localizer already exists, so a language cached when it was built or first used would
    // fail here.
    languages.preferred = {"zh-Hans"};
    EXPECT_EQ(localizer.fallbackDisplayName(2), "显示器 2");
    // The explicit setting now outranks the Chinese entry that is still in the preferred list.
    settings.values["appLanguage"] = std::string("english");
    EXPECT_EQ(localizer.fallbackDisplayName(2), "Display 2");
}

} // namespace
} // namespace quillmere
