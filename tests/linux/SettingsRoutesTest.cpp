#include "platform/linux/SettingsRoutes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillmere::desktop {
namespace {

using platform::TrustGrant;

TEST(SettingsRoutes, WhichPlaceALocationNames) {
    struct Row {
        const char* location;
        std::optional<SettingsPlace> place;
    };
    const Row rows[] = {
        {"x-apple.systempreferences:com.apple.Desktop-Settings.extension",
         SettingsPlace::desktopAndDock},
        {"x-apple.systempreferences:com.apple.preference.dock", SettingsPlace::desktopAndDock},
        {"x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_"
         "Accessibility",
         SettingsPlace::accessibility},
        {"x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility",
         SettingsPlace::accessibility},
        {"x-apple.systempreferences:com.apple.preference.security", SettingsPlace::accessibility},
        {"x-apple.systempreferences:com.apple.preference.displays",
         SettingsPlace::settingsApplication},
        {"/System/Applications/System Settings.app", SettingsPlace::settingsApplication},
        {"https://quillmere.example/privacy", std::nullopt},
        {"mailto:support@quillmere.example?subject=Quillmere%20Support", std::nullopt},
        {"/usr/share/applications/quillmere.desktop", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(settingsPlaceOf(row.location), row.place) << row.location;
    }
}

Command run(std::string program, std::vector<std::string> arguments = {}) {
    return {std::move(program), std::move(arguments)};
}

// Every settings application, the running desktop's first.
std::vector<Command> applicationsAfter(std::vector<Command> first, std::vector<Command> rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

TEST(SettingsRoutes, EachPlaceOnEachDesktop) {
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
    struct Row {
        const char* name;
        SettingsPlace place;
        const char* currentDesktop;
        std::optional<DockKind> dock;
        TrustGrant grant;
        std::vector<Command> commands;
    };
    const Row rows[] = {
        {"Dash to Dock's own preferences, then GNOME's settings", SettingsPlace::desktopAndDock,
         "ubuntu:GNOME", DockKind::dashToDock, TrustGrant::shellExtension,
         applicationsAfter({run("gnome-extensions", {"prefs", dashToDockUuid})}, gnomeFirst)},
        {"Ubuntu Dock's preferences, then Ubuntu's dock panel", SettingsPlace::desktopAndDock,
         "ubuntu:GNOME", DockKind::ubuntuDock, TrustGrant::nothing,
         applicationsAfter({run("gnome-extensions", {"prefs", ubuntuDockUuid}),
                            run("gnome-control-center", {"ubuntu"})},
                           gnomeFirst)},
        {"Plank's preferences", SettingsPlace::desktopAndDock, "XFCE", DockKind::plank,
         TrustGrant::nothing, applicationsAfter({run("plank", {"--preferences"})}, xfceFirst)},
        {"the panel's preferences", SettingsPlace::desktopAndDock, "XFCE", DockKind::xfcePanel,
         TrustGrant::nothing,
         applicationsAfter({run("xfce4-panel", {"--preferences"})}, xfceFirst)},
        {"no dock: the desktop's settings", SettingsPlace::desktopAndDock, "KDE", std::nullopt,
         TrustGrant::nothing, kdeFirst},
        {"an unknown desktop: every settings application", SettingsPlace::desktopAndDock, "",
         std::nullopt, TrustGrant::nothing, anyOrder},
        {"the settings application", SettingsPlace::settingsApplication, "GNOME", DockKind::plank,
         TrustGrant::nothing, gnomeFirst},
        {"GNOME: where our extension's switch is",
         SettingsPlace::accessibility,
         "GNOME",
         DockKind::dashToDock,
         TrustGrant::shellExtension,
         {run("gnome-extensions-app"), run("extension-manager"),
          run("gnome-extensions", {"prefs", quillmereExtensionUuid}), run("gnome-control-center")}},
        {"X11: nothing to open, the notice says so",
         SettingsPlace::accessibility,
         "GNOME",
         DockKind::dashToDock,
         TrustGrant::nothing,
         {}},
        {"a session nothing helps: the notice says so",
         SettingsPlace::accessibility,
         "sway",
         std::nullopt,
         TrustGrant::unavailable,
         {}},
    };
    for (const Row& row : rows) {
        const Desktop desktop{row.currentDesktop, row.dock, row.grant};
        EXPECT_EQ(commandsFor(row.place, desktop), row.commands) << row.name;
    }
}

} // namespace
} // namespace quillmere::desktop
