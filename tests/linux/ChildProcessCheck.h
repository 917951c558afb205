#pragma once

// What the cases that run in a child process of their own share: their end,
// and the wait for a notice on the GLib main context.

#include <chrono>
#include <cstdio>
#include <gio/gio.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace quillmere::desktop::child {

// Ends the child: passed, or failed with what went wrong on stderr.
[[noreturn]] inline void finish(bool passed, const std::string& what) {
    if (!passed) {
        std::fputs(what.c_str(), stderr);
    }
    std::fflush(stderr);
    _exit(passed ? 0 : 1);
}

inline void check(bool passed, const std::string& what) {
    if (!passed) {
        finish(false, what);
    }
}

// A count of notices, and the main context turned until the next one. A
// change made in this process may be told before the write returns.
struct NoticeCounter {
    // Whether a notice came since the last call. Bounded only so that a
    // missing notice fails instead of hanging.
    bool waitForChange() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (changes == seen && std::chrono::steady_clock::now() < deadline) {
            if (!g_main_context_iteration(nullptr, FALSE)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        const bool changed = changes > seen;
        // Let the other notices of the same change arrive too.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        seen = changes;
        return changed;
    }

    int changes = 0;
    int seen = 0;
};

} // namespace quillmere::desktop::child
