/*
 * Checks the legacy identifier string and the rules that choose between it and the UUID as a
 * screen's id. The string joins number, width, height, colour bits and colour space with hyphens,
 * writing a present optional as Optional(...) and an absent one as nil. The first table compares
 * it with literal text; the second calls legacyIdentifier for its expected values, so it depends
 * on the first to pin the form itself.
 */
#include "platform/ScreenIdentity.h"

#include "CaseName.h"

#include <gtest/gtest.h>
#include <limits>

namespace quillmere::platform {
namespace {

constexpr const char* uuidA = "0F6E1C2A-3B4D-4E5F-8A9B-0C1D2E3F4A5B";
constexpr const char* uuidB = "11111111-2222-5333-8444-555555555555";
// The quotes are part of the expected text: a colour space name appears quoted inside
// Optional(...).
constexpr const char* calibrated = R"(Optional("NSCalibratedRGBColorSpace"))";

// Leaves both UUIDs unset; the legacy rows build on this and vary the size, or replace number and
// colour through with().
ScreenFacts sized(double width, double height) {
    return {.number = 1,
            .width = width,
            .height = height,
            .colour = ScreenIdentity::unnamedColourSpace()};
}

// Replaces both number and colour, so a row that changes only one must pass the other again.
ScreenFacts with(ScreenFacts facts, std::optional<std::uint32_t> number, ScreenColour colour) {
    facts.number = number;
    facts.colour = std::move(colour);
    return facts;
}

struct LegacyCase {
    const char* name;
    friend void PrintTo(const LegacyCase& row, std::ostream* os) { *os << row.name; }
    ScreenFacts facts;
    std::string expected;
};

class LegacyIdentifier : public testing::TestWithParam<LegacyCase> {};

TEST_P(LegacyIdentifier, MatchesTheStoredFormCharacterForCharacter) {
    EXPECT_EQ(ScreenIdentity::legacyIdentifier(GetParam().facts), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, LegacyIdentifier,
    testing::Values(
        LegacyCase{"Typical", sized(1920, 1080),
                   std::string("Optional(1)-1920.0-1080.0-Optional(8)-") + calibrated},
        LegacyCase{"HalfPoints", sized(1329.5, 0.5),
                   std::string("Optional(1)-1329.5-0.5-Optional(8)-") + calibrated},
        LegacyCase{"ShortestDigits", sized(0.1, 1234.5678),
                   std::string("Optional(1)-0.1-1234.5678-Optional(8)-") + calibrated},
        LegacyCase{"SmallAndLarge", sized(0.0001, 9007199254740992),
                   std::string("Optional(1)-0.0001-9007199254740992.0-Optional(8)-") + calibrated},
        LegacyCase{"Exponential", sized(0.00001, 1e16),
                   std::string("Optional(1)-1e-05-1e+16-Optional(8)-") + calibrated},
        LegacyCase{"ExponentialWithDigits", sized(1.5e300, 2.5e-7),
                   std::string("Optional(1)-1.5e+300-2.5e-07-Optional(8)-") + calibrated},
        LegacyCase{"Zeros", sized(0, -0.0),
                   std::string("Optional(1)-0.0--0.0-Optional(8)-") + calibrated},
        LegacyCase{"NotNumbers",
                   sized(std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()),
                   std::string("Optional(1)-inf-nan-Optional(8)-") + calibrated},
        LegacyCase{"LargeDisplayNumber",
                   with(sized(2560, 1440), 69733248, ScreenIdentity::unnamedColourSpace()),
                   std::string("Optional(69733248)-2560.0-1440.0-Optional(8)-") + calibrated},
        LegacyCase{"NothingKnown", with(sized(1920, 1080), std::nullopt, {}),
                   "nil-1920.0-1080.0-nil-nil"},
        LegacyCase{"NoNumberOnly",
                   with(sized(1920, 1080), std::nullopt, ScreenIdentity::unnamedColourSpace()),
                   std::string("nil-1920.0-1080.0-Optional(8)-") + calibrated},
        LegacyCase{"StandInWithTheBitsGiven",
                   with(sized(1920, 1080), 1, ScreenIdentity::unnamedColourSpace(10)),
                   std::string("Optional(1)-1920.0-1080.0-Optional(10)-") + calibrated},
        LegacyCase{"BitsWithoutColourSpace", with(sized(1920, 1080), 2, {8, std::nullopt}),
                   "Optional(2)-1920.0-1080.0-Optional(8)-nil"},
        LegacyCase{"TheColourSpaceAsNamed", with(sized(1920, 1080), 1, {10, "Display P3"}),
                   R"(Optional(1)-1920.0-1080.0-Optional(10)-Optional("Display P3"))"},
        LegacyCase{"QuotesInColourSpace", with(sized(1920, 1080), 1, {8, "a\"b\\c'd\te\nf\rg"}),
                   R"(Optional(1)-1920.0-1080.0-Optional(8)-Optional("a\"b\\c\'d\te\nf\rg"))"},
        LegacyCase{"NulInColourSpace", with(sized(1920, 1080), 1, {8, std::string("a\0b", 3)}),
                   R"(Optional(1)-1920.0-1080.0-Optional(8)-Optional("a\0b"))"}),
    testing_support::CaseName{});

// formerIdsBesideLegacy leaves out the legacy string, which the test adds itself. A row with
// idIsUuid set must have a uuid, since the test dereferences it.
struct RuleCase {
    const char* name;
    friend void PrintTo(const RuleCase& row, std::ostream* os) { *os << row.name; }
    std::optional<std::uint32_t> number;
    std::optional<std::string> uuid;
    std::optional<std::string> formerUuid;
    bool idIsUuid;
    std::vector<std::string> formerIdsBesideLegacy;
};

class IdentityRules : public testing::TestWithParam<RuleCase> {};

TEST_P(IdentityRules, GiveTheIdAndEveryOlderFormOnce) {
    const RuleCase& row = GetParam();
    const ScreenFacts facts{.number = row.number,
                            .width = 1920,
                            .height = 1080,
                            .uuid = row.uuid,
                            .formerUuid = row.formerUuid,
                            .colour = ScreenIdentity::unnamedColourSpace()};
    const std::string legacy = ScreenIdentity::legacyIdentifier(facts);
    const ScreenIdentity identity = ScreenIdentity::of(facts);

    EXPECT_EQ(identity.id, row.idIsUuid ? *row.uuid : legacy);
    std::vector<std::string> former;
    // With the UUID as id, the legacy string leads the former ids; when it is the id itself, it
    // must not be listed again.
    if (row.idIsUuid) {
        former.push_back(legacy);
    }
    former.insert(former.end(), row.formerIdsBesideLegacy.begin(), row.formerIdsBesideLegacy.end());
    // Comparing vectors makes both order and repeats count.
    EXPECT_EQ(identity.formerIds, former);
}

// With number 5, uuidA and former uuidB, the id is uuidA and the former ids are the legacy string,
// "5" and uuidB. A former UUID equal to the current one is not listed. Without a number both UUIDs
// are dropped, leaving the legacy string as id and no former ids. Zero is a number like any other
// and yields "0".
INSTANTIATE_TEST_SUITE_P(
    Rules, IdentityRules,
    testing::Values(
        RuleCase{"NumberAndUuid", 5, uuidA, std::nullopt, true, {"5"}},
        RuleCase{"AFormerUuidMatchesButIsNeverTheId", 5, uuidA, uuidB, true, {"5", uuidB}},
        RuleCase{"AFormerUuidEqualToTheUuidOnce", 5, uuidA, uuidA, true, {"5"}},
        RuleCase{"WithoutUuidTheLegacyFormServes", 5, std::nullopt, std::nullopt, false, {"5"}},
        RuleCase{"WithoutUuidAFormerUuidStillMatches", 5, std::nullopt, uuidB, false, {"5", uuidB}},
        RuleCase{"WithoutNumberTheUuidsAreIgnored", std::nullopt, uuidA, uuidB, false, {}},
        RuleCase{"NumberZero", 0, uuidA, std::nullopt, true, {"0"}}),
    testing_support::CaseName{});

} // namespace
} // namespace quillmere::platform
