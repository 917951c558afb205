#pragma once

#include "platform/Opener.h"

namespace quillmere::macos {

// NSWorkspace: web pages, mail, x-apple.systempreferences: pages and applications.
class WorkspaceOpener final : public platform::Opener {
public:
    bool openUrl(const std::string& url) override;
    bool openFile(const std::string& path) override;
    // System Settings' pages (SettingsAddresses.h).
    void openSettings(platform::SettingsPlace place) override;
};

} // namespace quillmere::macos
