// What a model notification asks of the dock on a Linux desktop: the edge the
// status is derived from and the dock's name for the views, as the bridge
// reads them on every notification (the main window causes one a second).
// The reader runs against a private session bus of its own, on which no dock
// owns its name, so every question the reader asks the bus is answered at
// once and the figure is the reader's own cost.

#include "engine/DockUtils.h"
#include "platform/linux/LinuxDock.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <signal.h>
#include <string>

namespace quillmere {
namespace {

// A dbus-daemon for this process alone, ended with it.
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        FILE* out = popen("dbus-daemon --session --fork --nopidfile --print-address=1 "
                          "--print-pid=1",
                          "r");
        char line[512];
        if (out != nullptr && std::fgets(line, sizeof line, out) != nullptr) {
            address_ = line;
            address_.erase(address_.find_last_not_of('\n') + 1);
            if (std::fgets(line, sizeof line, out) != nullptr) {
                pid_ = std::atoi(line);
            }
        }
        if (out != nullptr) {
            pclose(out);
        }
        setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }
    ~PrivateSessionBus() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
        }
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool isRunning() const { return pid_ > 0 && !address_.empty(); }

private:
    std::string address_;
    int pid_ = 0;
};

void BM_ModelNotificationDockReads(benchmark::State& state) {
    static PrivateSessionBus bus;
    if (!bus.isRunning()) {
        state.SkipWithError("dbus-daemon did not start");
        return;
    }
    desktop::LinuxDock dock;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DockUtils::getDockPosition(dock));
        benchmark::DoNotOptimize(dock.current());
    }
}
BENCHMARK(BM_ModelNotificationDockReads);

} // namespace
} // namespace quillmere
