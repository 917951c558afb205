/*
 * Turns a request for a settings place into a running program: commandsFor names the candidates
 * for the place and the current desktop, and the launcher tries them until one starts. URLs and
 * files go straight to the wrapped opener. The default launcher looks the program up on PATH and
 * spawns it through GLib without waiting for it.
 */
#include "DesktopSettingsOpener.h"

#include <glib.h>
#include <memory>

namespace quillmere::desktop {

DesktopSettingsOpener::DesktopSettingsOpener(platform::Opener& others,
                                             std::function<Desktop()> desktop,
                                             std::function<void(SettingsPlace)> onNothingToOpen,
                                             Launcher launch)
    : others_(others), desktop_(std::move(desktop)), onNothingToOpen_(std::move(onNothingToOpen)),
      launch_(std::move(launch)) {}

bool DesktopSettingsOpener::openUrl(const std::string& url) {
    return others_.openUrl(url);
}

bool DesktopSettingsOpener::openFile(const std::string& path) {
    return others_.openFile(path);
}

void DesktopSettingsOpener::openSettings(SettingsPlace place) {
    for (const Command& command : commandsFor(place, desktop_())) {
        // Success means the program was started, not that it showed the right page; later
        // candidates are then not tried.
        if (launch_(command.program, command.arguments)) {
            return;
        }
    }
    if (onNothingToOpen_) {
        onNothingToOpen_(place);
    }
}

bool DesktopSettingsOpener::startProgram(const std::string& program,
                                         const std::vector<std::string>& arguments) {
    return startProgramWith(program, arguments, {});
}

bool DesktopSettingsOpener::startProgramWith(
    const std::string& program, const std::vector<std::string>& arguments,
    const std::vector<std::pair<std::string, std::string>>& environment) {
    // GLib allocates the found path, so it must be released with g_free.
    const std::unique_ptr<gchar, decltype(&g_free)> path(g_find_program_in_path(program.c_str()),
                                                         g_free);
    if (!path) {
        return false;
    }
    // argv borrows its strings from path and arguments, which both outlive the spawn call. The
    // full path serves as argv[0] too.
    std::vector<gchar*> argv{path.get()};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<gchar*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const std::unique_ptr<gchar*, decltype(&g_strfreev)> envp(
        [&environment] {
            gchar** variables = g_get_environ();
            for (const auto& [name, value] : environment) {
                // The array may be reallocated, so the returned pointer replaces the old one. This
                // edits a copy; our own environment stays as it is.
                variables = g_environ_setenv(variables, name.c_str(), value.c_str(), TRUE);
            }
            return variables;
        }(),
        g_strfreev);
    // Without G_SPAWN_DO_NOT_REAP_CHILD GLib reaps the program itself, so none is left behind.
    return g_spawn_async(nullptr, argv.data(), envp.get(), G_SPAWN_STDIN_FROM_DEV_NULL, nullptr,
                         nullptr, nullptr, nullptr) != FALSE;
}

} // namespace quillmere::desktop
