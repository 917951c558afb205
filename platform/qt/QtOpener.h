#pragma once

#include "platform/Opener.h"

#include <functional>
#include <string>
#include <vector>

namespace quillmere {

// Hands locations to the desktop's handlers (QDesktopServices); no shell is
// involved. A location whose scheme no application handles is refused, so
// callers fall through to their next candidate.
class QtOpener final : public platform::Opener {
public:
    // Starts program, found on PATH, with exactly these arguments; true when it started.
    using Launcher =
        std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;

    QtOpener() = default;
    // Addresses go to xdg-open through launch, which can start it so that the
    // browser's window comes to the front; QDesktopServices takes them where
    // it does not start.
    explicit QtOpener(Launcher launch) : launch_(std::move(launch)) {}

    bool openUrl(const std::string& url) override;
    bool openFile(const std::string& path) override;
    // No settings of its own: a platform's settings opener stands in front of it.
    void openSettings(platform::SettingsPlace) override {}

private:
    Launcher launch_;
};

} // namespace quillmere
