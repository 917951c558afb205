#pragma once

// The GNOME backend for Wayland sessions: the barriers are held by
// Quillmere's GNOME Shell extension (see extension/quillmere.js), the
// displays come from Mutter's DisplayConfig. Everything runs on the Qt event
// loop of the thread that opened the session (platform/linux/SessionChooser.cpp
// opens it on GNOME's Wayland).
//
// Trust is the extension answering with this build's protocol. When that
// changes, the display list's subscribers are told, as they read trust along
// with the displays; a returning extension gets the barriers again.
//
// Coordinates: the shell's logical pixels. The global display space has its
// origin at the primary logical monitor's top-left corner.

#include "platform/MainQueue.h"
#include "platform/Session.h"

#include <QDBusConnection>
#include <memory>
#include <string>

namespace quillmere::gnome {

class ShellConnection;
class GnomeDisplayList;
class GnomeEventTapFactory;

class GnomeSession final : public platform::Session {
public:
    // Nothing when Mutter's display configuration does not answer.
    // executablePath: the program the autostart entry starts; empty: the running one.
    static std::unique_ptr<GnomeSession> open(platform::MainQueue& queue,
                                              QDBusConnection bus = QDBusConnection::sessionBus(),
                                              std::string executablePath = {});
    ~GnomeSession() override;
    GnomeSession(const GnomeSession&) = delete;
    GnomeSession& operator=(const GnomeSession&) = delete;

    platform::DisplayList& displays() override;
    platform::EventTapFactory& taps() override;
    platform::AccessibilityTrust& trust() override;
    platform::Dock& dock() override;
    // The XDG autostart entry, as on X11.
    platform::LoginItem& loginItem() override;
    std::string name() const override { return "gnome"; }

    ShellConnection& shell();
    GnomeEventTapFactory& tapFactory();

    class Impl;

private:
    explicit GnomeSession(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace quillmere::gnome
