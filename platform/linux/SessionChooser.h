#pragma once

#include "SessionKind.h"
#include "platform/MainQueue.h"
#include "platform/Session.h"
#include "platform/Subscription.h"

#include <memory>
#include <string>

namespace quillmere::desktop {

// Why the session chosen cannot guard, for the caller to say in its own words.
enum class SessionProblem {
    none,
    gnomeNotAnswering, // GNOME's Wayland, but Mutter's display configuration does not answer
    kwinNotAnswering,  // Plasma's Wayland, but KWin does not answer on the session bus
    plasma5Wayland,    // Plasma 5 on Wayland, which no KWin plugin of ours serves
    otherWayland,      // a Wayland compositor other than GNOME Shell
    noXDisplay,        // the X display cannot be opened
    unguardedX11,      // an X server without XInput 2.3 and XFixes 5
};

struct SessionRequest {
    // The program the autostart entry starts; empty: the running one.
    std::string executablePath;
    // Whether the process ends at once when the X server goes away.
    bool exitOnConnectionLoss = false;
    // Where no backend can guard: true gives the screens as Qt sees them, with
    // no trust (it needs a QGuiApplication); false keeps the backend that still
    // reads the session (an X server without the extensions, XWayland), or
    // gives nothing.
    bool standIn = true;
};

// The session chosen, with what keeps its events flowing through Qt's event
// loop (a QCoreApplication must exist); keep it whole while the session is used.
struct ChosenSession {
    SessionKind kind = SessionKind::x11;
    SessionProblem problem = SessionProblem::none;
    std::unique_ptr<platform::Session> session; // none only without a stand-in
    std::unique_ptr<platform::Subscription> events;
};

// The one choice of backend for a Linux session, from its environment
// (see SessionKind.h): GNOME's Wayland through Quillmere's extension,
// Plasma 6's Wayland through Quillmere's KWin plugin, any X session through
// its server, anything else through the stand-in.
ChosenSession chooseSession(platform::MainQueue& queue, SessionRequest request = {});

} // namespace quillmere::desktop
