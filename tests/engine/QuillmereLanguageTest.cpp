/*
 * Fixes how a language setting turns into text. Raw values must convert exactly in both
 * directions; the system setting is resolved by systemPreferredLanguage from the platform's
 * ordered list and then its locale; and localized picks one of two texts, asking the platform only
 * when the setting is system. A fake language source supplies the platform's answers and counts
 * how often it is read.
 */
#include "engine/QuillmereLanguage.h"

#include "CaseName.h"
#include "platform/fake/FakeServices.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(QuillmereLanguage, CasesAndRawValues) {
    EXPECT_EQ(allQuillmereLanguages,
              (std::array{QuillmereLanguage::system, QuillmereLanguage::english,
                          QuillmereLanguage::chinese}));
    for (const QuillmereLanguage language : allQuillmereLanguages) {
        EXPECT_EQ(quillmereLanguageFromRawValue(rawValue(language)), language);
    }
    EXPECT_EQ(rawValue(QuillmereLanguage::system), "system");
    EXPECT_EQ(rawValue(QuillmereLanguage::english), "english");
    EXPECT_EQ(rawValue(QuillmereLanguage::chinese), "chinese");
    // Near misses on purpose: wrong case, a language code, nothing, and a trailing space. None is
    // trimmed or folded here, unlike the platform's candidates below.
    for (const char* raw : {"Chinese", "zh", "", "English", "system "}) {
        EXPECT_EQ(quillmereLanguageFromRawValue(raw), std::nullopt) << raw;
    }
}

struct RuleCase {
    const char* name;
    friend void PrintTo(const RuleCase& row, std::ostream* os) { *os << row.name; }
    // Tried in order, with fallback as the last candidate; if none is recognised the result is
    // English.
    std::vector<std::string> preferred;
    std::string fallback;
    QuillmereLanguage expected;
};

class SystemPreferredLanguage : public testing::TestWithParam<RuleCase> {};

TEST_P(SystemPreferredLanguage, FirstRecognisedCandidateWins) {
    EXPECT_EQ(systemPreferredLanguage(GetParam().preferred, GetParam().fallback),
              GetParam().expected);
}

// A candidate is trimmed, lowered and has its underscores treated as hyphens, so " " is skipped
// and "ZH_tw" counts as Chinese. The code has to stand alone or be followed by a separator. In
// LookalikesAreSkipped, "zhx", "eng" and "english" are passed over and the fallback "zh" decides;
// had "eng" counted, the answer would be English.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemPreferredLanguage,
    testing::Values(
        RuleCase{"NothingRecognised", {"fr-FR", "de-DE"}, "fr_FR", QuillmereLanguage::english},
        RuleCase{"LocaleAloneDecides", {}, "zh_CN", QuillmereLanguage::chinese},
        RuleCase{
            "TrimmedUnderscoredLowered", {" ", "ZH_tw", "\n"}, "en_US", QuillmereLanguage::chinese},
        RuleCase{
            "LookalikesAreSkipped", {"zhx", "eng", "english"}, "zh", QuillmereLanguage::chinese},
        RuleCase{"LookalikesOnly", {"zhx", "eng", "english"}, "", QuillmereLanguage::english},
        RuleCase{"EnExactly", {"en"}, "zh_CN", QuillmereLanguage::english},
        RuleCase{"UpperCaseEnglish", {"EN-gb"}, "zh_CN", QuillmereLanguage::english},
        RuleCase{"LaterChineseAfterUnknown",
                 {"fr-FR", "zh-Hans-CN"},
                 "en_US",
                 QuillmereLanguage::chinese},
        RuleCase{"EnglishBeforeChinese", {"en-US", "zh-Hans"}, "zh_CN", QuillmereLanguage::english},
        RuleCase{"TraditionalIsChinese", {"zh-Hant-HK"}, "en_US", QuillmereLanguage::chinese},
        RuleCase{"Empty", {}, "", QuillmereLanguage::english}),
    testing_support::CaseName{});

TEST(Localized, FixedLanguagesNeverAskThePlatform) {
    fake::FakeLanguageSource languages;
    // Set to Chinese so that asking the platform by mistake would give the wrong text for English
    // as well as a read.
    languages.preferred = {"zh-Hans"};
    EXPECT_EQ(localized(QuillmereLanguage::english, "Hello", "你好", languages), "Hello");
    EXPECT_EQ(localized(QuillmereLanguage::chinese, "Hello", "你好", languages), "你好");
    EXPECT_EQ(languages.reads, 0);
}

// The same source is changed between calls, so a result cached from the first call would fail
// here.
TEST(Localized, SystemFollowsAChangeBetweenTwoTexts) {
    fake::FakeLanguageSource languages;
    EXPECT_EQ(localized(QuillmereLanguage::system, "Hello", "你好", languages), "Hello");
    languages.preferred = {"zh-Hans-CN"};
    EXPECT_EQ(localized(QuillmereLanguage::system, "Hello", "你好", languages), "你好");
    // The list has to be emptied first, since a recognised entry in it wins over the locale.
    languages.preferred = {};
    languages.locale = "en_GB";
    EXPECT_EQ(localized(QuillmereLanguage::system, "Hello", "你好", languages), "Hello");
}

} // namespace
} // namespace quillmere
