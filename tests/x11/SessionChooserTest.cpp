#include <QCoreApplication>
#include <gtest/gtest.h>
// Qt and gtest first: the X11 headers' macros (None, Bool) clash with their names.
#include "X11Fixture.h"
#include "platform/linux/SessionChooser.h"

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace quillmere::testing {
namespace {

using desktop::SessionProblem;

// The session's environment as the login manager would set it.
struct Environment {
    const char* sessionType;
    const char* waylandDisplay;
    const char* currentDesktop;
    // Null by default, so the rows for other desktops run with KDE_SESSION_VERSION unset.
    const char* kdeSessionVersion = nullptr;
};

// Null removes the variable instead of leaving it alone, so a value from the shell that started
// the tests cannot decide a row.
void set(const char* name, const char* value) {
    if (value == nullptr) {
        unsetenv(name);
    } else {
        setenv(name, value, 1);
    }
}

struct ChoiceCase {
    const char* name;
    Environment environment;
    // Decides only whether DISPLAY is set; the fixture's server runs either way.
    bool withServer;
    bool standIn;
    std::optional<std::string> backend; // nothing: no session at all
    SessionProblem problem;
};

// gtest finds this by the argument's type and prints the row's name in a failure, not the bytes of
// the struct.
void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class SessionChooserTest : public X11Fixture, public ::testing::WithParamInterface<ChoiceCase> {
protected:
    void SetUp() override {
        // A skip in the base returns only from the base's SetUp, so the line below still runs; it
        // must not use rig(), which is then empty.
        X11Fixture::SetUp();
        // No session bus answers here, so GNOME's display configuration cannot.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillmere-test-bus", 1);
    }
    void TearDown() override {
        for (const char* name : {"XDG_SESSION_TYPE", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP",
                                 "KDE_SESSION_VERSION", "DISPLAY", "DBUS_SESSION_BUS_ADDRESS"}) {
            unsetenv(name);
        }
    }
};

TEST_P(SessionChooserTest, PicksTheBackendFromTheEnvironment) {
    const ChoiceCase& c = GetParam();
    set("XDG_SESSION_TYPE", c.environment.sessionType);
    set("WAYLAND_DISPLAY", c.environment.waylandDisplay);
    set("XDG_CURRENT_DESKTOP", c.environment.currentDesktop);
    set("KDE_SESSION_VERSION", c.environment.kdeSessionVersion);
    set("DISPLAY", c.withServer ? rig().server().display().c_str() : nullptr);

    // The variables have to be in place before this call.
    const desktop::ChosenSession chosen = desktop::chooseSession(
        rig().queue(), {.executablePath = "/usr/bin/quillmere", .standIn = c.standIn});

    EXPECT_EQ(chosen.problem, c.problem);
    // Fatal on a mismatch, because the lines below dereference both the session and the expected
    // name.
    ASSERT_EQ(chosen.session != nullptr, c.backend.has_value());
    if (!chosen.session) {
        return;
    }
    EXPECT_EQ(chosen.session->name(), *c.backend);
    // Only a session that guards is trusted; an X server's events are served.
    EXPECT_EQ(chosen.session->trust().isProcessTrusted(), c.problem == SessionProblem::none);
    EXPECT_EQ(chosen.events != nullptr, *c.backend == "x11");
}

constexpr Environment x11Session{"x11", nullptr, "XFCE"};
// A Wayland compositor nested in an X11 session: its display does not make
// the session a Wayland one.
constexpr Environment x11WithNestedWayland{"x11", "wayland-1", "XFCE"};
constexpr Environment swayWayland{"wayland", "wayland-0", "sway"};
// The fourth value is all that separates this from the Plasma 5 row: "6" gets as far as asking
// KWin, which cannot answer without a bus, while "5" is reported as plasma5Wayland.
constexpr Environment plasma6Wayland{"wayland", "wayland-0", "KDE", "6"};
constexpr Environment plasma5Wayland{"wayland", "wayland-0", "KDE", "5"};
// XDG_CURRENT_DESKTOP is a colon-separated list, so GNOME has to be recognised as its second entry
// too.
constexpr Environment gnomeWayland{"wayland", "wayland-0", "ubuntu:GNOME"};

// The name becomes part of the gtest test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Choices, SessionChooserTest,
    ::testing::Values(
        ChoiceCase{"x11", x11Session, true, true, "x11", SessionProblem::none},
        ChoiceCase{"x11ForDiagnosis", x11Session, true, false, "x11", SessionProblem::none},
        ChoiceCase{"x11WithANestedWaylandDisplay", x11WithNestedWayland, true, true, "x11",
                   SessionProblem::none},
        ChoiceCase{"noXServer", x11Session, false, true, "none", SessionProblem::noXDisplay},
        ChoiceCase{"noXServerForDiagnosis", x11Session, false, false, std::nullopt,
                   SessionProblem::noXDisplay},
        ChoiceCase{"otherWayland", swayWayland, true, true, "none", SessionProblem::otherWayland},
        ChoiceCase{"otherWaylandForDiagnosisReadsXWayland", swayWayland, true, false, "x11",
                   SessionProblem::otherWayland},
        ChoiceCase{"plasma5Wayland", plasma5Wayland, true, true, "none",
                   SessionProblem::plasma5Wayland},
        ChoiceCase{"plasma5WaylandForDiagnosisReadsXWayland", plasma5Wayland, true, false, "x11",
                   SessionProblem::plasma5Wayland},
        ChoiceCase{"plasmaWithoutKWin", plasma6Wayland, true, true, "none",
                   SessionProblem::kwinNotAnswering},
        ChoiceCase{"plasmaWithoutKWinForDiagnosis", plasma6Wayland, true, false, std::nullopt,
                   SessionProblem::kwinNotAnswering},
        ChoiceCase{"gnomeWithoutMutter", gnomeWayland, true, true, "none",
                   SessionProblem::gnomeNotAnswering},
        ChoiceCase{"gnomeWithoutMutterForDiagnosis", gnomeWayland, true, false, std::nullopt,
                   SessionProblem::gnomeNotAnswering}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace quillmere::testing

// The X connection's events are served through Qt's event loop.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Has to exist before the first test runs and outlive the last one.
    const QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
