/*
 * Runs the quillmere-diag program as a child process against the rig's X server and compares its
 * exit status and output with what the arranged outputs should give. Tests first arrange the
 * outputs and, where needed, an EDID or a settings folder, then call diag(), which builds a shell
 * command with a controlled environment. The display name kept by SetUp decides which server the
 * child talks to, and clearing it takes the server away.
 */
#include <gtest/gtest.h>
// gtest first: the X11 headers' macros (None, Bool) clash with its names.
#include "X11Fixture.h"
#include "platform/ScreenIdentity.h"
#include "platform/linux/Edid.h"
#include "platform/linux/MonitorIdentity.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>

namespace quillmere::testing {
namespace {

// The status is the exit code, or -1 when the command did not end by exiting.
struct DiagRun {
    int status = -1;
    std::string out;
};

class QuillmereDiagDisplaysTest : public X11Fixture {
protected:
    void SetUp() override {
        X11Fixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so this one
        // still runs and may find no rig to ask.
        if (rig_) {
            display_ = rig().server().display();
        }
    }

    // Without a session bus, and by default without the docks' settings
    // schemas: no dock is found, and the position is "bottom", whatever this
    // machine has.
    DiagRun
    diag(const std::string& arguments,
         const std::string& settings = " XDG_DATA_DIRS=/nonexistent"
                                       " XDG_DATA_HOME=/nonexistent GSETTINGS_BACKEND=memory") {
        // An empty display_ leaves DISPLAY unset: no server to talk to.
        const std::string command =
            "env -u DBUS_SESSION_BUS_ADDRESS " +
            (display_.empty() ? std::string("-u DISPLAY") : "DISPLAY=" + display_) +
            " XDG_SESSION_TYPE=x11 XDG_RUNTIME_DIR=/nonexistent" + settings + " " +
            QUILLMERE_DIAG_PATH + " " + arguments;
        DiagRun run;
        // A shell runs the command, so callers can put redirections into arguments. Only standard
        // output comes through the pipe; error text is captured when a caller adds 2>&1.
        FILE* pipe = popen(command.c_str(), "r");
        std::array<char, 4096> buffer{};
        // Reads until the child closes its end, so output longer than the buffer arrives whole and
        // the child is not cut off by pclose while still writing.
        for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
            run.out.append(buffer.data(), n);
        }
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    std::string display_;

    // As the JSON output quotes it.
    std::string legacyIdentifier(const std::string& output) {
        std::string quoted;
        // The size is part of what is identified and is fixed here, so this fits only outputs
        // arranged at 1920x1080.
        for (const char c : platform::ScreenIdentity::legacyIdentifier(
                 {.number = static_cast<std::uint32_t>(rig().outputId(output)),
                  .width = 1920,
                  .height = 1080,
                  .colour = platform::ScreenIdentity::unnamedColourSpace()})) {
            quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
        }
        return quoted;
    }
};

// Builds a 128-byte EDID block whose first descriptor, at byte 54, is a display name: tag 0xFC at
// offset 3, text from offset 5. The text field has 13 bytes, closed by a newline and padded with
// spaces. A 10-character name fills bytes 59 to 68, with 0x0A at 69 and spaces at 70 and 71; a
// name over 13 characters is cut.
std::string edidNamed(const std::string& name) {
    std::vector<std::uint8_t> bytes(128, 0);
    const std::uint8_t header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy(std::begin(header), std::end(header), bytes.begin());
    bytes[12] = 9; // serial number 9
    bytes[54 + 3] = 0xFC;
    for (std::size_t i = 0; i < 13; ++i) {
        bytes[54 + 5 + i] = i < name.size()    ? std::uint8_t(name[i])
                            : i == name.size() ? 0x0A
                                               : 0x20;
    }
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(QuillmereDiagDisplaysTest, WritesOneJsonObjectInScreenOrder) {
    // The right-hand output is the primary, so it is listed first and the frames count from its
    // corner: DUMMY0, at x 0 on the server, is expected at 0 - 1920 = -1920.
    ASSERT_TRUE(
        rig().arrange({{"DUMMY0", 1920, 1080, 0, 0}, {"DUMMY1", 1920, 1080, 1920, 0, true}}));
    // The quotes in the name make the output prove its JSON escaping. Only DUMMY0 gets an EDID, so
    // it is identified by a UUID and DUMMY1 by its legacy identifier.
    const std::string edid = edidNamed("Quill \"27\"");
    rig().setEdid("DUMMY0", std::vector<std::uint8_t>(edid.begin(), edid.end()));
    const std::vector<std::uint8_t> bytes(edid.begin(), edid.end());
    const auto uuid = desktop::monitorUuid(desktop::monitorIdentity(*desktop::Edid::parse(bytes)));
    const auto formerUuid = desktop::edidUuid(bytes);
    // Both are dereferenced below, so an empty one has to end the test here.
    ASSERT_TRUE(uuid && formerUuid);

    const DiagRun run = diag("displays --json");

    // A set, because the program's list is expected sorted and without duplicates, whatever order
    // the identifiers are written in here.
    const std::set<std::string> first{legacyIdentifier("DUMMY1"),
                                      std::to_string(rig().outputId("DUMMY1"))};
    const std::set<std::string> second{*uuid, *formerUuid, legacyIdentifier("DUMMY0"),
                                       std::to_string(rig().outputId("DUMMY0"))};
    const auto list = [](const std::set<std::string>& identifiers) {
        std::string text;
        for (const auto& identifier : identifiers) {
            text += (text.empty() ? "\"" : ",\"") + identifier + "\"";
        }
        return text;
    };
    EXPECT_EQ(run.status, 0);
    // The whole text is compared, with its closing newline, so a new field or a changed order of
    // fields fails here.
    EXPECT_EQ(run.out,
              "{\"quillmereVersion\":\"" QUILLMERE_VERSION "\",\"session\":\"x11\","
              "\"backend\":\"x11\",\"trusted\":true,"
              "\"dockPosition\":\"bottom\",\"dock\":null,\"displays\":["
              "{\"id\":\"" +
                  legacyIdentifier("DUMMY1") + "\",\"matchingIdentifiers\":[" + list(first) +
                  "],\"name\":\"DUMMY1\",\"frame\":[0,0,1920,1080],\"cgFrame\":[0,0,1920,1080],"
                  "\"isMain\":true,\"isBuiltIn\":false,\"output\":\"DUMMY1\","
                  "\"dockEdges\":[\"bottom\"],\"dockSources\":[],\"alwaysShown\":false},"
                  "{\"id\":\"" +
                  *uuid + "\",\"matchingIdentifiers\":[" + list(second) +
                  "],\"name\":\"Quill \\\"27\\\"\",\"frame\":[-1920,0,1920,1080],"
                  "\"cgFrame\":[-1920,0,1920,1080],\"isMain\":false,\"isBuiltIn\":false,"
                  "\"output\":\"DUMMY0\",\"dockEdges\":[\"bottom\"],\"dockSources\":[],"
                  "\"alwaysShown\":false}]}\n");
}

TEST_F(QuillmereDiagDisplaysTest, WritesATableForPeople) {
    ASSERT_TRUE(rig().arrange({{"DUMMY0", 1920, 1080, 0, 0, true}}));

    const DiagRun run = diag("displays");

    EXPECT_EQ(run.status, 0);
    // Each text is searched for by itself, so the table may gain lines or reorder them; only the
    // version and session lines are tied together. The std::string wrappers give the braced list
    // the single element type it needs.
    for (const std::string& line :
         {std::string("quillmere version: " QUILLMERE_VERSION "\nsession: x11\n"),
          std::string("backend: x11\n"), std::string("trusted: yes\n"),
          std::string("dock: none found (the bottom edge is assumed)\n"),
          std::string("dock position: bottom\n"), std::string("display 1: DUMMY0 (main)\n"),
          "  also matches: " + std::to_string(rig().outputId("DUMMY0")) + "\n",
          std::string("  frame:        0,0 1920x1080 (desktop space)\n"),
          std::string("  global frame: 0,0 1920x1080\n"), std::string("  output:       DUMMY0\n"),
          std::string("  dock edge:    bottom (no dock or panel found there)\n")}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "in:\n" << run.out;
    }
}

TEST_F(QuillmereDiagDisplaysTest, NamesTheDockFoundAndThatOneAtTheTopGetsNoZones) {
    ASSERT_TRUE(rig().arrange({{"DUMMY0", 1920, 1080, 0, 0, true}}));
    // Dash to Dock's keys and GNOME Shell's list of enabled extensions, as
    // settings that a file holds for the diag's own process.
    const std::filesystem::path root =
        std::filesystem::path(QUILLMERE_X11_TEST_SCRATCH_DIR) / "diag-dock";
    // A run that stopped at a failed assertion leaves its folder behind, so it is cleared before
    // use as well as at the end.
    std::filesystem::remove_all(root);
    const std::filesystem::path schemas = root / "data" / "glib-2.0" / "schemas";
    std::filesystem::create_directories(schemas);
    std::filesystem::create_directories(root / "config" / "glib-2.0" / "settings");
    // The stream is a temporary, closed at the end of the statement, so the schema is completely
    // written before glib-compile-schemas reads it.
    std::ofstream(schemas / "test.gschema.xml") << R"(<schemalist>
  <schema id="org.gnome.shell" path="/org/gnome/shell/">
    <key name="enabled-extensions" type="as"><default>[]</default></key>
  </schema>
  <enum id="test.position">
    <value value="0" nick="TOP"/><value value="1" nick="RIGHT"/>
    <value value="2" nick="BOTTOM"/><value value="3" nick="LEFT"/>
  </enum>
  <schema id="org.gnome.shell.extensions.dash-to-dock" path="/org/gnome/shell/extensions/dash-to-dock/">
    <key name="dock-position" enum="test.position"><default>'BOTTOM'</default></key>
  </schema>
</schemalist>
)";
    ASSERT_EQ(std::system(("glib-compile-schemas '" + schemas.string() + "'").c_str()), 0);
    // Both values differ from the schema's defaults, an empty list and BOTTOM, so a dock found at
    // the top can only come from this file. The group names are the schemas' paths without the
    // outer slashes.
    std::ofstream(root / "config" / "glib-2.0" / "settings" / "keyfile")
        << "[org/gnome/shell]\nenabled-extensions=['dash-to-dock@micxgx.gmail.com']\n"
           "[org/gnome/shell/extensions/dash-to-dock]\ndock-position='TOP'\n";
    // Replaces diag's default settings as a whole, so the backend is named again: keyfile reads
    // the file above from under XDG_CONFIG_HOME, where memory would show only defaults.
    const std::string settings = " XDG_DATA_DIRS=" + (root / "data").string() +
                                 " XDG_CONFIG_HOME=" + (root / "config").string() +
                                 " GSETTINGS_BACKEND=keyfile";

    const DiagRun table = diag("displays", settings);
    EXPECT_EQ(table.status, 0);
    EXPECT_NE(table.out.find("dock: Dash to Dock\ndock position: top\n"), std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("  dock edge:    top (Dash to Dock)\n"), std::string::npos)
        << table.out;
    const DiagRun json = diag("displays --json", settings);
    EXPECT_NE(json.out.find("\"dockPosition\":\"top\",\"dock\":\"Dash to Dock\""),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"dockEdges\":[\"top\"],\"dockSources\":[\"Dash to Dock\"]"),
              std::string::npos)
        << json.out;
    std::filesystem::remove_all(root);
}

TEST_F(QuillmereDiagDisplaysTest, FailsWithOneLineWithoutAServerOrOnUnknownArguments) {
    // Runs while the server is still reachable, so status 2 stands for the unknown argument and
    // not for a missing display.
    EXPECT_EQ(diag("displays --yaml 2>/dev/null").status, 2);
    display_.clear();
    // With the error stream merged in, the exact comparison below also shows that no JSON was
    // begun before the failure.
    const DiagRun run = diag("displays --json 2>&1");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "quillmere-diag: cannot open the X display\n");
}

} // namespace
} // namespace quillmere::testing
