// Figures for the GNOME backend on the headless shell; asserts nothing.
// Run by tools/measure-gnome inside with-headless-shell. The guard runs in a
// child process so that the driver's calls do not count as its work.

#include "GuardedShellSession.h"
#include "ShellFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace quillmere::testing {
namespace {

// user + system CPU seconds of a process.
double cpuSeconds(qint64 pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    std::vector<std::string> values;
    while (fields >> field) {
        values.push_back(field);
    }
    if (values.size() < 13) {
        return 0;
    }
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (std::stod(values[11]) + std::stod(values[12])) / ticks;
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

template <typename Move> double cpuPerThousand(const Guard& guard, Move move) {
    const double before = cpuSeconds(guard.pid());
    for (int i = 0; i < 1000; ++i) {
        move(i);
    }
    spinFor(0.3);
    return (cpuSeconds(guard.pid()) - before) * 1000;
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
    {
        Guard guard(false);
        std::printf("memory (pinned, idle): VmRSS%s, VmHWM%s\n",
                    statusField(guard.pid(), "VmRSS").c_str(),
                    statusField(guard.pid(), "VmHWM").c_str());
        ShellDriver::moveTo(960, 540);
        const double far = cpuPerThousand(
            guard, [](int i) { ShellDriver::moveBy(i % 2 ? 5 : -5, i % 4 < 2 ? 3 : -3); });
        ShellDriver::moveTo(2880, 1040);
        const double near = cpuPerThousand(
            guard, [](int i) { ShellDriver::moveBy(i % 2 ? 7 : -7, i % 4 < 2 ? 10 : -10); });
        ShellDriver::moveTo(2880, 1040);
        const double pushing =
            cpuPerThousand(guard, [](int i) { ShellDriver::moveBy(i % 2 ? 1 : -1, 5); });
        std::printf("CPU per 1000 motions: far from zones %.1f ms, near zones %.1f ms, "
                    "pushing against a line %.1f ms\n",
                    far, near, pushing);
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
