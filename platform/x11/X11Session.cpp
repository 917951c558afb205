/*
 * Ties the services of one X session to a single connection and feeds them its events. open()
 * connects and builds Impl, which creates the displays, trust, taps and dock in the order they
 * depend on each other. processPendingEvents() then drains the connection: RandR events are
 * gathered into one display refresh, XInput events go to the taps, and the rest go to both the
 * taps and the panel windows. Loss of the connection is reported at the end of such a call, once
 * per session.
 */
#include "X11Session.h"

#include "X11AccessibilityTrust.h"
#include "X11Connection.h"
#include "X11DisplayList.h"
#include "X11EventTapFactory.h"
#include "X11PanelWindows.h"
#include "platform/linux/DashToPanel.h"
#include "platform/linux/LinuxDock.h"
#include "platform/linux/MutterMonitors.h"
#include "platform/linux/PanelSettingsSource.h"
#include "platform/linux/PlasmaPanels.h"
#include "platform/linux/SessionKind.h"
#include "platform/linux/XdgAutostartLoginItem.h"

#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xrandr.h>
#include <cstdlib>

namespace quillmere::x11 {

// Members are built in declaration order and destroyed in reverse, so one that refers to another
// must be declared after it.
class X11Session::Impl {
public:
    // Dereferences the connection at once, so it must not be null; open() returns before this when
    // connecting fails.
    Impl(std::unique_ptr<X11Connection> opened, platform::MainQueue& queue,
         std::string executablePath, bool guards)
        : connection(std::move(opened)), displays(*connection), trust(*connection, guards),
          taps(*connection, displays, queue, trust.isProcessTrusted()),
          loginItem(executablePath.empty() ? desktop::runningExecutablePath()
                                           : std::move(executablePath)) {
        // The screens are read on each call instead of being captured, so the source sees the
        // current arrangement.
        dock.addSource(std::make_unique<desktop::PanelSettingsSource>([this] {
            std::vector<desktop::PanelScreen> screens;
            for (const platform::ScreenDescription& screen : displays.screens()) {
                screens.push_back({screen.output, static_cast<int>(screen.frame.x),
                                   static_cast<int>(screen.frame.y), screen.isMain,
                                   screen.monitor});
            }
            return screens;
        }, DisplayString(connection->display())));
        auto windows = std::make_unique<X11PanelWindows>(*connection, displays, queue);
        // Taken before the move: the dock owns the object from then on, but processPendingEvents()
        // still has to pass events to it.
        panels = windows.get();
        dock.addSource(std::move(windows));
        const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
        // On Plasma's X11 session its own files know each panel's edge.
        if (desktops != nullptr && desktop::isPlasmaDesktop(desktops)) {
            dock.addSource(std::make_unique<desktop::PlasmaPanels>());
        }
        // GNOME on Xorg: Dash to Panel draws its panels inside the shell, with
        // no window to find, and files them under the shell's own monitors.
        if (desktops != nullptr && desktop::isGnomeDesktop(desktops)) {
            mutterMonitors = std::make_unique<desktop::MutterMonitors>();
            dock.addSource(std::make_unique<desktop::DashToPanel>(
                [this] { return mutterMonitors->monitors(); },
                [this](std::function<void()> onChange) {
                    return mutterMonitors->subscribe(std::move(onChange));
                }));
        }
    }

    // Declared first: the services below use it until they are gone.
    std::unique_ptr<X11Connection> connection;
    X11DisplayList displays;
    // Before taps, whose construction asks it once whether the process is trusted.
    X11AccessibilityTrust trust;
    X11EventTapFactory taps;
    // Before the dock, whose Dash to Panel reads it.
    std::unique_ptr<desktop::MutterMonitors> mutterMonitors;
    // Goes before the displays and the connection, which the panel source still uses in its
    // destructor.
    desktop::LinuxDock dock;
    X11PanelWindows* panels = nullptr; // held by dock
    desktop::XdgAutostartLoginItem loginItem;
    bool dispatching = false;
    bool reportedLoss = false;
};

std::unique_ptr<X11Session> X11Session::open(platform::MainQueue& queue,
                                             X11SessionOptions options) {
    auto connection = X11Connection::open(options.displayName, options.exitOnConnectionLoss);
    if (!connection) {
        return nullptr;
    }
    return std::unique_ptr<X11Session>(new X11Session(std::make_unique<Impl>(
        std::move(connection), queue, std::move(options.executablePath), options.guards)));
}

X11Session::X11Session(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11Session::~X11Session() = default;

int X11Session::connectionFd() const {
    return impl_->connection->usable() ? ConnectionNumber(impl_->connection->display()) : -1;
}

bool X11Session::connectionLost() const {
    return impl_->connection->lost();
}

void X11Session::processPendingEvents() {
    // Subscribers and filters run from here and may make requests of their own.
    if (impl_->dispatching) {
        return;
    }
    impl_->dispatching = true;
    X11Connection& connection = *impl_->connection;
    Display* display = connection.display();
    bool configurationChanged = false;
    // Reads the connection only once the queue is empty: one read per call.
    while (connection.usable() && XEventsQueued(display, QueuedAfterReading) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        // RandR numbers its events from a base the server assigns: with base 89, type 89 gives 0
        // (RRScreenChangeNotify) and 90 gives 1 (RRNotify).
        const int randrEvent = event.type - connection.randrEventBase();
        if (connection.randrEventBase() >= 0 &&
            (randrEvent == RRScreenChangeNotify || randrEvent == RRNotify)) {
            // Updates Xlib's own cached screen size, which otherwise keeps the old values.
            XRRUpdateConfiguration(&event);
            // One display change can send several events, so the list is refreshed once after the
            // queue is drained.
            configurationChanged = true;
        } else if (event.type == GenericEvent &&
                   event.xcookie.extension == connection.xinputOpcode() &&
                   XGetEventData(display, &event.xcookie)) {
            impl_->taps.handle(event.xcookie);
            XFreeEventData(display, &event.xcookie);
        } else {
            impl_->taps.handle(event);
            impl_->panels->handle(event);
        }
    }
    // Checked again because the connection may have been lost while events were handled.
    if (configurationChanged && connection.usable()) {
        impl_->displays.handleConfigurationChange();
    }
    // Cleared only after the display subscribers have run, and before the loss callback.
    impl_->dispatching = false;
    if (connection.lost() && !impl_->reportedLoss) {
        // Set before the callback, so a call back into this method from there does not report the
        // loss twice.
        impl_->reportedLoss = true;
        if (onConnectionLost) {
            onConnectionLost();
        }
    }
}

void X11Session::synchronize() {
    if (impl_->connection->usable()) {
        // False keeps the events that arrive during the wait in the queue; True would discard them
        // before they could be handled.
        XSync(impl_->connection->display(), False);
    }
    processPendingEvents();
}

platform::DisplayList& X11Session::displays() {
    return impl_->displays;
}
platform::EventTapFactory& X11Session::taps() {
    return impl_->taps;
}
platform::AccessibilityTrust& X11Session::trust() {
    return impl_->trust;
}
platform::Dock& X11Session::dock() {
    return impl_->dock;
}
platform::LoginItem& X11Session::loginItem() {
    return impl_->loginItem;
}

} // namespace quillmere::x11
