#include "engine/DockUtils.h"

#include "CaseName.h"
#include "engine/DockMouseGuard.h"
#include "platform/fake/FakeServices.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using platform::PreferenceValue;

struct PositionCase {
    const char* name;
    friend void PrintTo(const PositionCase& row, std::ostream* os) { *os << row.name; }
    std::optional<PreferenceValue> stored;
    DockPosition expected;
};

class DockPositionLookup : public testing::TestWithParam<PositionCase> {};

TEST_P(DockPositionLookup, MapsTheStoredOrientation) {
    fake::FakeDockPreferences dock;
    if (GetParam().stored) {
        dock.anyHost["orientation"] = *GetParam().stored;
    }
    EXPECT_EQ(DockUtils::getDockPosition(dock), GetParam().expected);
    EXPECT_EQ(dock.synchronizations, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Values, DockPositionLookup,
    testing::Values(
        PositionCase{"Absent", std::nullopt, DockPosition::bottom},
        PositionCase{"Top", PreferenceValue{std::string("top")}, DockPosition::top},
        PositionCase{"Left", PreferenceValue{std::string("left")}, DockPosition::left},
        PositionCase{"Right", PreferenceValue{std::string("right")}, DockPosition::right},
        PositionCase{"Bottom", PreferenceValue{std::string("bottom")}, DockPosition::bottom},
        PositionCase{"Number", PreferenceValue{2.0}, DockPosition::bottom},
        PositionCase{"Boolean", PreferenceValue{true}, DockPosition::bottom},
        PositionCase{"OtherKind", PreferenceValue{platform::OtherPreferenceValue{}},
                     DockPosition::bottom},
        PositionCase{"CapitalLeft", PreferenceValue{std::string("Left")},
                     DockPosition::unrecognized},
        PositionCase{"LeadingSpace", PreferenceValue{std::string(" left")},
                     DockPosition::unrecognized},
        PositionCase{"Empty", PreferenceValue{std::string("")}, DockPosition::unrecognized}),
    testing_support::CaseName{});

TEST(DockPreference, LooksUpAnyHostThenCurrentHostThenTheAppValue) {
    fake::FakeDockPreferences dock;
    dock.appValues["orientation"] = std::string("top");
    EXPECT_EQ(DockUtils::getDockPosition(dock), DockPosition::top);
    dock.currentHost["orientation"] = std::string("right");
    EXPECT_EQ(DockUtils::getDockPosition(dock), DockPosition::right);
    dock.anyHost["orientation"] = std::string("left");
    EXPECT_EQ(DockUtils::getDockPosition(dock), DockPosition::left);
    EXPECT_EQ(dock.synchronizations, 3);
}

TEST(DockPreference, AValueOfAnyKindStopsTheLookup) {
    fake::FakeDockPreferences dock;
    dock.anyHost["orientation"] = 1.0;
    dock.currentHost["orientation"] = std::string("left");
    EXPECT_EQ(DockUtils::readDockPreference(dock, "orientation"), PreferenceValue{1.0});
    EXPECT_EQ(DockUtils::getDockPosition(dock), DockPosition::bottom);
    EXPECT_EQ(DockUtils::readDockPreference(dock, "autohide"), std::nullopt);
}

struct SettingsCase {
    const char* name;
    friend void PrintTo(const SettingsCase& row, std::ostream* os) { *os << row.name; }
    std::vector<std::string> refused;
    bool acceptsUrls;
    std::vector<std::string> expectedOpened;
};

class DockSettingsPage : public testing::TestWithParam<SettingsCase> {};

TEST_P(DockSettingsPage, TriesEachTargetUntilOneOpens) {
    fake::FakeOpener opener;
    opener.refusedLocations = GetParam().refused;
    opener.acceptsUrls = GetParam().acceptsUrls;
    DockMouseGuard::openDesktopAndDockSettings(opener);
    EXPECT_EQ(opener.opened, GetParam().expectedOpened);
}

const std::string desktopPage = "x-apple.systempreferences:com.apple.Desktop-Settings.extension";
const std::string dockPage = "x-apple.systempreferences:com.apple.preference.dock";
const std::string settingsApp = "/System/Applications/System Settings.app";

INSTANTIATE_TEST_SUITE_P(
    Outcomes, DockSettingsPage,
    testing::Values(SettingsCase{"FirstOpens", {}, true, {desktopPage}},
                    SettingsCase{"SecondOpens", {desktopPage}, true, {desktopPage, dockPage}},
                    SettingsCase{"NeitherOpens", {}, false, {desktopPage, dockPage, settingsApp}}),
    testing_support::CaseName{});

} // namespace
} // namespace quillmere
