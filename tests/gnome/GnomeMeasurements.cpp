// Figures for the GNOME backend on the headless shell; asserts nothing.
// Run by tools/measure-gnome inside with-headless-shell. The guard runs in a
// child process so that the driver's calls do not count as its work.

#include "GuardedShellSession.h"
#include "ShellFixture.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace quillmere::testing {
namespace {

// The CPU seconds a process's threads have run, to the nanosecond (the
// scheduler's own count), of those whose name keep takes.
template <typename Keep> double cpuSeconds(qint64 pid, Keep keep) {
    double seconds = 0;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        std::ifstream schedstat(task.path() / "schedstat");
        double nanoseconds = 0;
        if (keep(name) && schedstat >> nanoseconds) {
            seconds += nanoseconds / 1e9;
        }
    }
    return seconds;
}

double cpuSeconds(qint64 pid) {
    return cpuSeconds(pid, [](const std::string&) { return true; });
}

// The shell's own threads, rendering aside: all but the software renderer's
// (llvmpipe's rasterizers and its shader cache's).
double shellCpuSeconds(qint64 pid) {
    return cpuSeconds(pid, [](const std::string& name) {
        return !name.starts_with("llvmpipe") && !name.starts_with("gnome-s:disk");
    });
}

std::string statusField(qint64 pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(name + ":")) {
            return line.substr(name.size() + 1);
        }
    }
    return {};
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// The guard, in its own process: pinned to the first monitor, or every
// display with "all".
int runGuard(bool allDisplays) {
    GuardedShellSession guarded;
    if (!guarded.session ||
        !spinUntil([&] { return guarded.session->trust().isProcessTrusted(); })) {
        return 1;
    }
    guarded.guard->start(guarded.displayId(0), QuillmereModifier::option, allDisplays);
    if (!spinUntil([&] { return guarded.session->tapFactory().layoutAccepted(); })) {
        return 1;
    }
    std::fputs("guarding\n", stdout);
    std::fflush(stdout);
    return QCoreApplication::exec();
}

struct Guard {
    QProcess process;
    explicit Guard(bool allDisplays) {
        process.start(QCoreApplication::applicationFilePath(),
                      {allDisplays ? QStringLiteral("--guard-all") : QStringLiteral("--guard")});
        process.waitForStarted();
        spinUntil([this] { return process.readAllStandardOutput().contains("guarding"); }, 10);
        spinFor(0.5);
    }
    ~Guard() {
        process.kill();
        process.waitForFinished();
    }
    qint64 pid() const { return process.processId(); }
};

// CPU ms for 1,000 motions: the guard's, where one runs, and the shell's own.
struct Cost {
    double guardMs = 0;
    double shellMs = 0;
};

// Over this many motions, scaled to 1,000; more of them even out the shell's
// own timers and collections.
template <typename Move>
Cost costPerThousand(qint64 guardPid, qint64 shellPid, double x, double y, Move move,
                     int motions = 1000) {
    ShellDriver::moveTo(x, y);
    spinFor(0.2);
    const double guardBefore = guardPid ? cpuSeconds(guardPid) : 0;
    const double shellBefore = shellCpuSeconds(shellPid);
    for (int i = 0; i < motions; ++i) {
        move(i);
    }
    spinFor(0.3);
    const double scale = 1000.0 * 1000.0 / motions;
    return {guardPid ? (cpuSeconds(guardPid) - guardBefore) * scale : 0,
            (shellCpuSeconds(shellPid) - shellBefore) * scale};
}

void far(int i) {
    ShellDriver::moveBy(i % 2 ? 5 : -5, i % 4 < 2 ? 3 : -3);
}
void near(int i) {
    ShellDriver::moveBy(i % 2 ? 7 : -7, i % 4 < 2 ? 10 : -10);
}
void pushing(int i) {
    ShellDriver::moveBy(i % 2 ? 1 : -1, 5);
}

double percent(double with, double without) {
    return without > 0 ? (with - without) / without * 100 : 0;
}

// The lower quartile, the median and the upper quartile.
std::array<double, 3> quartiles(std::vector<double> values) {
    std::ranges::sort(values);
    const auto at = [&](double share) {
        return values[static_cast<std::size_t>(share * double(values.size() - 1) + 0.5)];
    };
    return {at(0.25), at(0.5), at(0.75)};
}

// The shell's own CPU near the zones and pushing: without Quillmere, with a
// bare line that nothing listens to where the guard's line would be (what the
// compositor's barriers cost on their own), and with a pinned guard. Single
// runs swing by more than the guard costs, so each round measures all three,
// the order turned every round, and the changes are taken within the round:
// a busy spell weighs on every side of it. Without a line the pushes meet the
// screen's edge.
void measureTheShell(qint64 shell) {
    constexpr int rounds = 15;
    constexpr int motions = 4000;
    struct Side {
        Cost near, pushing;
    };
    const auto measureSide = [shell](qint64 guardPid) {
        return Side{costPerThousand(guardPid, shell, 2880, 1040, near, motions),
                    costPerThousand(guardPid, shell, 2880, 1040, pushing, motions)};
    };
    // Away from the edge long enough for a dock the last push showed to hide
    // again: hovering over it costs far more than the guard.
    const auto settle = [] {
        ShellDriver::moveTo(960, 540);
        spinFor(1.0);
    };
    const std::function<Side()> sides[] = {
        [&] {
            settle();
            return measureSide(0);
        },
        [&] {
            settle();
            ShellDriver::setBareLine({secondMonitorX, bottomLine, 3839, bottomLine, blocksDown});
            const Side side = measureSide(0);
            ShellDriver::setBareLine({});
            return side;
        },
        [&] {
            settle();
            Guard guard(false);
            return measureSide(guard.pid());
        },
    };
    std::vector<double> nearAlone, pushingAlone;
    std::array<std::vector<double>, 3> nearChange, pushingChange; // bare, guard, guard over bare
    for (int round = 0; round < rounds; ++round) {
        std::array<Side, 3> measured;
        for (int i = 0; i < 3; ++i) {
            const int side = round % 2 == 0 ? i : 2 - i;
            measured[side] = sides[side]();
        }
        const auto [alone, bare, guarded] = measured;
        nearAlone.push_back(alone.near.shellMs);
        pushingAlone.push_back(alone.pushing.shellMs);
        const std::pair<const Side&, const Side&> pairs[] = {
            {bare, alone}, {guarded, alone}, {guarded, bare}};
        for (int i = 0; i < 3; ++i) {
            nearChange[i].push_back(
                percent(pairs[i].first.near.shellMs, pairs[i].second.near.shellMs));
            pushingChange[i].push_back(
                percent(pairs[i].first.pushing.shellMs, pairs[i].second.pushing.shellMs));
        }
    }
    std::printf("the shell's own CPU per 1000 motions (rendering aside) without Quillmere: near "
                "zones %.1f ms, pushing %.1f ms; the change (median of %d rounds of %d motions, "
                "quartiles in brackets):\n",
                median(nearAlone), median(pushingAlone), rounds, motions);
    const char* labels[] = {"a bare line, nothing listening", "guarding",
                            "guarding, against the bare line"};
    for (int i = 0; i < 3; ++i) {
        const auto nearQ = quartiles(nearChange[i]);
        const auto pushingQ = quartiles(pushingChange[i]);
        std::printf("  %s: near zones %+.1f %% [%+.1f, %+.1f]; pushing %+.1f %% [%+.1f, %+.1f]\n",
                    labels[i], nearQ[1], nearQ[0], nearQ[2], pushingQ[1], pushingQ[0], pushingQ[2]);
    }
}

// The application itself through XWayland, idle with its top-bar button.
void measureApplication(const QString& path) {
    QProcess app;
    app.start(path, {});
    if (!app.waitForStarted() ||
        !spinUntil([] { return ShellDriver::statusItem().has_value(); }, 20)) {
        std::printf("application: did not start on the shell\n");
        return;
    }
    spinFor(3);
    const double before = cpuSeconds(app.processId());
    spinFor(10);
    const double idle = cpuSeconds(app.processId()) - before;
    std::printf("application idle on GNOME (XWayland windows, top-bar button): VmRSS%s, "
                "CPU %.1f ms over 10 s\n",
                statusField(app.processId(), "VmRSS").c_str(), idle * 1000);
    app.kill();
    app.waitForFinished();
}

int measure() {
    ShellDriver::leaveOverview();
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        measureApplication(QStringLiteral(QUILLMERE_APP_PATH));
    }
    const qint64 shell =
        QDBusConnection::sessionBus().interface()->servicePid(QStringLiteral("org.gnome.Shell"));
    measureTheShell(shell);
    {
        Guard guard(false);
        std::printf("memory (pinned, idle): VmRSS%s, VmHWM%s\n",
                    statusField(guard.pid(), "VmRSS").c_str(),
                    statusField(guard.pid(), "VmHWM").c_str());
        const Cost farGuarded = costPerThousand(guard.pid(), shell, 960, 540, far);
        const Cost nearGuarded = costPerThousand(guard.pid(), shell, 2880, 1040, near);
        const Cost pushingGuarded = costPerThousand(guard.pid(), shell, 2880, 1040, pushing);
        std::printf("CPU per 1000 motions: far from zones %.2f ms, near zones %.2f ms, "
                    "pushing against a line %.2f ms\n",
                    farGuarded.guardMs, nearGuarded.guardMs, pushingGuarded.guardMs);
        std::printf("memory (pinned, after the motions): VmRSS%s\n",
                    statusField(guard.pid(), "VmRSS").c_str());

        // From a push onto the line with Alt held until the pointer is
        // through: one hit, the filter's pass, the release, the next motion.
        std::vector<double> throughMs;
        for (int round = 0; round < 20; ++round) {
            ShellDriver::moveTo(2880, 1000);
            spinFor(0.05);
            ShellDriver::key(altKeysym, true);
            QElapsedTimer timer;
            timer.start();
            ShellDriver::moveBy(0, 80);
            while (timer.elapsed() < 2000) {
                ShellDriver::moveBy(0, 1);
                if (ShellDriver::pointer().y > bottomLine) {
                    break;
                }
            }
            throughMs.push_back(double(timer.nsecsElapsed()) / 1e6);
            ShellDriver::key(altKeysym, false);
        }
        std::printf("hit to release, push to pointer through (median of 20): %.1f ms\n",
                    median(throughMs));
    }
    {
        Guard guard(true);
        // Into the second monitor's zone from the first one's, which crosses
        // no line: the shell reports the pointer inside and the guard moves
        // it out.
        std::vector<double> insideMs;
        for (int round = 0; round < 20; ++round) {
            ShellDriver::moveTo(960, 1000);
            spinFor(0.03);
            ShellDriver::key(altKeysym, true);
            ShellDriver::moveBy(0, 75);
            spinFor(0.05);
            ShellDriver::key(altKeysym, false);
            spinFor(0.05);
            QElapsedTimer timer;
            timer.start();
            ShellDriver::moveTo(2880, 1075);
            while (timer.elapsed() < 2000 && ShellDriver::pointer().y > bottomLine) {
            }
            insideMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        std::printf("time inside a zone after a jump that crosses no line (median of 20): "
                    "%.1f ms, worst %.1f ms\n",
                    median(insideMs), *std::ranges::max_element(insideMs));
    }
    return 0;
}

} // namespace
} // namespace quillmere::testing

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--guard") == 0) {
        return quillmere::testing::runGuard(false);
    }
    if (argc > 1 && std::strcmp(argv[1], "--guard-all") == 0) {
        return quillmere::testing::runGuard(true);
    }
    return quillmere::testing::measure();
}
