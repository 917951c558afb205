#pragma once

// The GNOME backend for Wayland sessions: the barriers are held by
// Quillmere's GNOME Shell extension (see extension/quillmere.js), the
// displays come from Mutter's DisplayConfig. Everything runs on the Qt event
// loop of the thread that opened the session:
//
//   auto session = quillmere::gnome::GnomeSession::open();  // null: no Mutter
//   quillmere::platform::Platform platform{queue, session->taps(), session->displays(),
//       session->dock(), session->trust(), opener, settings, languages, loginItem};
//
// Trust is the extension answering with this build's protocol. When that
// changes, the display list's subscribers are told, as they read trust along
// with the displays; a returning extension gets the barriers again.
//
// Coordinates: the shell's logical pixels. The global display space has its
// origin at the primary logical monitor's top-left corner.

#include "platform/AccessibilityTrust.h"
#include "platform/DisplayList.h"
#include "platform/Dock.h"
#include "platform/EventTap.h"

#include <QDBusConnection>
#include <memory>

namespace quillmere::gnome {

class ShellConnection;
class GnomeDisplayList;
class GnomeEventTapFactory;

class GnomeSession {
public:
    // Nothing when Mutter's display configuration does not answer.
    static std::unique_ptr<GnomeSession> open(QDBusConnection bus = QDBusConnection::sessionBus());
    ~GnomeSession();
    GnomeSession(const GnomeSession&) = delete;
    GnomeSession& operator=(const GnomeSession&) = delete;

    platform::DisplayList& displays();
    platform::EventTapFactory& taps();
    platform::AccessibilityTrust& trust();
    platform::Dock& dock();

    ShellConnection& shell();
    GnomeEventTapFactory& tapFactory();

    class Impl;

private:
    explicit GnomeSession(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace quillmere::gnome
