#pragma once

#include "TestMainQueue.h"
#include "XorgServer.h"
#include "platform/linux/BarrierLayout.h"
#include "platform/x11/X11Session.h"

#include <X11/Xlib.h>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct _XDisplay;

namespace quillmere::testing {

// One output of the dummy server, placed in root coordinates.
struct OutputPlacement {
    std::string output; // DUMMY0 ... DUMMY15
    int width = 1920;
    int height = 1080;
    int x = 0;
    int y = 0;
    bool primary = false;
};

// A private X server with the backend's session on it, a loop to run both,
// and the tools to arrange outputs and move the pointer the way a user does.
class X11TestRig {
public:
    // Nothing, with the reason in error, when the server does not come up.
    static std::unique_ptr<X11TestRig> start(std::string& error);
    ~X11TestRig();

    XorgServer& server() { return *server_; }
    x11::X11Session& session() { return *session_; }
    TestMainQueue& queue() { return queue_; }

    // Exactly these outputs on, every other one off.
    bool arrange(const std::vector<OutputPlacement>& outputs);
    // Runs xdotool with these arguments while the loop keeps running.
    bool xdotool(const std::vector<std::string>& arguments);
    // An absolute pointer motion as a tablet or remote desktop makes it, faster
    // than starting xdotool.
    void moveAbsolute(int x, int y);
    // A warp by another program.
    void warp(int x, int y);
    // Runs the loop until the server, the session and the queue have nothing left to do.
    void settle();
    // Runs the loop for this long.
    void runFor(double seconds);

    // Where the pointer is, in root coordinates.
    desktop::PixelPoint pointer() const;
    // Attaches an EDID to an output, as a monitor plugged into it would.
    void setEdid(const std::string& output, const std::vector<std::uint8_t>& bytes);
    unsigned long outputId(const std::string& output) const; // the output's XID

    // Drops the session, for tests of what happens without the server.
    void closeSession() { session_.reset(); }
    // Stops the X server (the rig's own connection to it closes first).
    void stopServer();

private:
    X11TestRig() = default;
    void turn(int timeoutMs);
    bool runChild(pid_t pid);

    std::unique_ptr<XorgServer> server_;
    TestMainQueue queue_;
    std::unique_ptr<x11::X11Session> session_;
    _XDisplay* probe_ = nullptr; // a connection of the test's own
    std::set<std::string> addedModes_;
};

} // namespace quillmere::testing
