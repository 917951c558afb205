/*
 * Stands in front of another opener and catches the addresses and paths that mean a settings
 * place. For those it fetches the commands for the current desktop and starts them in turn until
 * one launches; anything else goes to the wrapped opener unchanged.
 */
#include "DesktopSettingsOpener.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace quillmere {

DesktopSettingsOpener::DesktopSettingsOpener(
    platform::Opener& others, std::function<desktop::Desktop()> desktop,
    std::function<void(desktop::SettingsPlace)> onNothingToOpen, Launcher launch)
    : others_(others), desktop_(std::move(desktop)), onNothingToOpen_(std::move(onNothingToOpen)),
      launch_(std::move(launch)) {}

bool DesktopSettingsOpener::openUrl(const std::string& url) {
    if (const auto place = desktop::settingsPlaceOf(url)) {
        open(*place);
        // True even if no command started: the address was dealt with here, and onNothingToOpen_
        // reports the failure instead.
        return true;
    }
    return others_.openUrl(url);
}

bool DesktopSettingsOpener::openFile(const std::string& path) {
    if (const auto place = desktop::settingsPlaceOf(path)) {
        open(*place);
        return true;
    }
    return others_.openFile(path);
}

void DesktopSettingsOpener::open(desktop::SettingsPlace place) {
    // The desktop is asked for on each call, not kept from construction.
    for (const desktop::Command& command : desktop::commandsFor(place, desktop_())) {
        if (launch_(command.program, command.arguments)) {
            return;
        }
    }
    if (onNothingToOpen_) {
        onNothingToOpen_(place);
    }
}

bool DesktopSettingsOpener::startDetached(const std::string& program,
                                          const std::vector<std::string>& arguments) {
    // A program that is not found is reported as false before a process is tried, so open() moves
    // on to its next command.
    const QString path = QStandardPaths::findExecutable(QString::fromStdString(program));
    if (path.isEmpty()) {
        return false;
    }
    QStringList list;
    for (const std::string& argument : arguments) {
        list.append(QString::fromStdString(argument));
    }
    return QProcess::startDetached(path, list);
}

} // namespace quillmere
