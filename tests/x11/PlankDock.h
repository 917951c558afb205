#pragma once

#include "X11TestRig.h"

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

struct _XDisplay;

namespace quillmere::testing {

// Plank, a real auto-hiding dock, on the rig's server: on one output's bottom
// edge, hiding and revealing without delay, with a session bus and settings
// of its own that it shares with nothing else.
class PlankDock {
public:
    static bool isInstalled();
    // Nothing, with the reason in error, when it does not come up hidden.
    // hiddenTop is the dock window's top row while hidden (the output's last row).
    static std::unique_ptr<PlankDock> start(X11TestRig& rig, const std::string& output,
                                            int hiddenTop, std::string& error);
    ~PlankDock();
    PlankDock(const PlankDock&) = delete;
    PlankDock& operator=(const PlankDock&) = delete;

    // The dock window's top row in root coordinates.
    int top() const;
    bool revealed() const { return top() < hiddenTop_; }
    // How often the dock came up since the last call, however briefly: every
    // move of its window above the hidden row counts.
    int revealsSinceLastAsked();
    // Runs the rig's loop until the dock is up (or down), at most this long.
    bool waitUntilRevealed(double seconds);
    bool waitUntilHidden(double seconds);
    // "env" and the variables Plank runs with (its bus, its settings): a
    // command given after them sees what Plank sees.
    std::vector<std::string> environment() const;

private:
    PlankDock(X11TestRig& rig, int hiddenTop) : rig_(rig), hiddenTop_(hiddenTop) {}
    bool waitFor(bool revealed, double seconds);

    X11TestRig& rig_;
    int hiddenTop_;
    std::string directory_;
    pid_t bus_ = -1;
    pid_t plank_ = -1;
    _XDisplay* watcher_ = nullptr;
    unsigned long window_ = 0;
    bool shownAtLastEvent_ = false;
};

} // namespace quillmere::testing
