/*
 * Checks how a session type, a Wayland display name, a desktop name and a KDE version, all passed
 * in as strings, decide the kind of session.
 */
#include "platform/linux/SessionKind.h"

#include <gtest/gtest.h>
#include <string>

namespace quillmere::desktop {
namespace {

struct SessionCase {
    const char* name;
    const char* type;
    const char* wayland;
    const char* desktop;
    const char* kdeVersion;
    SessionKind expected;
};

class SessionKindTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(SessionKindTest, FromTheEnvironment) {
    EXPECT_EQ(
        sessionKind(GetParam().type, GetParam().wayland, GetParam().desktop, GetParam().kdeVersion),
        GetParam().expected);
}

// KDE 6 on "x11" is still x11, whatever the desktop and version say. With an empty type,
// "wayland-0" alone makes the session a Wayland one; with both empty the answer is x11. Under KDE
// on Wayland, version "5" has a kind of its own, while an empty version is treated like "6".
INSTANTIATE_TEST_SUITE_P(
    Sessions, SessionKindTest,
    ::testing::Values(
        SessionCase{"gnomeOnXorg", "x11", "", "GNOME", "", SessionKind::x11},
        SessionCase{"gnomeWayland", "wayland", "wayland-0", "GNOME", "", SessionKind::gnomeWayland},
        SessionCase{"ubuntuWayland", "wayland", "wayland-0", "ubuntu:GNOME", "",
                    SessionKind::gnomeWayland},
        SessionCase{"plasma6Wayland", "wayland", "wayland-0", "KDE", "6", SessionKind::kdeWayland},
        SessionCase{"plasmaWaylandUnversioned", "wayland", "wayland-0", "KDE", "",
                    SessionKind::kdeWayland},
        SessionCase{"plasma5Wayland", "wayland", "wayland-0", "KDE", "5",
                    SessionKind::plasma5Wayland},
        SessionCase{"plasmaOnX11", "x11", "", "KDE", "6", SessionKind::x11},
        SessionCase{"waylandWithoutType", "", "wayland-0", "sway", "", SessionKind::otherWayland},
        SessionCase{"noSessionType", "", "", "", "", SessionKind::x11}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace quillmere::desktop
