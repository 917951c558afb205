/*
 * Checks a login item that starts a program through an autostart desktop entry, using real files
 * in a scratch directory made afresh for each fixture test. What registerItem() writes is read
 * back in two independent ways: parseEntry() and execArguments() apply the format's rules
 * strictly, and glibReading() lets GLib do the work. Both must arrive at the exact program path.
 * Other tests edit the entry or remove the program and follow the status, or check the refused
 * paths and the default directory.
 */
#include "platform/x11/XdgAutostartLoginItem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

namespace quillmere::x11 {
namespace {

namespace fs = std::filesystem;
using platform::LoginItemStatus;

// A reader of desktop entries of the test's own, written from the format's
// rules: the string escapes first, then the Exec quoting, then %%.
struct ParsedEntry {
    // Holds keys of the [Desktop Entry] group only; when a key is written twice, the later value
    // stays.
    std::map<std::string, std::string> values; // unescaped
};

// Goes through once from left to right, so the result of one escape is never read as the start of
// another: two backslashes and an n give a backslash and an n, not a line break. An unknown escape
// loses its backslash, and a lone backslash at the end is kept.
std::string unescape(const std::string& raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            const char n = raw[++i];
            out += n == 's'    ? ' '
                   : n == 'n'  ? '\n'
                   : n == 't'  ? '\t'
                   : n == 'r'  ? '\r'
                   : n == '\\' ? '\\'
                               : n;
        } else {
            out += raw[i];
        }
    }
    return out;
}

ParsedEntry parseEntry(const std::string& text) {
    ParsedEntry entry;
    std::istringstream lines(text);
    std::string line;
    std::string group;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line[0] == '[') {
            // For "[Desktop Entry]" the bracket is found at 14, so 13 characters are taken from
            // position 1.
            group = line.substr(1, line.find(']') - 1);
            continue;
        }
        // Splits at the first equals sign, so a path such as a=b/key=value stays whole in the
        // value.
        const auto equals = line.find('=');
        if (group != "Desktop Entry" || equals == std::string::npos) {
            continue;
        }
        std::string key = line.substr(0, equals);
        std::string value = line.substr(equals + 1);
        key.erase(key.find_last_not_of(' ') + 1);
        // Trimmed before unescaping: a space that belongs to the value must be written as \s, or
        // it is lost here. The size() case empties a value made of spaces only.
        value.erase(0, value.find_first_not_of(' ') == std::string::npos
                           ? value.size()
                           : value.find_first_not_of(' '));
        entry.values[key] = unescape(value);
    }
    return entry;
}

// Nothing when the quoting is broken or a field code is left unquoted.
std::optional<std::vector<std::string>> execArguments(const std::string& exec) {
    // Expects a value that has been through unescape(), because Exec has two layers of escaping:
    // four backslashes in the file become two there and one here.
    std::vector<std::string> args;
    std::size_t i = 0;
    while (i < exec.size()) {
        if (exec[i] == ' ') {
            ++i;
            continue;
        }
        std::string arg;
        if (exec[i] == '"') {
            for (++i; i < exec.size() && exec[i] != '"'; ++i) {
                if (exec[i] == '\\') {
                    // A backslash at the very end yields '\0', which is not in the allowed set and
                    // so is refused too.
                    const char n = i + 1 < exec.size() ? exec[i + 1] : '\0';
                    if (n != '"' && n != '`' && n != '$' && n != '\\') {
                        return std::nullopt; // not a valid escape inside quotes
                    }
                    ++i;
                }
                arg += exec[i];
            }
            // The text ended before a closing quote came.
            if (i >= exec.size()) {
                return std::nullopt;
            }
            ++i;
        } else {
            for (; i < exec.size() && exec[i] != ' '; ++i) {
                if (std::string("\"'\\><~|&;$*?#()`\t\n").find(exec[i]) != std::string::npos) {
                    return std::nullopt; // reserved characters must be quoted
                }
                arg += exec[i];
            }
        }
        // Runs after the quotes are gone, so it treats quoted and bare arguments alike: 100%%
        // becomes 100%, while %f or a single % at the end refuses the whole line.
        std::string expanded;
        for (std::size_t k = 0; k < arg.size(); ++k) {
            if (arg[k] == '%') {
                if (k + 1 >= arg.size() || arg[k + 1] != '%') {
                    return std::nullopt; // a field code
                }
                ++k;
            }
            expanded += arg[k];
        }
        args.push_back(expanded);
    }
    return args;
}

// How GLib-based desktops read the entry: the key file's TryExec, and the
// program of its Exec line once %% is expanded and the line split as a shell would.
std::vector<std::string> glibReading(const std::string& text) {
    // Holds TryExec first, then the program of Exec, with an empty string for a missing key. It
    // stays empty when GLib cannot load the text.
    std::vector<std::string> result;
    GKeyFile* file = g_key_file_new();
    if (g_key_file_load_from_data(file, text.data(), text.size(), G_KEY_FILE_NONE, nullptr)) {
        for (const char* key : {"TryExec", "Exec"}) {
            // GLib undoes the string escapes here, which leaves only %% and the shell quoting for
            // the Exec value.
            gchar* value = g_key_file_get_string(file, "Desktop Entry", key, nullptr);
            std::string expanded = value != nullptr ? value : "";
            g_free(value);
            if (std::string_view(key) == "Exec") {
                // The search goes on behind the % that was kept, so %%%% becomes %% and not a
                // single %.
                for (auto at = expanded.find("%%"); at != std::string::npos;
                     at = expanded.find("%%", at + 1)) {
                    expanded.erase(at, 1);
                }
                gchar** argv = nullptr;
                // If the split fails, the whole line stays in the result and cannot pass for the
                // program's path. After a success argv holds at least one string, which is copied
                // before the array is freed.
                if (g_shell_parse_argv(expanded.c_str(), nullptr, &argv, nullptr)) {
                    expanded = argv[0];
                    g_strfreev(argv);
                }
            }
            result.push_back(expanded);
        }
    }
    g_key_file_free(file);
    return result;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void makeProgram(const fs::path& path) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary and closes at the end of this statement. A file made this way has
    // no execute permission, so the next step grants it to the owner.
    std::ofstream(path) << "#!/bin/sh\n";
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

class XdgAutostartLoginItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(QUILLMERE_X11_TEST_SCRATCH_DIR);
        std::string pattern = std::string(QUILLMERE_X11_TEST_SCRATCH_DIR) + "/autostart-XXXXXX";
        // mkdtemp writes the final name over the six X in place, so it needs a string it may
        // change, and pattern holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // Only named here, not created, so registerItem() has to make the missing directories
        // itself.
        autostart_ = root_ / "config" / "autostart";
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
    fs::path autostart_;
};

TEST_F(XdgAutostartLoginItemTest, AnyProgramPathSurvivesTheEntry) {
    // The names mix characters that are special to the key file (backslash, tab, line break), to
    // the Exec quoting (quotes, dollar, backquote) and to field codes (percent). In
    // "100%/quillmere %f %u %%" each % has to be doubled in Exec but left single in TryExec, for
    // which neither reader collapses %%.
    const std::vector<std::string> awkward{
        "plain/quillmere",
        "My Apps/quillmere",
        "it's/quill mere",
        "say \"hi\"/quillmere",
        "back\\slash/quillmere",
        "\\\\n not a line break/quillmere",
        "$HOME and ${PATH}/quillmere",
        "`id`/$(id)/quillmere",
        "100%/quillmere %f %u %%",
        "a=b/key=value",
        "tab\there/new\nline/quillmere",
        " leading/trailing ",
        "#hash;semi&amp|pipe<in>out*?~/quillmere",
        "显示器/quillmere",
    };
    for (const std::string& relative : awkward) {
        const std::string program = (root_ / "programs" / relative).string();
        SCOPED_TRACE(program);
        makeProgram(program);
        XdgAutostartLoginItem item(program, autostart_.string());

        ASSERT_EQ(item.registerItem(), std::nullopt);

        const ParsedEntry entry = parseEntry(readFile(item.entryPath()));
        EXPECT_EQ(entry.values.at("TryExec"), program);
        const auto args = execArguments(entry.values.at("Exec"));
        ASSERT_TRUE(args) << "Exec=" << entry.values.at("Exec");
        EXPECT_EQ(*args, std::vector<std::string>{program});
        EXPECT_EQ(entry.values.at("Type"), "Application");
        EXPECT_EQ(item.status(), LoginItemStatus::enabled);
        // Both readings must be the bare path: TryExec as it stands, Exec after expansion and
        // splitting.
        EXPECT_EQ(glibReading(readFile(item.entryPath())),
                  std::vector<std::string>({program, program}));
    }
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
    // Each edit starts from this text, so the edits do not pile up.
    const std::string written = readFile(item.entryPath());
    // The first two cases have no X-GNOME-Autostart-enabled line left. Since Hidden=false still
    // counts as enabled, a missing switch means on.
    for (const Edit& edit :
         {Edit{"Hidden=true\n", LoginItemStatus::requiresApproval},
          Edit{"Hidden=false\n", LoginItemStatus::enabled},
          Edit{"X-GNOME-Autostart-enabled=false\n", LoginItemStatus::requiresApproval}}) {
        SCOPED_TRACE(edit.added);
        std::string text = written;
        // The desktop's own switch replaces the line we wrote.
        const auto line = text.find("X-GNOME-Autostart-enabled=true\n");
        // erase throws when the line was not found, so the test also demands that registerItem()
        // writes it in exactly this form.
        text.erase(line, std::string("X-GNOME-Autostart-enabled=true\n").size());
        std::ofstream(item.entryPath(), std::ios::trunc) << text << edit.added;
        EXPECT_EQ(item.status(), edit.status);
    }

    // The file still holds the last edit, with the switch off, so a missing program outweighs a
    // disabled entry.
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
    // Nothing is registered in this test, so the directory for the handwritten entry has to be
    // made here.
    fs::create_directories(autostart_);
    // The space in the name and the --flag argument matter: the status can change to enabled below
    // only if the quoted program is taken out of the line, not if the whole line is used as a
    // path.
    const fs::path program = root_ / "bin" / "quill mere";
    XdgAutostartLoginItem item(program.string(), autostart_.string());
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

    // The directory must be open to its owner alone (0700), where a plain creation under the
    // common umask 022 would give 0755. The mask leaves out bits such as setgid, which a parent
    // directory may pass on.
    EXPECT_EQ(fs::status(autostart_).permissions() & fs::perms::all, fs::perms::owner_all);
    std::vector<std::string> names;
    for (const auto& file : fs::directory_iterator(autostart_)) {
        names.push_back(file.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"quillmere.desktop"})
        << "no temporary file is left behind";
}

TEST_F(XdgAutostartLoginItemTest, RefusesPathsNoEntryCanHold) {
    // A relative path, an empty one, and one with the bytes ff and fe, which never occur in UTF-8.
    for (const std::string& program :
         {std::string("bin/quillmere"), std::string(""), (root_ / "bad\xff\xfe").string()}) {
        XdgAutostartLoginItem item(program, autostart_.string());
        EXPECT_NE(item.registerItem(), std::nullopt) << program;
        // A refusal has to come before anything is written, so no partial entry may remain.
        EXPECT_FALSE(fs::exists(item.entryPath()));
    }
}

TEST(XdgAutostartDirectoryTest, FollowsTheXdgBaseDirectories) {
    // The environment belongs to the whole process and each check builds on the settings before
    // it, so their order matters.
    setenv("HOME", "/home/ann", 1);
    setenv("XDG_CONFIG_HOME", "/srv/ann-config", 1);
    EXPECT_EQ(defaultAutostartDirectory(), "/srv/ann-config/autostart");
    setenv("XDG_CONFIG_HOME", "relative/config", 1); // not absolute: ignored
    EXPECT_EQ(defaultAutostartDirectory(), "/home/ann/.config/autostart");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(defaultAutostartDirectory(), "/home/ann/.config/autostart");
    unsetenv("HOME");
    EXPECT_EQ(defaultAutostartDirectory(), "");
    // With both variables unset there is no default directory, so registering must report an error
    // even though the program path is absolute.
    EXPECT_NE(XdgAutostartLoginItem("/usr/bin/quillmere").registerItem(), std::nullopt);
}

} // namespace
} // namespace quillmere::x11
