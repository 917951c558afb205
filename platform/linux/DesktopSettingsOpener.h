#pragma once

#include "SettingsRoutes.h"
#include "platform/Opener.h"

#include <functional>
#include <string>
#include <vector>

namespace quillmere::desktop {

// Opens the settings places the guard and the permission flow ask for in the
// Linux desktop's own programs, and hands every location on. Each place's
// programs are tried in order and started without a shell; when none starts,
// or there is nothing to open, onNothingToOpen tells the user instead.
class DesktopSettingsOpener final : public platform::Opener {
public:
    // Starts program, found on PATH, with exactly these arguments; true when it started.
    using Launcher =
        std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;

    // others must outlive the opener. desktop is asked at each opening, so a
    // dock found later is the one opened.
    DesktopSettingsOpener(platform::Opener& others, std::function<Desktop()> desktop,
                          std::function<void(SettingsPlace)> onNothingToOpen,
                          Launcher launch = startProgram);

    bool openUrl(const std::string& url) override;
    bool openFile(const std::string& path) override;
    void openSettings(SettingsPlace place) override;

    // Spawns the program's path from PATH, detached and reaped; false when it
    // is not there or cannot be started.
    static bool startProgram(const std::string& program, const std::vector<std::string>& arguments);
    // The same, with these variables added to its environment.
    static bool
    startProgramWith(const std::string& program, const std::vector<std::string>& arguments,
                     const std::vector<std::pair<std::string, std::string>>& environment);

private:
    platform::Opener& others_;
    std::function<Desktop()> desktop_;
    std::function<void(SettingsPlace)> onNothingToOpen_;
    Launcher launch_;
};

} // namespace quillmere::desktop
