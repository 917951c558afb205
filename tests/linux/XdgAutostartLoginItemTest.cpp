/*
 * Checks XdgAutostartLoginItem against real files in a scratch directory and against GLib, which
 * loads the written entries and starts the programs they name. registerItem() and unregisterItem()
 * return nothing on success and a message on failure, and status() is read to see that it follows
 * the entry and the program on disk. The programs are small shell scripts that record the path
 * they were started as, so a start through GLib can be compared with the path that was registered.
 */
#include "platform/linux/XdgAutostartLoginItem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gio/gdesktopappinfo.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillmere::desktop {
namespace {

namespace fs = std::filesystem;
using platform::LoginItemStatus;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the path it was started as to $QUILLMERE_TEST_STARTED.
void makeProgram(const fs::path& path) {
    fs::create_directories(path.parent_path());
    // The script writes a .tmp file and renames it, so whoever sees the marker file sees the whole
    // path in it. Without the variable it exits at once and leaves no trace.
    std::ofstream(path) << "#!/bin/sh\n"
                           "[ -n \"$QUILLMERE_TEST_STARTED\" ] || exit 0\n"
                           "printf '%s' \"$0\" >\"$QUILLMERE_TEST_STARTED.tmp\"\n"
                           "mv \"$QUILLMERE_TEST_STARTED.tmp\" \"$QUILLMERE_TEST_STARTED\"\n";
    // Sets the owner's execute bit, which GLib looks for before it accepts an entry's program.
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

// Whether GLib loads the entry as an application and (when asked) starts it.
bool glibStarts(const std::string& entry, bool launch = true) {
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry.c_str());
    if (info == nullptr) {
        return false;
    }
    bool started = true;
    if (launch) {
        GError* error = nullptr;
        // Returns once the process is launched, not when it has finished, so the caller has to
        // wait for the marker file.
        started = g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error);
        if (error != nullptr) {
            ADD_FAILURE() << "GLib: " << error->message;
            g_error_free(error);
        }
    }
    g_object_unref(info);
    return started;
}

int validate(const std::string& entry) {
    const std::string command = "desktop-file-validate '" + entry + "' >&2";
    return std::system(command.c_str());
}

template <typename Condition> bool waitFor(Condition condition) {
    // Up to 200 tries 50 ms apart, so about 10 seconds. The condition comes before the sleep, so
    // one that already holds costs no wait.
    for (int tries = 0; tries < 200; ++tries) {
        if (condition()) {
            return true;
        }
        usleep(50 * 1000);
    }
    return false;
}

class XdgAutostartLoginItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(QUILLMERE_LINUX_TEST_SCRATCH_DIR);
        std::string pattern = std::string(QUILLMERE_LINUX_TEST_SCRATCH_DIR) + "/autostart-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // Only named here, not created: registering has to make the folder, and tests that write
        // an entry by hand create it first.
        autostart_ = root_ / "config" / "autostart";
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
    fs::path autostart_;
};

// Each row: a program path, and whether switching "Open at Login" on writes an
// entry that GLib (which starts autostart entries on GNOME and others) loads
// and starts, or is refused with a message naming the cause.
TEST_F(XdgAutostartLoginItemTest, AnEntryIsWrittenOnlyForAProgramGLibStarts) {
    struct Row {
        std::string relative;
        std::string refusal; // empty: GLib starts it
    };
    // Characters special to a shell or to the Exec syntax have to survive quoting; a percent sign,
    // control characters and invalid UTF-8 are refused. In the sixth row the literal's four
    // backslashes make two in the path, followed by an n.
    const std::vector<Row> rows{
        {"plain/quillmere", ""},
        {"My Apps/quillmere", ""},
        {"it's/quill mere", ""},
        {"say \"hi\"/quillmere", ""},
        {"back\\slash/quillmere", ""},
        {"\\\\n not a line break/quillmere", ""},
        {"$HOME and ${PATH}/quillmere", ""},
        {"`id`/$(id)/quillmere", ""},
        {"a=b/key=value", ""},
        {" leading/trailing ", ""},
        {"#hash;semi&amp|pipe<in>out*?~/quillmere", ""},
        {"[Desktop Entry]/quillmere", ""},
        {"显示器/quillmere", ""},
        {"100%/quillmere", "holds a \"%\""},
        {"fields %f %u/quillmere", "holds a \"%\""},
        {"%%/quillmere", "holds a \"%\""},
        {"tab\there/quillmere", "control character"},
        {"new\nline/quillmere", "control character"},
        {"start\x01/quillmere", "control character"},
        {"escape\x1b[0m/quillmere", "control character"},
        {"delete\x7f/quillmere", "control character"},
        {"latin1 \xe9/quillmere", "not valid UTF-8"},
        {"bad\xff\xfe/quillmere", "not valid UTF-8"},
    };
    const fs::path started = root_ / "started";
    setenv("QUILLMERE_TEST_STARTED", started.c_str(), 1);
    for (const Row& row : rows) {
        const std::string program = (root_ / "programs" / row.relative).string();
        SCOPED_TRACE(program);
        // The program exists even in rows that are refused, so the refusal is about the path and
        // not about a missing file.
        makeProgram(program);
        XdgAutostartLoginItem item(program, autostart_.string());
        fs::remove(item.entryPath()); // the last row's

        const auto refusal = item.registerItem();
        if (!row.refusal.empty()) {
            // Without a refusal the search runs in an empty string and finds nothing, so a wrongly
            // accepted path fails here.
            EXPECT_NE(refusal.value_or("").find(row.refusal), std::string::npos)
                << refusal.value_or("an entry was written");
            EXPECT_FALSE(fs::exists(item.entryPath()));
            EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
            continue;
        }
        ASSERT_EQ(refusal, std::nullopt);
        EXPECT_EQ(item.status(), LoginItemStatus::enabled);
        EXPECT_EQ(validate(item.entryPath()), 0) << readFile(item.entryPath());
        // Removes the marker of the last row, or the wait below would be met before this program
        // has run.
        fs::remove(started);
        ASSERT_TRUE(glibStarts(item.entryPath())) << readFile(item.entryPath());
        ASSERT_TRUE(waitFor([&] { return fs::exists(started); }));
        // The whole path is compared, so for "My Apps/quillmere" the space has to come through as
        // part of one name.
        EXPECT_EQ(readFile(started), program) << "GLib started another program";
    }
    unsetenv("QUILLMERE_TEST_STARTED");
}

// An entry an earlier version wrote for such a path shows as not starting.
TEST_F(XdgAutostartLoginItemTest, AnEarlierEntryGLibCannotStartIsNotEnabled) {
    fs::create_directories(autostart_);
    const fs::path program = root_ / "100%" / "quillmere";
    makeProgram(program);
    XdgAutostartLoginItem item(program.string(), autostart_.string());
    // The stream creates the file but no folder. In Exec "%%" stands for one percent sign, while
    // TryExec holds the path as it is, so both name the program that exists.
    std::ofstream(item.entryPath())
        << "[Desktop Entry]\nType=Application\nName=Quillmere\n"
           "Exec=\""
        << (root_ / "100%%" / "quillmere").string() << "\"\nTryExec=" << program.string() << "\n";
    EXPECT_FALSE(glibStarts(item.entryPath(), false));
    EXPECT_EQ(item.status(), LoginItemStatus::notFound);
    EXPECT_NE(item.registerItem(), std::nullopt);
}

TEST_F(XdgAutostartLoginItemTest, StatusFollowsTheEntryAndItsProgram) {
    const fs::path program = root_ / "bin" / "quillmere";
    makeProgram(program);
    XdgAutostartLoginItem item(program.string(), autostart_.string());
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);

    ASSERT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);

    struct Edit {
        std::string added;
        LoginItemStatus status;
    };
    const std::string written = readFile(item.entryPath());
    // Either switch alone turns the entry off. With Hidden=false the GNOME line is gone altogether
    // and the status is still enabled, so a missing line counts as on.
    for (const Edit& edit :
         {Edit{"Hidden=true\n", LoginItemStatus::requiresApproval},
          Edit{"Hidden=false\n", LoginItemStatus::enabled},
          Edit{"X-GNOME-Autostart-enabled=false\n", LoginItemStatus::requiresApproval}}) {
        SCOPED_TRACE(edit.added);
        std::string text = written;
        // The desktop's own switch replaces the line we wrote.
        const auto line = text.find("X-GNOME-Autostart-enabled=true\n");
        // If the line were not found, erase would throw on npos and the test would fail.
        text.erase(line, std::string("X-GNOME-Autostart-enabled=true\n").size());
        std::ofstream(item.entryPath(), std::ios::trunc) << text << edit.added;
        EXPECT_EQ(item.status(), edit.status);
    }

    // The entry still has the last edit, which switches it off, so notFound also shows that a
    // missing program outranks that.
    fs::remove(program);
    EXPECT_EQ(item.status(), LoginItemStatus::notFound);

    makeProgram(program);
    ASSERT_EQ(item.registerItem(), std::nullopt) << "registering again replaces the edited entry";
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);

    ASSERT_EQ(item.unregisterItem(), std::nullopt);
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    EXPECT_EQ(item.unregisterItem(), std::nullopt) << "nothing to remove is no failure";
}

TEST_F(XdgAutostartLoginItemTest, AnEntryWithoutTryExecIsJudgedByItsExecLine) {
    fs::create_directories(autostart_);
    const fs::path program = root_ / "bin" / "quill mere";
    XdgAutostartLoginItem item(program.string(), autostart_.string());
    // The path has a space and an argument follows, so the program is the whole quoted part,
    // ending in "quill mere", and not the first word.
    std::ofstream(item.entryPath()) << "[Desktop Entry]\nType=Application\nName=Quillmere\nExec=\""
                                    << program.string() << "\" --flag\n";

    EXPECT_EQ(item.status(), LoginItemStatus::notFound);
    makeProgram(program);
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
}

TEST_F(XdgAutostartLoginItemTest, WritesInPlaceAtOnceInADirectoryItCreates) {
    const fs::path program = root_ / "bin" / "quillmere";
    makeProgram(program);
    XdgAutostartLoginItem item(program.string(), autostart_.string());

    ASSERT_EQ(item.registerItem(), std::nullopt);

    EXPECT_EQ(fs::status(autostart_).permissions() & fs::perms::all, fs::perms::owner_all);
    std::vector<std::string> names;
    for (const auto& file : fs::directory_iterator(autostart_)) {
        names.push_back(file.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"quillmere.desktop"})
        << "no temporary file is left behind";
}

TEST_F(XdgAutostartLoginItemTest, RefusesPathsNoEntryCanHold) {
    // A relative path, an empty one and one that is not UTF-8; none may leave an entry behind.
    for (const std::string& program :
         {std::string("bin/quillmere"), std::string(""), (root_ / "bad\xff\xfe").string()}) {
        XdgAutostartLoginItem item(program, autostart_.string());
        EXPECT_NE(item.registerItem(), std::nullopt) << program;
        EXPECT_FALSE(fs::exists(item.entryPath()));
    }
}

// The steps build on each other's environment. An absolute XDG_CONFIG_HOME wins, and a relative
// one or none falls back to .config under HOME.
TEST(XdgAutostartDirectoryTest, FollowsTheXdgBaseDirectories) {
    setenv("HOME", "/home/ann", 1);
    setenv("XDG_CONFIG_HOME", "/srv/ann-config", 1);
    EXPECT_EQ(defaultAutostartDirectory(), "/srv/ann-config/autostart");
    setenv("XDG_CONFIG_HOME", "relative/config", 1); // not absolute: ignored
    EXPECT_EQ(defaultAutostartDirectory(), "/home/ann/.config/autostart");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(defaultAutostartDirectory(), "/home/ann/.config/autostart");
    unsetenv("HOME");
    // With neither variable there is no folder, and an item built without one has to fail on
    // registering instead of writing elsewhere.
    EXPECT_EQ(defaultAutostartDirectory(), "");
    EXPECT_NE(XdgAutostartLoginItem("/usr/bin/quillmere").registerItem(), std::nullopt);
}

} // namespace
} // namespace quillmere::desktop
