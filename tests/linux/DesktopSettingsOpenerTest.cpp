/*
 * Checks which programs are started, in which order, when a settings place is opened, and when the
 * user gets a notice instead. The fixture replaces the launcher, the link opener and the notice
 * with recorders, so these tests start no real program. The last test is the exception: it runs
 * the real launcher and waits for the file its program creates.
 */
#include "platform/linux/DesktopSettingsOpener.h"

#include "platform/fake/FakeServices.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace quillmere::desktop {
namespace {

// Programs "installed" by name; every start asked for is recorded.
struct DesktopSettingsOpenerTest : ::testing::Test {
    std::set<std::string> installed;
    std::vector<std::string> started;
    std::vector<SettingsPlace> notices;
    Desktop desktop{"XFCE", DockKind::plank, platform::TrustGrant::nothing};
    fake::FakeOpener links;
    // Declared last because it holds a reference to links and its callbacks use the other members.
    // The desktop is asked for through a callback, so a test can replace it after the opener is
    // built.
    DesktopSettingsOpener opener{
        links, [this] { return desktop; },
        [this](SettingsPlace place) { notices.push_back(place); },
        [this](const std::string& program, const std::vector<std::string>& arguments) {
            std::string line = program;
            for (const std::string& argument : arguments) {
                line += " " + argument;
            }
            // Recorded before the answer, so a refused start appears in the list as well. The
            // answer is what makes the opener stop or try its next candidate.
            started.push_back(line);
            return installed.contains(program);
        }};
};

using Lines = std::vector<std::string>;
using Places = std::vector<SettingsPlace>;

TEST_F(DesktopSettingsOpenerTest, TheDocksPreferencesOpenFirst) {
    installed = {"plank", "xfce4-settings-manager"};
    opener.openSettings(SettingsPlace::dock);
    EXPECT_EQ(started, Lines{"plank --preferences"});
    EXPECT_TRUE(links.opened.empty());
    EXPECT_TRUE(notices.empty());
}

TEST_F(DesktopSettingsOpenerTest, WithoutTheDocksProgramTheDesktopsSettingsOpen) {
    installed = {"xfce4-settings-manager"};
    opener.openSettings(SettingsPlace::dock);
    EXPECT_EQ(started, (Lines{"plank --preferences", "xfce4-settings-manager"}));
    EXPECT_TRUE(notices.empty());
}

TEST_F(DesktopSettingsOpenerTest, WhenNothingOpensTheUserIsToldSo) {
    opener.openSettings(SettingsPlace::dock);
    // Nothing is installed, so each start is refused and the opener goes through nine attempts
    // before the single notice. A change to the candidates for this desktop and dock changes this
    // number.
    EXPECT_EQ(started.size(), 9u);
    EXPECT_EQ(notices, Places{SettingsPlace::dock});
}

TEST_F(DesktopSettingsOpenerTest, OnX11ThePermissionNeedsNothingAndSaysSo) {
    installed = {"gnome-extensions-app", "xfce4-settings-manager"};
    opener.openSettings(SettingsPlace::permission);
    // Refused starts would be recorded too, so an empty list means that none was attempted.
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(notices, Places{SettingsPlace::permission});
}

TEST_F(DesktopSettingsOpenerTest, OnGnomeTheExtensionsApplicationOpens) {
    desktop = {"GNOME", DockKind::dashToDock, platform::TrustGrant::shellExtension};
    installed = {"gnome-extensions-app"};
    opener.openSettings(SettingsPlace::permission);
    EXPECT_EQ(started, Lines{"gnome-extensions-app"});
    EXPECT_TRUE(notices.empty());
}

TEST_F(DesktopSettingsOpenerTest, OtherLocationsGoToTheDesktopsHandlers) {
    // The fake turns this location down but still records it, so the test sees both the returned
    // false and the order of the requests.
    links.refusedLocations = {"mailto:a@b.example"};
    EXPECT_TRUE(opener.openUrl("https://quillmere.example/privacy"));
    EXPECT_FALSE(opener.openUrl("mailto:a@b.example"));
    EXPECT_TRUE(opener.openFile("/tmp"));
    EXPECT_EQ(links.opened,
              (Lines{"https://quillmere.example/privacy", "mailto:a@b.example", "/tmp"}));
    EXPECT_TRUE(started.empty());
}

TEST(DesktopSettingsProgram, StartsFromThePathWithItsArgumentsAsGiven) {
    // A shell would split this name at the spaces and the semicolon and expand the $( ) part. The
    // file appears under exactly this name only if the argument reaches the program whole.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "quillmere opener test; $(no shell)";
    // A file left by an earlier run would satisfy the check below without any program having run.
    std::filesystem::remove(file);
    ASSERT_TRUE(DesktopSettingsOpener::startProgram("touch", {file.string()}));
    // Bounded only so that a program that never ran fails instead of hanging.
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);
    EXPECT_FALSE(DesktopSettingsOpener::startProgram("quillmere-no-such-program", {}));
}

} // namespace
} // namespace quillmere::desktop
