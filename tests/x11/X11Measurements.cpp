// Measures the X11 backend on a private dummy server (not a test: nothing is
// asserted). Prints:
//  - displays(): one call of DockMouseGuard::displays on the backend, with 2 and 8 outputs;
//  - display change to barriers: from a RandR change applied by the server to
//    the guard's new barriers standing in the server;
//  - CPU time of this (the guarding) process per 1,000 pointer motions, moving
//    freely far from and near the zone, and pushing against a barrier;
//  - with Plank on the blocked display: how long 20 absolute moves into the
//    zone stay there, how often Plank came up, and whether it comes up with
//    the unlock key held.
// Pass --motion for the last two only.
#include "GuardedSession.h"
#include "PlankDock.h"
#include "TestMainQueue.h"
#include "X11TestRig.h"
#include "engine/DockMouseGuard.h"
#include "platform/x11/X11EventTapFactory.h"

#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace quillmere;
using Clock = std::chrono::steady_clock;

namespace {

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double cpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

using Guarded = testing::GuardedSession;

std::vector<testing::OutputPlacement> row(int count) {
    std::vector<testing::OutputPlacement> outputs;
    for (int i = 0; i < count; ++i) {
        outputs.push_back({"DUMMY" + std::to_string(i), 1920, 1080, 1920 * i, 0, i == 0});
    }
    return outputs;
}

void measureDisplays(testing::X11TestRig& rig, Guarded& guarded, int outputs) {
    rig.arrange(row(outputs));
    std::vector<double> samples;
    for (int i = 0; i < 200; ++i) {
        const auto start = Clock::now();
        const auto displays = DockMouseGuard::displays(*guarded.platform);
        samples.push_back(milliseconds(Clock::now() - start));
        if (displays.size() != std::size_t(outputs)) {
            std::printf("unexpected: %zu displays\n", displays.size());
        }
    }
    std::printf("displays() with %d outputs: median %.3f ms, worst %.3f ms (200 calls)\n", outputs,
                median(samples), *std::max_element(samples.begin(), samples.end()));
}

// Moves DUMMY1 between two heights with a probe connection of its own.
void measureChangeToBarriers(testing::X11TestRig& rig, Guarded& guarded) {
    rig.arrange(row(2));
    guarded.guard->start(DockMouseGuard::displays(*guarded.platform)[0].id,
                         QuillmereModifier::option, false);
    rig.settle();
    auto& taps = dynamic_cast<x11::X11EventTapFactory&>(rig.session().taps());

    Display* probe = XOpenDisplay(rig.server().display().c_str());
    const Window root = DefaultRootWindow(probe);
    XRRSetScreenSize(probe, root, 3840, 1180, 1016, 312);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(probe, root);
    RROutput output = None;
    for (int i = 0; i < resources->noutput; ++i) {
        XRROutputInfo* info = XRRGetOutputInfo(probe, resources, resources->outputs[i]);
        if (std::string(info->name) == "DUMMY1") {
            output = resources->outputs[i];
        }
        XRRFreeOutputInfo(info);
    }
    XRROutputInfo* info = XRRGetOutputInfo(probe, resources, output);
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(probe, resources, info->crtc);
    XSync(probe, False);
    rig.settle();

    std::vector<double> samples;
    for (int i = 0; i < 50; ++i) {
        const auto before = taps.standingBarriers();
        XRRSetCrtcConfig(probe, resources, info->crtc, CurrentTime, 1920, i % 2 == 0 ? 100 : 0,
                         crtc->mode, crtc->rotation, &output, 1);
        XSync(probe, False);
        const auto start = Clock::now();
        while (taps.standingBarriers() == before &&
               Clock::now() - start < std::chrono::seconds(5)) {
            pollfd readable{rig.session().connectionFd(), POLLIN, 0};
            poll(&readable, 1, 100);
            rig.session().processPendingEvents();
        }
        rig.session().synchronize(); // the barrier requests have been handled
        samples.push_back(milliseconds(Clock::now() - start));
        rig.settle();
    }
    std::printf(
        "display change to new barriers standing: median %.3f ms, worst %.3f ms (50 changes)\n",
        median(samples), *std::max_element(samples.begin(), samples.end()));
    XRRFreeCrtcInfo(crtc);
    XRRFreeOutputInfo(info);
    XRRFreeScreenResources(resources);
    XCloseDisplay(probe);
    guarded.guard->stop();
}

// Runs the loop as the application's does, sleeping until the X connection is
// readable or the next task is due, until done is readable or the deadline.
void pump(testing::X11TestRig& rig, int done, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        const auto next = rig.queue().secondsUntilNext();
        int timeout = next ? static_cast<int>(*next * 1000) + 1 : 100;
        if (deadline != Clock::time_point::max()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            timeout = std::min<int>(timeout, static_cast<int>(left.count()) + 1);
        }
        pollfd fds[2] = {{rig.session().connectionFd(), POLLIN, 0}, {done, POLLIN, 0}};
        poll(fds, done >= 0 ? 2 : 1, timeout);
        if (done >= 0 && fds[1].revents != 0) {
            return;
        }
        rig.session().processPendingEvents();
        rig.queue().runDue();
        rig.session().processPendingEvents();
    }
}

struct MotionCost {
    double cpu = 0;     // ms
    double idle = 0;    // ms in as long without motion
    double seconds = 0; // how long the motions took
    std::int64_t blocked = 0;
    bool running = false;
};

// 1,000 relative motions from xdotool, one per millisecond like a 1 kHz mouse.
enum class Motion { far, nearTheZone, againstTheBarrier };

MotionCost measureMotionOnce(testing::X11TestRig& rig, Guarded& guarded, Motion motion) {
    const bool againstBarrier = motion == Motion::againstTheBarrier;
    rig.arrange(row(2));
    guarded.guard->start(DockMouseGuard::displays(*guarded.platform)[0].id,
                         QuillmereModifier::option, false);
    rig.settle();
    rig.moveAbsolute(2500, motion == Motion::far           ? 500
                           : motion == Motion::nearTheZone ? 1000
                                                           : 1067);
    std::vector<std::string> moves{"xdotool"};
    for (int i = 0; i < 1000; ++i) {
        // Freely: a sweep right and back; against the barrier: down, jittering sideways.
        const int step = againstBarrier ? (i % 2 == 0 ? 1 : -1) : (i < 500 ? 2 : -2);
        moves.insert(moves.end(), {"mousemove_relative", "--", std::to_string(step),
                                   againstBarrier ? "2" : "0", "sleep", "0.001"});
    }
    MotionCost cost;
    const double cpuBefore = cpuMilliseconds();
    const auto blockedBefore = guarded.guard->blockedCount();
    const auto started = Clock::now();
    const pid_t child = rig.server().spawn(moves);
    const int exited = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    pump(rig, exited, Clock::time_point::max());
    close(exited);
    waitpid(child, nullptr, 0);
    const auto took = Clock::now() - started;
    rig.settle();
    cost.cpu = cpuMilliseconds() - cpuBefore;
    cost.seconds = std::chrono::duration<double>(took).count();
    cost.blocked = guarded.guard->blockedCount() - blockedBefore;
    cost.running = guarded.guard->isRunning();
    // The same time without motion: what guarding costs anyway.
    const double idleBefore = cpuMilliseconds();
    pump(rig, -1, Clock::now() + took);
    cost.idle = cpuMilliseconds() - idleBefore;
    guarded.guard->stop();
    return cost;
}

void measureMotionCpu(testing::X11TestRig& rig, Guarded& guarded, Motion motion) {
    std::vector<MotionCost> runs;
    for (int i = 0; i < 5; ++i) {
        runs.push_back(measureMotionOnce(rig, guarded, motion));
    }
    std::sort(runs.begin(), runs.end(),
              [](const MotionCost& a, const MotionCost& b) { return a.cpu < b.cpu; });
    const MotionCost& m = runs[runs.size() / 2];
    const char* what = motion == Motion::far           ? "moving freely far from the zone"
                       : motion == Motion::nearTheZone ? "moving freely near the zone"
                                                       : "pushing against a barrier";
    const double target = motion == Motion::againstTheBarrier ? 5 : 2;
    std::printf(
        "CPU time per 1,000 pointer motions, %s: median %.2f ms of 5 runs (%.2f to %.2f; target "
        "under %.0f ms; %.2f ms in as long without motion; %.2f s of motion); guard still "
        "running: %s, blocked events: %lld\n",
        what, m.cpu, runs.front().cpu, runs.back().cpu, target, m.idle, m.seconds,
        m.running ? "yes" : "no", static_cast<long long>(m.blocked));
}

// In a child process with a connection of its own, as a tablet or a remote
// desktop would: each move lands in the zone, and the time until the pointer
// is seen outside it again is written to the pipe.
void moveIntoTheZone(const std::string& display, int out) {
    Display* own = XOpenDisplay(display.c_str());
    const Window root = DefaultRootWindow(own);
    for (int i = 0; i < 20; ++i) {
        const int targetX = 1925 + i * 95; // each move to a new column: the last one is not counted
        XTestFakeMotionEvent(own, -1, targetX, 1068 + i % 12, CurrentTime);
        XFlush(own);
        const auto moved = Clock::now();
        double took = -1;
        while (Clock::now() - moved < std::chrono::seconds(1)) {
            Window child = None;
            Window at = None;
            int x = 0;
            int y = 0;
            int windowX = 0;
            int windowY = 0;
            unsigned int mask = 0;
            XQueryPointer(own, root, &at, &child, &x, &y, &windowX, &windowY, &mask);
            if (x == targetX && y < 1068) {
                took = milliseconds(Clock::now() - moved);
                break;
            }
        }
        [[maybe_unused]] const auto written = write(out, &took, sizeof took);
        usleep(150000); // time for the dock to come up, if it would
    }
    XCloseDisplay(own);
}

void measureAbsoluteMovesAgainstPlank(testing::X11TestRig& rig, Guarded& guarded) {
    if (!testing::PlankDock::isInstalled()) {
        std::printf("absolute moves against Plank: skipped, Plank is not installed\n");
        return;
    }
    rig.arrange(row(2));
    rig.moveAbsolute(2880, 500);
    std::string error;
    auto dock = testing::PlankDock::start(rig, "DUMMY1", 1079, error);
    if (!dock) {
        std::printf("absolute moves against Plank: %s\n", error.c_str());
        return;
    }
    guarded.guard->start(DockMouseGuard::displays(*guarded.platform)[0].id,
                         QuillmereModifier::option, false);
    rig.settle();

    const auto blockedBefore = guarded.guard->blockedCount();
    int results[2];
    if (pipe(results) != 0) {
        return;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(results[0]);
        moveIntoTheZone(rig.server().display(), results[1]);
        _exit(0);
    }
    close(results[1]);
    const int exited = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    pump(rig, exited, Clock::time_point::max());
    close(exited);
    waitpid(child, nullptr, 0);
    std::vector<double> samples;
    double took = 0;
    int stayed = 0;
    while (read(results[0], &took, sizeof took) == sizeof took) {
        if (took < 0) {
            ++stayed;
        } else {
            samples.push_back(took);
        }
    }
    close(results[0]);
    rig.runFor(0.2);
    const int reveals = dock->revealsSinceLastAsked();
    if (!samples.empty()) {
        std::printf("absolute moves into the zone: the pointer left it after median %.2f ms, worst "
                    "%.2f ms (%zu moves; targets 20 ms and 50 ms); stayed in it: %d; blocked "
                    "events: %lld; Plank came up %d times (target 0)\n",
                    median(samples), *std::max_element(samples.begin(), samples.end()),
                    samples.size(), stayed,
                    static_cast<long long>(guarded.guard->blockedCount() - blockedBefore), reveals);
    }

    rig.moveAbsolute(2880, 900);
    rig.xdotool({"keydown", "alt"});
    rig.moveAbsolute(2880, 1079);
    const bool revealed = dock->waitUntilRevealed(2);
    std::printf("with the unlock key held: the pointer reached row %d, Plank came up: %s\n",
                rig.pointer().y, revealed ? "yes" : "no");
    rig.xdotool({"keyup", "alt"});
    guarded.guard->stop();
}

// For scale: what one look at the pointer costs this process on this machine.
void measureRoundTrip(testing::X11TestRig& rig) {
    Display* display = XOpenDisplay(rig.server().display().c_str());
    const double before = cpuMilliseconds();
    for (int i = 0; i < 1000; ++i) {
        Window root = None;
        Window child = None;
        int x = 0;
        int y = 0;
        unsigned int mask = 0;
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &x, &y, &mask);
    }
    std::printf("one X round trip (XQueryPointer): %.1f us of CPU\n", (cpuMilliseconds() - before));
    XCloseDisplay(display);
}

} // namespace

int main(int argc, char** argv) {
    const bool motionOnly = argc > 1 && std::string(argv[1]) == "--motion";
    std::string error;
    auto rig = testing::X11TestRig::start(error);
    if (!rig) {
        std::fprintf(stderr, "x11_measurements: %s\n", error.c_str());
        return 1;
    }
    Guarded guarded(*rig);
    if (!motionOnly) {
        measureDisplays(*rig, guarded, 2);
        measureDisplays(*rig, guarded, 8);
        measureChangeToBarriers(*rig, guarded);
        measureRoundTrip(*rig);
    }
    measureMotionCpu(*rig, guarded, Motion::far);
    measureMotionCpu(*rig, guarded, Motion::nearTheZone);
    measureMotionCpu(*rig, guarded, Motion::againstTheBarrier);
    measureAbsoluteMovesAgainstPlank(*rig, guarded);
    return 0;
}
