/*
 * Compares the ordered commands for opening a settings place with the list expected for each
 * desktop, dock and kind of grant. Four base lists hold the same eight settings applications in
 * different orders. Most dock rows put the dock's own command in front of one of them, and a
 * single loop passes each row to commandsFor.
 */
#include "platform/linux/SettingsRoutes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillmere::desktop {
namespace {

using platform::TrustGrant;

Command run(std::string program, std::vector<std::string> arguments = {}) {
    return {std::move(program), std::move(arguments)};
}

// Every settings application, the running desktop's first.
std::vector<Command> applicationsAfter(std::vector<Command> first, std::vector<Command> rest) {
    // Both lists come in by value, so a base list such as anyOrder can serve several rows
    // unchanged.
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

TEST(SettingsRoutes, EachPlaceOnEachDesktop) {
    // The running desktop's application moves to the front and the others keep their order from
    // anyOrder: here gnome-control-center passes budgie-control-center and nothing else moves.
    const std::vector<Command> gnomeFirst = {
        run("gnome-control-center"),   run("budgie-control-center"),
        run("systemsettings"),         run("systemsettings5"),
        run("xfce4-settings-manager"), run("cinnamon-settings"),
        run("mate-control-center"),    run("lxqt-config")};
    const std::vector<Command> xfceFirst = {
        run("xfce4-settings-manager"), run("budgie-control-center"),
        run("gnome-control-center"),   run("systemsettings"),
        run("systemsettings5"),        run("cinnamon-settings"),
        run("mate-control-center"),    run("lxqt-config")};
    // KDE has two programs of its own, and both move to the front, systemsettings before
    // systemsettings5.
    const std::vector<Command> kdeFirst = {
        run("systemsettings"),         run("systemsettings5"),
        run("budgie-control-center"),  run("gnome-control-center"),
        run("xfce4-settings-manager"), run("cinnamon-settings"),
        run("mate-control-center"),    run("lxqt-config")};
    const std::vector<Command> anyOrder = {
        run("budgie-control-center"),  run("gnome-control-center"),
        run("systemsettings"),         run("systemsettings5"),
        run("xfce4-settings-manager"), run("cinnamon-settings"),
        run("mate-control-center"),    run("lxqt-config")};
    // An empty command list is an expected result of its own: there is nothing to open. An empty
    // currentDesktop stands for an unknown desktop, and a dock of nullopt for none found.
    struct Row {
        const char* name;
        SettingsPlace place;
        const char* currentDesktop;
        std::optional<DockKind> dock;
        TrustGrant grant;
        std::vector<Command> commands;
    };
    // "ubuntu:GNOME" gets GNOME's order, so the name is not compared as a whole. The Ubuntu Dock
    // row expects ten commands: the extension's preferences, gnome-control-center with the
    // argument "ubuntu", then the eight of gnomeFirst, where gnome-control-center comes again
    // without arguments. For the permission place the grant decides: shellExtension gives four
    // commands, nothing and unavailable give an empty list.
    const Row rows[] = {
        {"Dash to Dock's own preferences, then GNOME's settings", SettingsPlace::dock,
         "ubuntu:GNOME", DockKind::dashToDock, TrustGrant::shellExtension,
         applicationsAfter({run("gnome-extensions", {"prefs", dashToDockUuid})}, gnomeFirst)},
        {"Ubuntu Dock's preferences, then Ubuntu's dock panel", SettingsPlace::dock, "ubuntu:GNOME",
         DockKind::ubuntuDock, TrustGrant::nothing,
         applicationsAfter({run("gnome-extensions", {"prefs", ubuntuDockUuid}),
                            run("gnome-control-center", {"ubuntu"})},
                           gnomeFirst)},
        {"Plank's preferences", SettingsPlace::dock, "XFCE", DockKind::plank, TrustGrant::nothing,
         applicationsAfter({run("plank", {"--preferences"})}, xfceFirst)},
        {"the panel's preferences", SettingsPlace::dock, "XFCE", DockKind::xfcePanel,
         TrustGrant::nothing,
         applicationsAfter({run("xfce4-panel", {"--preferences"})}, xfceFirst)},
        {"Cinnamon's panel page", SettingsPlace::dock, "", DockKind::cinnamonPanel,
         TrustGrant::nothing, applicationsAfter({run("cinnamon-settings", {"panel"})}, anyOrder)},
        {"Budgie's settings, which the panel opens", SettingsPlace::dock, "", DockKind::budgiePanel,
         TrustGrant::nothing, applicationsAfter({run("budgie-desktop-settings")}, anyOrder)},
        {"Latte's settings window", SettingsPlace::dock, "", DockKind::latteDock,
         TrustGrant::nothing, applicationsAfter({run("latte-dock")}, anyOrder)},
        {"tint2's settings", SettingsPlace::dock, "", DockKind::tint2, TrustGrant::nothing,
         applicationsAfter({run("tint2conf")}, anyOrder)},
        // Their settings are reached from the panel alone: the notice says how.
        {"MATE: the panel's Properties", SettingsPlace::dock, "MATE", DockKind::matePanel,
         TrustGrant::nothing, {}},
        {"LXQt: Configure Panel", SettingsPlace::dock, "LXQt", DockKind::lxqtPanel,
         TrustGrant::nothing, {}},
        {"Cairo-Dock: its own menu", SettingsPlace::dock, "", DockKind::cairoDock,
         TrustGrant::nothing, {}},
        {"no dock: the desktop's settings", SettingsPlace::dock, "KDE", std::nullopt,
         TrustGrant::nothing, kdeFirst},
        {"an unknown desktop: every settings application", SettingsPlace::dock, "", std::nullopt,
         TrustGrant::nothing, anyOrder},
        {"GNOME: where our extension's switch is",
         SettingsPlace::permission,
         "GNOME",
         DockKind::dashToDock,
         TrustGrant::shellExtension,
         {run("gnome-extensions-app"), run("extension-manager"),
          run("gnome-extensions", {"prefs", quillmereExtensionUuid}), run("gnome-control-center")}},
        {"X11: nothing to open, the notice says so",
         SettingsPlace::permission,
         "GNOME",
         DockKind::dashToDock,
         TrustGrant::nothing,
         {}},
        {"a session nothing helps: the notice says so",
         SettingsPlace::permission,
         "sway",
         std::nullopt,
         TrustGrant::unavailable,
         {}},
    };
    for (const Row& row : rows) {
        const Desktop desktop{row.currentDesktop, row.dock, row.grant};
        // The comparison covers programs, arguments and order. EXPECT_EQ carries on after a
        // mismatch, so one run reports each failing row, and the name tells them apart.
        EXPECT_EQ(commandsFor(row.place, desktop), row.commands) << row.name;
    }
}

} // namespace
} // namespace quillmere::desktop
