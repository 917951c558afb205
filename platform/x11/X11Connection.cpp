/*
 * Opens an X connection, asks the server which extensions it offers, and keeps the connection's
 * errors from ending the process unless exit on loss was asked for. Open connections stand in a
 * list shared by the static handlers, which look a display up there to tell our errors from those
 * of others. A fatal I/O error marks the connection lost, and usable() then turns false for the
 * code that shares it.
 */
#include "X11Connection.h"

#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>
#include <algorithm>
#include <vector>

namespace quillmere::x11 {
namespace {

// Xlib's handlers are per process; errors of other connections go on to the
// handlers installed before ours.
std::vector<X11Connection*> connections;
XErrorHandler previousErrorHandler = nullptr;
XIOErrorHandler previousIOErrorHandler = nullptr;

X11Connection* connectionOf(Display* display) {
    const auto it = std::ranges::find_if(
        connections, [display](X11Connection* c) { return c->display() == display; });
    return it == connections.end() ? nullptr : *it;
}

} // namespace

std::unique_ptr<X11Connection> X11Connection::open(const std::string& displayName,
                                                   bool exitOnLoss) {
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (display == nullptr) {
        return nullptr;
    }
    std::unique_ptr<X11Connection> connection(new X11Connection);
    connection->display_ = display;
    connection->screen_ = DefaultScreen(display);
    connection->root_ = RootWindow(display, connection->screen_);

    // Only the first connection installs the handlers. A second installation would save our own
    // handler as the previous one, and an error on a foreign display would then make it call
    // itself.
    if (connections.empty()) {
        previousErrorHandler = XSetErrorHandler(&X11Connection::handleError);
        previousIOErrorHandler = XSetIOErrorHandler(&X11Connection::handleIOError);
    }
    connections.push_back(connection.get());
    XSetIOErrorExitHandler(display, &X11Connection::handleIOErrorExit, connection.get());
    // This must follow the call above: the guard sets its own exit handler for the same display,
    // which replaces ours, so a loss ends the process instead of setting lost_.
    if (exitOnLoss) {
        connection->lossExit_ = std::make_unique<ConnectionLossExit>(display);
    }

    int errorBase = 0;
    int major = 1;
    int minor = 5;
    if (XRRQueryExtension(display, &connection->randrEventBase_, &errorBase) &&
        XRRQueryVersion(display, &major, &minor)) {
        connection->hasMonitors_ = major > 1 || (major == 1 && minor >= 5);
    }

    int eventBase = 0;
    if (XQueryExtension(display, "XInputExtension", &connection->xinputOpcode_, &eventBase,
                        &errorBase)) {
        // The version goes in as what we support and comes back as what the server agrees to: an
        // answer of 2.2 leaves barrier events off.
        major = 2;
        minor = 3;
        connection->hasBarrierEvents_ = XIQueryVersion(display, &major, &minor) == Success &&
                                        (major > 2 || (major == 2 && minor >= 3));
    }

    // Announcing the version is what lets the server accept barrier requests.
    if (XFixesQueryExtension(display, &eventBase, &errorBase)) {
        major = 6;
        minor = 0;
        connection->hasBarriers_ = XFixesQueryVersion(display, &major, &minor) && major >= 5;
    }

    int opcode = 0;
    connection->isXWayland_ = XQueryExtension(display, "XWAYLAND", &opcode, &eventBase, &errorBase);
    return connection;
}

X11Connection::~X11Connection() {
    // The guard's destructor still uses the display, so it goes before the close. The list entry
    // goes after it, so that errors arriving during the close still count as ours.
    lossExit_.reset();
    XCloseDisplay(display_);
    std::erase(connections, this);
    if (connections.empty()) {
        XSetErrorHandler(previousErrorHandler);
        XSetIOErrorHandler(previousIOErrorHandler);
    }
}

// A failed request of ours (a barrier the server refused, one already gone)
// costs that one request, not the process.
void X11Connection::selectRootEvents(RootEvents part, long mask) {
    (part == RootEvents::taps ? tapRootEvents_ : panelRootEvents_) = mask;
    if (usable()) {
        // XSelectInput replaces this client's whole mask on the window, so both shares are sent
        // together; sending one alone would silence the other.
        XSelectInput(display_, root_, tapRootEvents_ | panelRootEvents_);
    }
}

int X11Connection::handleError(Display* display, XErrorEvent* event) {
    if (connectionOf(display) != nullptr) {
        return 0;
    }
    return previousErrorHandler != nullptr ? previousErrorHandler(display, event) : 0;
}

int X11Connection::handleIOError(Display* display) {
    if (connectionOf(display) != nullptr) {
        return 0; // handleIOErrorExit decides
    }
    return previousIOErrorHandler != nullptr ? previousIOErrorHandler(display) : 0;
}

void X11Connection::handleIOErrorExit(Display*, void* data) {
    static_cast<X11Connection*>(data)->lost_ = true;
}

} // namespace quillmere::x11
