#pragma once

#include "platform/LoginItem.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillmere::desktop {

// Launch at login through an XDG autostart entry "quillmere.desktop" in
// $XDG_CONFIG_HOME/autostart (default ~/.config/autostart).
//
// Status: notRegistered without the entry; enabled when it is there and
// active; requiresApproval when the desktop switched it off (Hidden=true,
// X-GNOME-Autostart-enabled=false); notFound when its program is gone or is
// one no desktop can start from an entry (a path that is not UTF-8, or holds a
// control character or a "%"). Registering such a program is refused.
class XdgAutostartLoginItem final : public platform::LoginItem {
public:
    // executablePath: absolute path of the program the entry starts.
    explicit XdgAutostartLoginItem(std::string executablePath);
    // With the autostart directory given (tests).
    XdgAutostartLoginItem(std::string executablePath, std::string autostartDirectory);

    platform::LoginItemStatus status() const override;
    // Writes the entry atomically (creating the directory).
    std::optional<std::string> registerItem() override;
    std::optional<std::string> unregisterItem() override;

    const std::string& entryPath() const { return entryPath_; }

private:
    std::string executablePath_;
    std::string directory_;
    std::string entryPath_;
};

// What an autostart entry says, read without the file system: the program it
// starts (empty when it names none) and whether the desktop switched it off.
struct AutostartEntry {
    std::string program;
    bool switchedOff = false;
};
AutostartEntry readAutostartEntry(std::string_view text);

// The entry that starts the program at executablePath, which must be one that
// unstartablePath() has nothing against.
std::string autostartEntryText(const std::string& executablePath);

// Why no desktop can start the program at path from an entry; nothing when one can.
std::optional<std::string> unstartablePath(const std::string& path);

// The running program's path, byte for byte (Qt's applicationFilePath() loses
// bytes that are not UTF-8); empty when it cannot be known.
std::string runningExecutablePath();

// $XDG_CONFIG_HOME/autostart, or ~/.config/autostart; empty when neither is known.
std::string defaultAutostartDirectory();

} // namespace quillmere::desktop
