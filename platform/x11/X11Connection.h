#pragma once

#include "X11ConnectionLoss.h"

#include <X11/Xlib.h>
#include <memory>
#include <string>

namespace quillmere::x11 {

// The backend's own X connection and what its server offers. Once the server
// is gone (lost), nothing may touch the display but closing it.
class X11Connection {
public:
    // Nothing when the display cannot be opened.
    static std::unique_ptr<X11Connection> open(const std::string& displayName, bool exitOnLoss);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    Display* display() const { return display_; }
    Window root() const { return root_; }
    int screen() const { return screen_; }
    bool usable() const { return !lost_; }
    bool lost() const { return lost_; }

    int randrEventBase() const { return randrEventBase_; }
    bool hasMonitors() const { return hasMonitors_; } // RandR 1.5
    int xinputOpcode() const { return xinputOpcode_; }
    bool hasBarrierEvents() const { return hasBarrierEvents_; } // XInput 2.3
    bool hasBarriers() const { return hasBarriers_; }           // XFixes 5
    bool isXWayland() const { return isXWayland_; }

    // Core events on the root are selected per connection and window, so each
    // part of the backend that wants some keeps its share here.
    enum class RootEvents { taps, panels };
    void selectRootEvents(RootEvents part, long mask);

private:
    X11Connection() = default;
    static int handleError(Display* display, XErrorEvent* event);
    static int handleIOError(Display* display);
    static void handleIOErrorExit(Display* display, void* connection);

    Display* display_ = nullptr;
    Window root_ = 0;
    int screen_ = 0;
    std::unique_ptr<ConnectionLossExit> lossExit_;
    bool lost_ = false;
    int randrEventBase_ = -1;
    bool hasMonitors_ = false;
    int xinputOpcode_ = -1;
    bool hasBarrierEvents_ = false;
    bool hasBarriers_ = false;
    bool isXWayland_ = false;
    long tapRootEvents_ = 0;
    long panelRootEvents_ = 0;
};

} // namespace quillmere::x11
