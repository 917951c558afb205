#pragma once

#include "platform/Opener.h"

namespace quillmere::kde {

class KWinPlugin;

// On Plasma's Wayland the permission is Quillmere's KWin plugin: opening the
// permission's place loads it (and keeps it on for later sessions) where KWin
// has it; where it is not installed, the desktop's opener says how to install
// it. Everything else goes to the desktop's opener.
class PluginOpener final : public platform::Opener {
public:
    PluginOpener(platform::Opener& desktop, KWinPlugin& plugin)
        : desktop_(desktop), plugin_(plugin) {}

    bool openUrl(const std::string& url) override { return desktop_.openUrl(url); }
    bool openFile(const std::string& path) override { return desktop_.openFile(path); }
    void openSettings(platform::SettingsPlace place) override;

private:
    platform::Opener& desktop_;
    KWinPlugin& plugin_;
};

} // namespace quillmere::kde
