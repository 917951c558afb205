#pragma once

#include "gnome-extension/ShellContract.h"
#include "platform/Opener.h"

#include <QDBusConnection>
#include <QString>

namespace quillmere::gnome {

// On GNOME the permission is Quillmere's extension: opening the permission's
// place turns it on where the shell knows it, and otherwise opens the
// Extensions app (an extension installed during this session is known only
// after logging in again, which the guide explains). Everything else goes to
// the desktop's opener.
class ExtensionOpener final : public platform::Opener {
public:
    ExtensionOpener(platform::Opener& desktop, QDBusConnection bus,
                    QString uuid = QString::fromLatin1(contract::extensionUuid));

    bool openUrl(const std::string& url) override { return desktop_.openUrl(url); }
    bool openFile(const std::string& path) override { return desktop_.openFile(path); }
    void openSettings(platform::SettingsPlace place) override;
    // The Extensions app itself, where the user switches the extension on.
    bool openExtensionsApp();

private:
    bool enableExtension();

    platform::Opener& desktop_;
    QDBusConnection bus_;
    QString uuid_;
};

} // namespace quillmere::gnome
