/*
 * Checks the order in which the settings opener tries its addresses for a place. The test passes
 * two callbacks, one for URLs and one for the application's path, and both note what they were
 * given in a single list. The URL callback's answer decides whether the search goes on, and the
 * application is the last resort.
 */
#include "platform/macos/SettingsAddresses.h"

#include "CaseName.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillmere::testing_support {
namespace {

using platform::SettingsPlace;

// One row: which URLs are turned down and the attempts that must follow. With acceptsUrls false
// every URL fails, whatever refused contains.
struct FallbackCase {
    const char* name;
    SettingsPlace place;
    std::vector<std::string> refused;
    bool acceptsUrls;
    std::vector<std::string> tried; // in order, the application's path counting last
    friend void PrintTo(const FallbackCase& row, std::ostream* out) { *out << row.name; }
};

class SettingsAddressesTest : public ::testing::TestWithParam<FallbackCase> {};

// Comparing the whole list checks the order and also that nothing more is tried after a success.
TEST_P(SettingsAddressesTest, TriesEachPageInTurnThenTheApplication) {
    std::vector<std::string> tried;
    macos::openSettingsPlace(
        GetParam().place,
        [&](const std::string& url) {
            tried.push_back(url);
            // GetParam returns a reference to the stored row, so both iterators belong to the same
            // vector and may be compared.
            return GetParam().acceptsUrls &&
                   std::ranges::find(GetParam().refused, url) == GetParam().refused.end();
        },
        [&](const std::string& path) {
            tried.push_back(path);
            // Returning false shows that a failure here leads to no further attempt.
            return false; // its result is not looked at
        });
    EXPECT_EQ(tried, GetParam().tried);
}

// The addresses are spelled out again here, so a changed address in the code under test makes a
// row fail.
const std::string desktopPage = "x-apple.systempreferences:com.apple.Desktop-Settings.extension";
const std::string dockPage = "x-apple.systempreferences:com.apple.preference.dock";
const std::string privacyPage =
    "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_Accessibility";
const std::string securityAccessibility =
    "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";
const std::string security = "x-apple.systempreferences:com.apple.preference.security";
const std::string application = "/System/Applications/System Settings.app";

// In PermissionFirstTwoRefused the third URL is accepted, so the list ends there with three
// entries and no application. The last two rows expect the same four attempts for different
// reasons: each URL refused by name, or no URL accepted at all.
INSTANTIATE_TEST_SUITE_P(
    Places, SettingsAddressesTest,
    ::testing::Values(
        FallbackCase{"DockFirstOpens", SettingsPlace::dock, {}, true, {desktopPage}},
        FallbackCase{
            "DockSecondOpens", SettingsPlace::dock, {desktopPage}, true, {desktopPage, dockPage}},
        FallbackCase{"DockNeitherOpens",
                     SettingsPlace::dock,
                     {},
                     false,
                     {desktopPage, dockPage, application}},
        FallbackCase{"PermissionFirstOpens", SettingsPlace::permission, {}, true, {privacyPage}},
        FallbackCase{"PermissionFirstRefused",
                     SettingsPlace::permission,
                     {privacyPage},
                     true,
                     {privacyPage, securityAccessibility}},
        FallbackCase{"PermissionFirstTwoRefused",
                     SettingsPlace::permission,
                     {privacyPage, securityAccessibility},
                     true,
                     {privacyPage, securityAccessibility, security}},
        FallbackCase{"PermissionAllRefused",
                     SettingsPlace::permission,
                     {privacyPage, securityAccessibility, security},
                     true,
                     {privacyPage, securityAccessibility, security, application}},
        FallbackCase{"PermissionNoHandlerForUrls",
                     SettingsPlace::permission,
                     {},
                     false,
                     {privacyPage, securityAccessibility, security, application}}),
    CaseName());

} // namespace
} // namespace quillmere::testing_support
