/*
 * Checks that PlankDockPreferences reads the edge and hiding of the first enabled Plank dock from
 * GSettings, and reports no value when the schema is not installed. Each test prepares a scratch
 * data directory and the environment in the parent, then runs its scenario in a child. finish()
 * ends the child, and its exit code is the result.
 */
#include "platform/linux/PlankDockPreferences.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace quillmere::desktop {
namespace {

namespace fs = std::filesystem;

// Settings schemas with the keys the dock keeps, written for this test.
constexpr const char* dockSchemas = R"(<schemalist>
  <enum id="test.dock-position">
    <value nick="left" value="0"/>
    <value nick="right" value="1"/>
    <value nick="top" value="2"/>
    <value nick="bottom" value="3"/>
  </enum>
  <enum id="test.dock-hide">
    <value nick="none" value="0"/>
    <value nick="intelligent" value="1"/>
  </enum>
  <schema id="net.launchpad.plank" path="/net/launchpad/plank/">
    <key name="enabled-docks" type="as"><default>['dock1']</default></key>
  </schema>
  <schema id="net.launchpad.plank.dock.settings">
    <key name="position" enum="test.dock-position"><default>'bottom'</default></key>
    <key name="hide-mode" enum="test.dock-hide"><default>'intelligent'</default></key>
  </schema>
</schemalist>
)";

// An empty optional is unequal to any string, so comparing the result with an edge also fails when
// there is no value.
std::optional<std::string> orientation(const PlankDockPreferences& preferences) {
    return preferences.position();
}

// GSettings reads its schema directories once per process, so each case runs
// in a child (a death test) with a data directory of its own.
class PlankDockPreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(QUILLMERE_LINUX_TEST_SCRATCH_DIR);
        std::string pattern = std::string(QUILLMERE_LINUX_TEST_SCRATCH_DIR) + "/gsettings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // Left empty here: only installSchemas() fills it, and the test without a schema depends
        // on that.
        fs::create_directories(root_ / "data" / "glib-2.0" / "schemas");
        fs::create_directories(root_ / "home");
    }
    void TearDown() override { fs::remove_all(root_); }

    void installSchemas() {
        const fs::path directory = root_ / "data" / "glib-2.0" / "schemas";
        std::ofstream(directory / "test.dock.gschema.xml") << dockSchemas;
        // GSettings loads the compiled form, not the XML, so the child sees no schema until this
        // has run.
        ASSERT_EQ(std::system(("glib-compile-schemas '" + directory.string() + "'").c_str()), 0);
    }

    void isolate() const {
        setenv("XDG_DATA_DIRS", (root_ / "data").c_str(), 1);
        setenv("XDG_DATA_HOME", (root_ / "home").c_str(), 1);
        unsetenv("GSETTINGS_SCHEMA_DIR");
        // Writes stay in the child's memory, so it starts from the defaults and the user's
        // settings are not touched.
        setenv("GSETTINGS_BACKEND", "memory", 1);
    }

    fs::path root_;
};

[[noreturn]] void finish(bool passed, const char* what) {
    if (!passed) {
        std::fputs(what, stderr);
    }
    std::fflush(stderr);
    _exit(passed ? 0 : 1);
}

[[noreturn]] void expectNoValue() {
    PlankDockPreferences preferences;
    // g_settings_new aborts the process on a schema that is not installed, so leaving with 0 also
    // shows that no missing schema was opened that way.
    finish(!orientation(preferences) && !preferences.hides(), "a value without a schema");
}

[[noreturn]] void expectTheFirstEnabledDocksPosition() {
    // One object lives through all the writes below, so it has to give the current value each
    // time, not the one from its construction.
    PlankDockPreferences preferences;
    if (orientation(preferences) != "bottom") {
        finish(false, "the default position is not bottom");
    }
    GSettings* dock1 = g_settings_new_with_path("net.launchpad.plank.dock.settings",
                                                "/net/launchpad/plank/docks/dock1/");
    g_settings_set_string(dock1, "position", "left");
    if (orientation(preferences) != "left") {
        finish(false, "a changed position is not read");
    }
    GSettings* dock2 = g_settings_new_with_path("net.launchpad.plank.dock.settings",
                                                "/net/launchpad/plank/docks/dock2/");
    g_settings_set_string(dock2, "position", "right");
    GSettings* plank = g_settings_new("net.launchpad.plank");
    // dock1 is still on the left, so "right" can only come from dock2, now first in the list.
    const char* docks[] = {"dock2", "dock1", nullptr};
    g_settings_set_strv(plank, "enabled-docks", docks);
    if (orientation(preferences) != "right") {
        finish(false, "the first enabled dock is not the one read");
    }
    // dock1 keeps the default, intelligent, so a present false has to come from dock2; an empty
    // optional would not pass either.
    g_settings_set_string(dock2, "hide-mode", "none");
    finish(preferences.hides() == std::optional(false),
           "the first enabled dock's hiding is not read");
}

TEST_F(PlankDockPreferencesTest, WithoutTheDocksSchemaThereIsNoValue) {
    isolate();
    EXPECT_EXIT(expectNoValue(), ::testing::ExitedWithCode(0), "");
}

TEST_F(PlankDockPreferencesTest, ReadsThePositionOfTheFirstEnabledDock) {
    installSchemas();
    isolate();
    EXPECT_EXIT(expectTheFirstEnabledDocksPosition(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace quillmere::desktop
