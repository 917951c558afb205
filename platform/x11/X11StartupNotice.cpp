/*
 * Broadcasts the startup-notification messages that open and end a launch under one id. Each call
 * opens a connection of its own and creates a helper window that is never mapped; it marks the
 * sender and, for an announcement, also yields the server time that goes into the id. Window and
 * connection are gone when the call returns, so the id is the only link between announce and
 * withdraw.
 */
#include "X11StartupNotice.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace quillmere::x11 {

namespace {

using Connection = std::unique_ptr<Display, decltype(&XCloseDisplay)>;

Connection connect(const std::string& display) {
    // XOpenDisplay looks at the environment only for a null pointer, hence the change from an
    // empty name.
    return {XOpenDisplay(display.empty() ? nullptr : display.c_str()), XCloseDisplay};
}

// A value of the startup-notification text: quoted, with " and \ escaped.
std::string quoted(const std::string& value) {
    std::string text = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\') {
            text += '\\';
        }
        text += c;
    }
    return text + "\"";
}

// The message in 20-byte client messages to the root window, the first of
// type _NET_STARTUP_INFO_BEGIN, the rest _NET_STARTUP_INFO; the nul ends it.
void broadcast(Display* display, Window sender, const std::string& message) {
    const Window root = DefaultRootWindow(display);
    const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    // Counts the nul: 45 bytes make 46, sent at offsets 0, 20 and 40, while exactly 20 bytes make
    // 21 and need a second message that holds only zeros.
    const std::size_t length = message.size() + 1;
    for (std::size_t offset = 0; offset < length; offset += 20) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.display = display;
        event.xclient.window = sender;
        event.xclient.message_type = offset == 0 ? begin : more;
        event.xclient.format = 8;
        if (offset < message.size()) {
            std::memcpy(event.xclient.data.b, message.data() + offset,
                        std::min<std::size_t>(20, message.size() - offset));
        }
        // Reaches the clients that selected property changes on the root window.
        XSendEvent(display, root, False, PropertyChangeMask, &event);
    }
    XFlush(display);
}

// The server's current time: the stamp of a change to a window of our own.
Time serverTime(Display* display, Window window) {
    const Atom stamp = XInternAtom(display, "_QUILLMERE_TIME_STAMP", False);
    // Appending zero bytes leaves the property's content alone but still raises a PropertyNotify,
    // which carries the time.
    XChangeProperty(display, window, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    // Blocks until the event comes, so the window must have been created with PropertyChangeMask,
    // as messageWindow does.
    XWindowEvent(display, window, PropertyChangeMask, &event);
    return event.xproperty.time;
}

Window messageWindow(Display* display) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    attributes.override_redirect = True;
    return XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0, CopyFromParent,
                         InputOnly, CopyFromParent, CWEventMask | CWOverrideRedirect, &attributes);
}

// Keeps ids apart when two launches get the same server time. The second launch of process 4000,
// at time 81234, is quillmere-4000-2_TIME81234.
unsigned launches = 0;

} // namespace

std::string X11StartupNotice::announce(const std::string& display, const std::string& program) {
    const Connection connection = connect(display);
    if (!connection) {
        return {};
    }
    Display* x = connection.get();
    const Window window = messageWindow(x);
    const std::string id = "quillmere-" + std::to_string(getpid()) + "-" +
                           std::to_string(++launches) + "_TIME" +
                           std::to_string(serverTime(x, window));
    broadcast(x, window,
              "new: ID=" + quoted(id) + " NAME=" + quoted(program) + " BIN=" + quoted(program) +
                  " SCREEN=" + std::to_string(DefaultScreen(x)));
    XDestroyWindow(x, window);
    return id;
}

void X11StartupNotice::withdraw(const std::string& display, const std::string& id) {
    const Connection connection = connect(display);
    if (!connection) {
        return;
    }
    const Window window = messageWindow(connection.get());
    broadcast(connection.get(), window, "remove: ID=" + quoted(id));
    XDestroyWindow(connection.get(), window);
}

} // namespace quillmere::x11
