#pragma once

// The X11 backend: displays, the pointer tap, trust and the Dock's edge of one
// X session, served over one X connection of the backend's own. No Qt here;
// platform/linux/SessionChooser.cpp wires it into Qt's event loop: it watches
// connectionFd() and calls processPendingEvents() when it is readable and once
// per loop turn (Xlib may read events into its own queue during any request).
// With exitOnConnectionLoss false (the default), the owner ends the process
// from onConnectionLost.
//
// Everything runs on the thread that opened the session. The session must
// outlive every object it handed out (taps, subscriptions). Open it after the
// QGuiApplication: Xlib's error handlers are per process, and the session's
// pass the errors of other connections on to those installed before it.
//
// Coordinates: device pixels, in the global display space: origin at the
// top-left corner of the RandR primary monitor (the first screen listed).
// Outputs that mirror each other are one screen.
//
// Screens: number = XID of the monitor's first output; UUID from its EDID's
// identity as GNOME names it (none without an EDID), the former UUID from the
// EDID itself; name = the EDID's monitor name, else the connector's;
// built in = eDP, LVDS or DSI; main = the primary; visible frame = the frame
// within _NET_WORKAREA; bits per sample from the root visual.

#include "platform/MainQueue.h"
#include "platform/Session.h"

#include <functional>
#include <memory>
#include <string>

namespace quillmere::x11 {

struct X11SessionOptions {
    // Empty: $DISPLAY.
    std::string displayName;
    // When the X server goes away: true writes one line on stderr and ends the
    // process with status 1 at once (no core dump, no destructors); false marks
    // the session lost and calls onConnectionLost from processPendingEvents.
    bool exitOnConnectionLoss = false;
    // The program the autostart entry starts; empty: the running one.
    std::string executablePath;
    // False where the session is not an X11 one (XWayland read for diagnosis):
    // then nothing is guarded, whatever the server offers.
    bool guards = true;
};

class X11Session final : public platform::Session {
public:
    // Nothing when the display cannot be opened.
    static std::unique_ptr<X11Session> open(platform::MainQueue& queue,
                                            X11SessionOptions options = {});
    ~X11Session() override;
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    // Watch it for reading; -1 once the connection is lost.
    int connectionFd() const;
    // Handles every event that has arrived: display changes reach the
    // DisplayList subscribers from here, pointer-barrier hits reach the taps'
    // filters. Call it when the fd is readable and once per event-loop turn.
    void processPendingEvents();
    // Waits until the server has handled every request sent so far, then
    // handles what arrived meanwhile (tests and measurements).
    void synchronize();

    bool connectionLost() const;
    // Called once, from processPendingEvents, after the server went away
    // (only when exitOnConnectionLoss is false). Every service then reports
    // nothing: no screens, no trust, no taps.
    std::function<void()> onConnectionLost;

    // Monitors from XRandR 1.5, primary first; changes come from RandR events.
    platform::DisplayList& displays() override;
    // Pointer barriers around each trigger zone and input-only windows over
    // them (see X11EventTapFactory.cpp).
    platform::EventTapFactory& taps() override;
    // An X11 session (not Wayland, not XWayland) whose server has XInput 2.3
    // and XFixes 5 or later.
    platform::AccessibilityTrust& trust() override;
    // The edge of the desktop's dock: Dash to Dock, Ubuntu Dock, Plank or an
    // autohiding xfce4-panel (see platform/linux/LinuxDock.h), each running
    // panel where its own settings place it (PanelSettingsSource) and every
    // panel on its own display by its window (X11PanelWindows), the settings
    // first; followed while they run; no value when none was found.
    platform::Dock& dock() override;
    // The XDG autostart entry (see platform/linux/XdgAutostartLoginItem.h).
    platform::LoginItem& loginItem() override;
    std::string name() const override { return "x11"; }

    class Impl;

private:
    explicit X11Session(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace quillmere::x11
