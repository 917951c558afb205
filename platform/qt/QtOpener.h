#pragma once

#include "platform/Opener.h"

namespace quillmere {

// Hands locations to the desktop's handlers (QDesktopServices); no shell is
// involved. A location whose scheme no application handles is refused, so
// callers fall through to their next candidate.
class QtOpener final : public platform::Opener {
public:
    bool openUrl(const std::string& url) override;
    bool openFile(const std::string& path) override;
    // No settings of its own: a platform's settings opener stands in front of it.
    void openSettings(platform::SettingsPlace) override {}
};

} // namespace quillmere
