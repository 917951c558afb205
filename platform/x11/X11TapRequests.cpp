/*
 * Sends the tap's pointer, barrier, event and shield requests over a borrowed X connection,
 * keeping no state of its own but the XKB event code found at construction. Each request first
 * asks whether the connection is usable; if not, it does nothing, or returns None or an empty
 * optional. Requests made through Xlib are flushed before the method returns, while queryPointer
 * waits for its reply instead. Callers keep the ids that createBarrier and createShield return and
 * hand them back to the methods that use or destroy them.
 */
#include "X11TapRequests.h"

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xfixes.h>
#include <cstdlib>
#include <xcb/xcb.h>

namespace quillmere::x11 {

// createBarrier hands the direction bits to XFixes unconverted, so both sets must stay equal; a
// difference stops the build here.
static_assert(desktop::barrierPositiveX == BarrierPositiveX &&
              desktop::barrierPositiveY == BarrierPositiveY &&
              desktop::barrierNegativeX == BarrierNegativeX &&
              desktop::barrierNegativeY == BarrierNegativeY);

X11TapRequests::X11TapRequests(X11Connection& connection) : connection_(connection) {
    int opcode = 0;
    int eventBase = 0;
    int errorBase = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (connection_.usable() &&
        XkbQueryExtension(connection_.display(), &opcode, &eventBase, &errorBase, &major, &minor)) {
        // XKB events share this one code and differ by their xkb_type field. Without XKB the field
        // keeps -1, which select() tests.
        xkbEventType_ = eventBase;
    }
}

// Straight through XCB: Xlib's own bookkeeping around a reply reads the socket
// several times more. Xlib's pending requests go out first, so the order of
// requests holds.
std::optional<PointerState> X11TapRequests::queryPointer() {
    if (!connection_.usable()) {
        return std::nullopt;
    }
    xcb_connection_t* xcb = XGetXCBConnection(connection_.display());
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(
        xcb, xcb_query_pointer(xcb, static_cast<xcb_window_t>(connection_.root())), nullptr);
    // A failed request and a broken connection both end here, since the error itself is not asked
    // for.
    if (reply == nullptr) {
        return std::nullopt;
    }
    const PointerState state{{reply->root_x, reply->root_y}, reply->mask};
    std::free(reply);
    return state;
}

void X11TapRequests::warpPointer(desktop::PixelPoint to) {
    if (connection_.usable()) {
        XWarpPointer(connection_.display(), None, connection_.root(), 0, 0, 0, 0, to.x, to.y);
        XFlush(connection_.display());
    }
}

XResource X11TapRequests::createBarrier(const desktop::BarrierLine& line) {
    if (!connection_.usable()) {
        return None;
    }
    // No device list is given, so the barrier is not limited to particular pointers.
    const PointerBarrier barrier =
        XFixesCreatePointerBarrier(connection_.display(), connection_.root(), line.x1, line.y1,
                                   line.x2, line.y2, line.directions, 0, nullptr);
    XFlush(connection_.display());
    // Xlib picks this id without asking the server; a refusal comes later as an X error, so an id
    // alone does not prove that the barrier stands.
    return barrier;
}

void X11TapRequests::destroyBarrier(XResource barrier) {
    if (connection_.usable()) {
        XFixesDestroyPointerBarrier(connection_.display(), barrier);
        XFlush(connection_.display());
    }
}

void X11TapRequests::releaseBarrier(int deviceId, XResource barrier, std::uint32_t eventId) {
    if (connection_.usable()) {
        XIBarrierReleasePointer(connection_.display(), deviceId, barrier, eventId);
        XFlush(connection_.display());
    }
}

// Each call replaces the earlier choice: a flag that is false now switches its event off, so pass
// the complete set wanted.
void X11TapRequests::select(const TapEvents& events) {
    if (!connection_.usable()) {
        return;
    }
    Display* display = connection_.display();
    if (connection_.hasBarrierEvents()) {
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        if (events.barrierHits) {
            XISetMask(bits, XI_BarrierHit);
        }
        if (events.barrierLeaves) {
            XISetMask(bits, XI_BarrierLeave);
        }
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
        XISelectEvents(display, connection_.root(), &mask, 1);
    }
    if (xkbEventType_ >= 0) {
        // The first mask names the detail to change and the second its new value, so 0 switches
        // modifier events off.
        XkbSelectEventDetails(display, XkbUseCoreKbd, XkbStateNotify, XkbModifierStateMask,
                              events.modifierChanges ? XkbModifierStateMask : 0);
    }
    // XSelectInput here would overwrite the client's whole mask on the root, so the tap's part
    // goes through the connection under its own name.
    connection_.selectRootEvents(X11Connection::RootEvents::taps,
                                 events.restacking ? SubstructureNotifyMask : 0);
    XFlush(display);
}

XResource X11TapRequests::createShield(const desktop::PixelRect& rect) {
    if (!connection_.usable()) {
        return None;
    }
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.event_mask = EnterWindowMask;
    // InputOnly windows need depth and border 0, and X refuses a width or height of 0. The window
    // starts unmapped and catches nothing until showShield.
    const Window shield = XCreateWindow(
        connection_.display(), connection_.root(), rect.x, rect.y,
        static_cast<unsigned int>(rect.width), static_cast<unsigned int>(rect.height), 0, 0,
        InputOnly, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
    XFlush(connection_.display());
    return shield;
}

void X11TapRequests::destroyShield(XResource shield) {
    if (connection_.usable()) {
        XDestroyWindow(connection_.display(), shield);
        XFlush(connection_.display());
    }
}

void X11TapRequests::showShield(XResource shield) {
    if (connection_.usable()) {
        XMapRaised(connection_.display(), shield);
        XFlush(connection_.display());
    }
}

void X11TapRequests::hideShield(XResource shield) {
    if (connection_.usable()) {
        // Unmapping keeps the window's id, geometry and event mask, so showShield can bring it
        // back.
        XUnmapWindow(connection_.display(), shield);
        XFlush(connection_.display());
    }
}

void X11TapRequests::raiseShield(XResource shield) {
    if (connection_.usable()) {
        XRaiseWindow(connection_.display(), shield);
        XFlush(connection_.display());
    }
}

} // namespace quillmere::x11
