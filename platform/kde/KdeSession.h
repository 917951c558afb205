#pragma once

// The KDE Plasma backend for Wayland sessions: Quillmere's KWin plugin
// (kwin-plugin/) keeps the pointer out of the zones inside KWin and reports
// each push; the displays come from KWin through the plugin; the dock is
// Plasma's panels. Everything runs on the Qt event loop of the thread that
// opened the session (platform/linux/SessionChooser.cpp opens it on Plasma's
// Wayland).
//
// Trust is the plugin answering with this build's protocol. When that
// changes, the display list's subscribers are told, as they read trust along
// with the displays; a plugin that comes back gets the zones again.
//
// Coordinates: KWin's logical pixels, with the origin of the global display
// space at the primary output's top-left corner.

#include "platform/MainQueue.h"
#include "platform/Session.h"

#include <QDBusConnection>
#include <functional>
#include <memory>
#include <string>

namespace quillmere::kde {

class KWinPlugin;

class KdeSession final : public platform::Session {
public:
    // Nothing when KWin does not answer on the bus.
    // executablePath: the program the autostart entry starts; empty: the running one.
    static std::unique_ptr<KdeSession> open(platform::MainQueue& queue,
                                            QDBusConnection bus = QDBusConnection::sessionBus(),
                                            std::string executablePath = {});
    ~KdeSession() override;
    KdeSession(const KdeSession&) = delete;
    KdeSession& operator=(const KdeSession&) = delete;

    platform::DisplayList& displays() override;
    platform::EventTapFactory& taps() override;
    platform::AccessibilityTrust& trust() override;
    platform::Dock& dock() override;
    platform::LoginItem& loginItem() override;
    std::string name() const override { return "kde"; }

    KWinPlugin& plugin();

    class Impl;

private:
    explicit KdeSession(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace quillmere::kde
