#include "SettingsRoutes.h"

#include <algorithm>

namespace quillmere::desktop {

namespace {

// Whether XDG_CURRENT_DESKTOP names this desktop among its colon-separated names.
bool isDesktop(const Desktop& desktop, std::string_view name) {
    std::string_view names = desktop.currentDesktop;
    while (true) {
        const std::size_t end = names.find(':');
        if (asciiLowercase(names.substr(0, end)) == name) {
            return true;
        }
        if (end == std::string_view::npos) {
            return false;
        }
        names.remove_prefix(end + 1);
    }
}

Command command(std::string program, std::vector<std::string> arguments = {}) {
    return Command{std::move(program), std::move(arguments)};
}

// The running desktop's own settings application first, then any other installed.
std::vector<Command> settingsApplications(const Desktop& desktop) {
    struct Application {
        const char* desktop;
        const char* program;
    };
    static constexpr Application applications[] = {
        {"budgie", "budgie-control-center"}, {"gnome", "gnome-control-center"},
        {"kde", "systemsettings"},           {"kde", "systemsettings5"},
        {"xfce", "xfce4-settings-manager"},  {"x-cinnamon", "cinnamon-settings"},
        {"mate", "mate-control-center"},     {"lxqt", "lxqt-config"},
    };
    // Two passes over the table keep its order within each half. "KDE" yields systemsettings,
    // systemsettings5, then the other six starting with budgie-control-center.
    std::vector<Command> commands;
    for (const Application& application : applications) {
        if (isDesktop(desktop, application.desktop)) {
            commands.push_back(command(application.program));
        }
    }
    for (const Application& application : applications) {
        if (!isDesktop(desktop, application.desktop)) {
            commands.push_back(command(application.program));
        }
    }
    return commands;
}

// The dock's own settings program, where it has one. Nothing where its settings
// are reached only from the panel itself (MATE, LXQt, Cairo-Dock): the
// desktop's settings application does not hold them either, so the user is
// told the way instead.
std::optional<std::vector<Command>> dockPreferences(DockKind dock) {
    switch (dock) {
    case DockKind::dashToDock:
        return std::vector{command("gnome-extensions", {"prefs", dashToDockUuid})};
    case DockKind::ubuntuDock:
        return std::vector{command("gnome-extensions", {"prefs", ubuntuDockUuid}),
                           command("gnome-control-center", {"ubuntu"})};
    case DockKind::plank:
        return std::vector{command("plank", {"--preferences"})};
    case DockKind::xfcePanel:
        return std::vector{command("xfce4-panel", {"--preferences"})};
    case DockKind::cinnamonPanel:
        return std::vector{command("cinnamon-settings", {"panel"})};
    case DockKind::budgiePanel:
        // It asks the running panel to open its settings.
        return std::vector{command("budgie-desktop-settings")};
    case DockKind::latteDock:
        // Started again while it runs, Latte opens its settings window.
        return std::vector{command("latte-dock")};
    case DockKind::tint2:
        return std::vector{command("tint2conf")};
    case DockKind::matePanel:
    case DockKind::lxqtPanel:
    case DockKind::cairoDock:
        return std::nullopt;
    }
    return std::vector<Command>{};
}

} // namespace

std::vector<Command> commandsFor(SettingsPlace place, const Desktop& desktop) {
    std::vector<Command> commands;
    switch (place) {
    case SettingsPlace::dock:
        if (desktop.dock) {
            auto preferences = dockPreferences(*desktop.dock);
            if (!preferences) {
                return {};
            }
            commands = std::move(*preferences);
        }
        break;
    case SettingsPlace::permission:
        if (desktop.grant != platform::TrustGrant::shellExtension) {
            // On X11 nothing is needed, and elsewhere nothing would help.
            return {};
        }
        // Where our extension's switch is: the Extensions application, or Extension Manager.
        return {command("gnome-extensions-app"), command("extension-manager"),
                command("gnome-extensions", {"prefs", quillmereExtensionUuid}),
                command("gnome-control-center")};
    }
    for (Command& application : settingsApplications(desktop)) {
        commands.push_back(std::move(application));
    }
    return commands;
}

} // namespace quillmere::desktop
