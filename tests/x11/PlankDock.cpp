/*
 * Runs a private session bus and a Plank process out of a temporary directory, then watches
 * Plank's window over a separate X connection. The steps in start() depend on each other:
 * directories, bus, settings, Plank, window. A failure at any of them returns null, and destroying
 * the half-built object stops what was already spawned. Both the current position and the reveal
 * count compare the window's row with hiddenTop_, where a smaller row means shown. Waits for the
 * dock run the rig's loop instead of sleeping.
 */
#include "PlankDock.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillmere::testing {
namespace {

// Schema before the colon, path after it: gsettings needs both for a schema that has no fixed path
// of its own.
constexpr const char* settingsPath =
    "net.launchpad.plank.dock.settings:/net/launchpad/plank/docks/dock1/";

// Reads just the first atom of the property, so a window that lists several types is judged by its
// first. A window without the property still yields Success but with count 0, which is why count
// is tested before data is dereferenced.
bool isDock(Display* display, Window window) {
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, window, type, 0, 1, False, XA_ATOM, &actual,
                                          &format, &count, &after, &data) == Success &&
                       count == 1 && *reinterpret_cast<Atom*>(data) == dock;
    // Xlib allocates this buffer and the caller must free it, whether or not the atom matched.
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

// Looks at the root's direct children and not deeper, and returns None when no dock is among them,
// so start() can simply ask again.
Window findDock(Display* display) {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = None;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && found == None; ++i) {
            if (isDock(display, children[i])) {
                found = children[i];
            }
        }
        XFree(children);
    }
    return found;
}

// A pid that was never assigned is -1, and kill(-1) would signal every process this user may
// signal, hence the check. waitpid reaps the child and blocks until it has ended, so its files can
// be deleted afterwards.
void stop(pid_t pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

} // namespace

bool PlankDock::isInstalled() {
    for (const char* tool : {"/usr/bin/plank", "/usr/bin/dbus-daemon", "/usr/bin/gsettings"}) {
        if (access(tool, X_OK) != 0) {
            return false;
        }
    }
    return true;
}

// A command prefix: env's -u option has to come before the assignments. The bus address itself
// contains an equals sign (unix:path=...), so code that splits these entries must split at the
// first one.
std::vector<std::string> PlankDock::environment() const {
    // Whatever the test process set for its own settings tests does not reach Plank.
    return {"env",
            "-u",
            "GSETTINGS_SCHEMA_DIR",
            "GSETTINGS_BACKEND=dconf",
            "XDG_DATA_DIRS=/usr/local/share:/usr/share",
            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + directory_ + "/bus",
            "XDG_RUNTIME_DIR=" + directory_ + "/runtime",
            "XDG_CONFIG_HOME=" + directory_ + "/config",
            "XDG_DATA_HOME=" + directory_ + "/data",
            "XDG_CACHE_HOME=" + directory_ + "/cache"};
}

std::unique_ptr<PlankDock> PlankDock::start(X11TestRig& rig, const std::string& output,
                                            int hiddenTop, std::string& error) {
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<PlankDock> dock(new PlankDock(rig, hiddenTop));
    char pattern[] = "/tmp/quillmere-plank.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        error = "cannot make a directory for Plank";
        return nullptr;
    }
    // Set only once mkdtemp has filled in the pattern; while it is empty the destructor removes
    // nothing.
    dock->directory_ = pattern;
    for (const char* sub : {"config", "data", "cache"}) {
        std::filesystem::create_directory(dock->directory_ + "/" + sub);
    }
    mkdir((dock->directory_ + "/runtime").c_str(), 0700);

    auto command = dock->environment();
    // The shell takes the log path as $0 and the command as "$@". With exec and --nofork no shell
    // or parent process stays in between, so SIGTERM to the spawned pid reaches the daemon itself.
    command.insert(command.end(), {"sh", "-c", "exec \"$@\" >>\"$0\" 2>&1",
                                   dock->directory_ + "/bus.log", "dbus-daemon", "--session",
                                   "--nofork", "--address=unix:path=" + dock->directory_ + "/bus"});
    dock->bus_ = rig.server().spawn(command);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The socket file appearing is the sign that the bus listens. The dconf backend writes through
    // that bus, so gsettings has to wait for it.
    while (!std::filesystem::exists(dock->directory_ + "/bus")) {
        if (std::chrono::steady_clock::now() > deadline) {
            error = "the session bus did not come up";
            return nullptr;
        }
        usleep(10000);
    }
    // Written before Plank starts, so that it comes up already hiding, on the wanted output, and
    // without delays that would blur the reveal counts.
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"hide-mode", "auto"},
                                                          {"unhide-delay", "0"},
                                                          {"hide-delay", "0"},
                                                          {"pressure-reveal", "false"},
                                                          {"position", "bottom"},
                                                          {"monitor", output}}) {
        auto set = dock->environment();
        set.insert(set.end(), {"gsettings", "set", settingsPath, key, value});
        if (rig.server().run(set) != 0) {
            error = "gsettings could not set Plank's " + key;
            return nullptr;
        }
    }
    // Plank places itself on a named monitor only once something has listed them.
    rig.server().run({"sh", "-c", "xrandr --listmonitors >/dev/null"});

    auto plank = dock->environment();
    plank.insert(plank.end(), {"sh", "-c", "exec \"$@\" >>\"$0\" 2>&1",
                               dock->directory_ + "/plank.log", "plank"});
    dock->plank_ = rig.server().spawn(plank);
    dock->watcher_ = XOpenDisplay(rig.server().display().c_str());
    // Until a window is found the left side short-circuits and the body searches every 0.05
    // seconds; after that waitFor does the waiting. The limit is the bus deadline plus ten
    // seconds, so time spent on the settings counts too.
    while (dock->window_ == None || !dock->waitFor(false, 0.05)) {
        if (std::chrono::steady_clock::now() > deadline + std::chrono::seconds(10)) {
            error = "Plank's dock window did not come up hidden";
            return nullptr;
        }
        rig.runFor(0.05);
        if (dock->window_ == None) {
            dock->window_ = findDock(dock->watcher_);
            if (dock->window_ != None) {
                // Moves made before this selection send no events to the watcher and are not
                // counted.
                XSelectInput(dock->watcher_, dock->window_, StructureNotifyMask);
            }
        }
    }
    // Discards the moves made while coming up, so the caller's first count starts from the hidden
    // dock.
    dock->revealsSinceLastAsked();
    return dock;
}

PlankDock::~PlankDock() {
    if (watcher_ != nullptr) {
        XCloseDisplay(watcher_);
    }
    // Plank is a client of the bus, so it goes first; the directory goes last, when neither
    // process uses it.
    stop(plank_);
    stop(bus_);
    if (!directory_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
}

int PlankDock::top() const {
    XWindowAttributes attributes{};
    Window child = None;
    int x = 0;
    int y = 0;
    // The attributes give a position relative to the parent, so the window's own corner is
    // translated to root coordinates. If either call fails the dock counts as hidden.
    if (!XGetWindowAttributes(watcher_, window_, &attributes) ||
        !XTranslateCoordinates(watcher_, window_, attributes.root, 0, 0, &x, &y, &child)) {
        return hiddenTop_;
    }
    return y;
}

int PlankDock::revealsSinceLastAsked() {
    // The round trip brings in events for all moves the server has already made; False keeps them
    // queued instead of discarding them.
    XSync(watcher_, False);
    int reveals = 0;
    while (XPending(watcher_) > 0) {
        XEvent event;
        XNextEvent(watcher_, &event);
        if (event.type == ConfigureNotify && event.xconfigure.window == window_) {
            const bool shown = event.xconfigure.y < hiddenTop_;
            // Counts changes from hidden to shown, not events. With hiddenTop_ 1079, the rows
            // 1060, 1031, 1079, 1050 make two reveals. The last state is kept between calls, so a
            // dock that stays up is not counted again.
            reveals += shown && !shownAtLastEvent_ ? 1 : 0;
            shownAtLastEvent_ = shown;
        }
    }
    return reveals;
}

// The state is tested before the clock, so a dock already in the wanted state succeeds without
// running the loop. Without a window the answer is false at once.
bool PlankDock::waitFor(bool revealed, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (window_ != None && this->revealed() != revealed) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        rig_.runFor(0.01);
    }
    return window_ != None;
}

bool PlankDock::waitUntilRevealed(double seconds) {
    return waitFor(true, seconds);
}

bool PlankDock::waitUntilHidden(double seconds) {
    return waitFor(false, seconds);
}

} // namespace quillmere::testing
