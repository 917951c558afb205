/*
 * Drives a private X server and the backend's session from a single thread. Two connections are
 * open: session_ is the backend under test, while probe_ moves and reads the pointer and looks up
 * or changes outputs. The actions that change the server's state end in settle(), so a test can
 * check the result right after the call. settle(), runFor() and runChild() share turn() as one
 * pass of the loop. After stopServer() probe_ is null, so the pointer and output methods that use
 * it must not be called any more.
 */
#include "X11TestRig.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>

namespace quillmere::testing {
namespace {

// arrange() looks at DUMMY0 to DUMMY15 only; a placement with another name has no effect.
constexpr int outputCount = 16;

std::string outputName(int index) {
    return "DUMMY" + std::to_string(index);
}

} // namespace

std::unique_ptr<X11TestRig> X11TestRig::start(std::string& error) {
    // The session's trust reads these; the test's server is an X11 session whatever runs around it.
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XDG_SESSION_TYPE");
    std::unique_ptr<X11TestRig> rig(new X11TestRig);
    rig->server_ =
        XorgServer::start(QUILLMERE_X11_TEST_XORG_CONFIG, QUILLMERE_X11_TEST_LOG_DIR, error);
    if (!rig->server_) {
        return nullptr;
    }
    rig->probe_ = XOpenDisplay(rig->server_->display().c_str());
    x11::X11SessionOptions options;
    options.displayName = rig->server_->display();
    rig->session_ = x11::X11Session::open(rig->queue_, options);
    // On this return the destructor closes whichever of the two connections did open.
    if (rig->probe_ == nullptr || !rig->session_) {
        error = "cannot connect to " + rig->server_->display();
        return nullptr;
    }
    return rig;
}

// Both connections close here because server_ is destroyed only after this body has run. The
// session also has to go before the queue it was given.
X11TestRig::~X11TestRig() {
    session_.reset();
    if (probe_ != nullptr) {
        XCloseDisplay(probe_);
    }
}

// The session stays open on purpose, so that it meets the loss. probe_ cannot: by default Xlib
// ends the process when a call finds its connection broken.
void X11TestRig::stopServer() {
    if (probe_ != nullptr) {
        XCloseDisplay(probe_);
        probe_ = nullptr;
    }
    server_.reset();
}

// Builds one xrandr command for all outputs. DUMMY0 at 1920x1080, primary, gives "--output DUMMY0
// --mode 1920x1080 --pos 0x0 --primary", and an output without a placement gets "--off". If a name
// is listed twice, the later placement counts.
bool X11TestRig::arrange(const std::vector<OutputPlacement>& outputs) {
    std::vector<std::string> command{"xrandr"};
    for (int i = 0; i < outputCount; ++i) {
        const std::string name = outputName(i);
        const OutputPlacement* placement = nullptr;
        for (const auto& o : outputs) {
            if (o.output == name) {
                placement = &o;
            }
        }
        command.insert(command.end(), {"--output", name});
        if (placement == nullptr) {
            command.push_back("--off");
            continue;
        }
        const std::string mode =
            std::to_string(placement->width) + "x" + std::to_string(placement->height);
        // A mode is added once per output and remembered in addedModes_. DUMMY0 is left out, so it
        // must already know the sizes asked of it.
        if (i > 0 && addedModes_.insert(name + " " + mode).second &&
            server_->run({"xrandr", "--addmode", name, mode}) != 0) {
            return false;
        }
        command.insert(command.end(),
                       {"--mode", mode, "--pos",
                        std::to_string(placement->x) + "x" + std::to_string(placement->y)});
        if (placement->primary) {
            command.push_back("--primary");
        }
    }
    const bool done = server_->run(command) == 0;
    settle();
    return done;
}

bool X11TestRig::xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const bool done = runChild(server_->spawn(command));
    settle();
    return done;
}

bool X11TestRig::runChild(pid_t pid) {
    if (pid < 0) {
        return false;
    }
    int status = 0;
    // Polls instead of blocking, so the session keeps handling events while the child runs.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        turn(5);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void X11TestRig::turn(int timeoutMs) {
    if (session_ && session_->connectionFd() >= 0) {
        int timeout = timeoutMs;
        // Sleeps no longer than the next task allows: with 5 ms asked for and a task due in 2 ms,
        // poll gets 2.
        if (const auto next = queue_.secondsUntilNext()) {
            timeout = std::min(timeout, static_cast<int>(*next * 1000));
        }
        pollfd readable{session_->connectionFd(), POLLIN, 0};
        poll(&readable, 1, timeout);
        session_->processPendingEvents();
    }
    queue_.runDue();
    // A task may have talked to the server, and events read along with a reply sit in the client's
    // queue, where the next poll would not see them. The pointer is tested again because a task
    // may also drop the session.
    if (session_) {
        session_->processPendingEvents();
    }
}

void X11TestRig::settle() {
    // Tasks due in a moment are waited for; timers further off are not.
    constexpr double shortWait = 0.1;
    // The bound keeps a task that queues itself again and again from hanging the test.
    for (int round = 0; round < 1000; ++round) {
        if (session_) {
            // Twice: the second waits for what the backend asked of the server
            // while handling the events the first brought (a warp, say).
            session_->synchronize();
            session_->synchronize();
        }
        if (queue_.runDue()) {
            continue;
        }
        // A task due in 0.05 s is waited for; one due in 0.5 s ends the loop and stays queued.
        const auto next = queue_.secondsUntilNext();
        if (!next || *next > shortWait) {
            return;
        }
        turn(static_cast<int>(*next * 1000) + 1);
    }
}

void X11TestRig::runFor(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        turn(5);
    }
    settle();
}

// The wait ends as soon as the pointer has left its old place, not when it reaches x, y, because a
// barrier may stop it on the way. It is skipped when the pointer is already there, since no change
// would follow, and gives up after 1000 passes.
void X11TestRig::moveAbsolute(int x, int y) {
    const desktop::PixelPoint before = pointer();
    XTestFakeMotionEvent(probe_, -1, x, y, CurrentTime);
    XSync(probe_, False);
    // The server moves the pointer when it next handles input, which may be
    // after it answered other requests: wait until it has.
    for (int i = 0; i < 1000 && before != desktop::PixelPoint{x, y} && pointer() == before; ++i) {
        turn(1);
    }
    settle();
}

void X11TestRig::warp(int x, int y) {
    XWarpPointer(probe_, None, DefaultRootWindow(probe_), 0, 0, 0, 0, x, y);
    XSync(probe_, False);
    settle();
}

desktop::PixelPoint X11TestRig::pointer() const {
    Window root = None;
    Window child = None;
    int x = 0;
    int y = 0;
    int winX = 0;
    int winY = 0;
    unsigned int mask = 0;
    XQueryPointer(probe_, DefaultRootWindow(probe_), &root, &child, &x, &y, &winX, &winY, &mask);
    return {x, y};
}

// Returns None when no output has this name. Asks for the current resources, which spares the
// server a new probe of its outputs.
unsigned long X11TestRig::outputId(const std::string& output) const {
    XID id = None;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(probe_, DefaultRootWindow(probe_));
    for (int i = 0; resources != nullptr && i < resources->noutput; ++i) {
        if (XRROutputInfo* info = XRRGetOutputInfo(probe_, resources, resources->outputs[i])) {
            if (output == info->name) {
                id = resources->outputs[i];
            }
            XRRFreeOutputInfo(info);
        }
    }
    if (resources != nullptr) {
        XRRFreeScreenResources(resources);
    }
    return id;
}

// The output must exist, or the server answers the None from outputId() with an error. Format 8
// makes the length a count of bytes.
void X11TestRig::setEdid(const std::string& output, const std::vector<std::uint8_t>& bytes) {
    const Atom edid = XInternAtom(probe_, "EDID", False);
    XRRChangeOutputProperty(probe_, outputId(output), edid, XA_INTEGER, 8, PropModeReplace,
                            bytes.data(), static_cast<int>(bytes.size()));
    XSync(probe_, False);
    settle();
}

} // namespace quillmere::testing
