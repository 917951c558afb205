#pragma once

#include <X11/Xlib.h>

// Ending the process when the X server goes away, on any of its connections,
// the toolkit's included. xcb leaves a broken connection to each caller: a
// request that waits for a reply gets none, and code that does not check
// (Qt's xcb plugin re-reading the screens after a RandR event) then reads
// through a null pointer. So every reply wait and request check on an armed
// connection that comes back empty because the connection broke ends the
// process right there, before its caller sees the empty answer; so does
// Xlib's fatal I/O error on an armed display.
namespace quillmere::x11 {

// Writes "Quillmere: lost the connection to the X server" on stderr and ends
// the process with status 1: no core, no destructors, no atexit handlers.
// Safe from any thread and from a signal handler; the line is written once.
[[noreturn]] void endForLostConnection();

// Arms DISPLAY's connection until the guard goes: the display must stay open
// as long as the guard lives.
class ConnectionLossExit {
public:
    explicit ConnectionLossExit(Display* display);
    ~ConnectionLossExit();
    ConnectionLossExit(const ConnectionLossExit&) = delete;
    ConnectionLossExit& operator=(const ConnectionLossExit&) = delete;

private:
    Display* display_;
};

// Whether an armed connection has broken (say, before its owner reports it).
bool armedConnectionLost();

} // namespace quillmere::x11
