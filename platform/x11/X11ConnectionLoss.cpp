#include "X11ConnectionLoss.h"

#include <X11/Xlib-xcb.h>
#include <array>
#include <atomic>
#include <dlfcn.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace quillmere::x11 {
namespace {

// Read from any thread (Qt's render and event threads wait for replies too),
// so a fixed table of atomics rather than a container behind a lock.
std::array<std::atomic<xcb_connection_t*>, 4> armed{};
XIOErrorHandler previousIOErrorHandler = nullptr;
bool installedIOErrorHandler = false;

bool isArmed(xcb_connection_t* connection) {
    for (const auto& slot : armed) {
        if (connection != nullptr && slot.load() == connection) {
            return true;
        }
    }
    return false;
}

void endIfLost(xcb_connection_t* connection) {
    if (isArmed(connection) && xcb_connection_has_error(connection) != 0) {
        endForLostConnection();
    }
}

int handleIOError(Display* display) {
    if (isArmed(XGetXCBConnection(display))) {
        endForLostConnection();
    }
    return previousIOErrorHandler != nullptr ? previousIOErrorHandler(display) : 0;
}

void handleIOErrorExit(Display*, void*) {
    endForLostConnection();
}

template <typename Function> Function* next(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

} // namespace

void endForLostConnection() {
    static std::atomic_flag ending;
    if (ending.test_and_set()) {
        // Another thread writes the line and ends the process.
        while (true) {
            pause();
        }
    }
    static constexpr char message[] = "Quillmere: lost the connection to the X server\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(1);
}

ConnectionLossExit::ConnectionLossExit(Display* display) : display_(display) {
    xcb_connection_t* connection = XGetXCBConnection(display);
    for (auto& slot : armed) {
        xcb_connection_t* empty = nullptr;
        if (slot.compare_exchange_strong(empty, connection)) {
            break;
        }
    }
    XSetIOErrorExitHandler(display, &handleIOErrorExit, nullptr);
    // Xlib's handler is per process; unarmed displays go on to the one before.
    if (!installedIOErrorHandler) {
        previousIOErrorHandler = XSetIOErrorHandler(&handleIOError);
        installedIOErrorHandler = true;
    }
}

ConnectionLossExit::~ConnectionLossExit() {
    xcb_connection_t* connection = XGetXCBConnection(display_);
    for (auto& slot : armed) {
        xcb_connection_t* expected = connection;
        slot.compare_exchange_strong(expected, nullptr);
    }
    XSetIOErrorExitHandler(display_, nullptr, nullptr);
}

bool armedConnectionLost() {
    for (const auto& slot : armed) {
        xcb_connection_t* connection = slot.load();
        if (connection != nullptr && xcb_connection_has_error(connection) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace quillmere::x11

// libxcb's reply waits, overridden by the executable that links this file and
// exports them (see shell/CMakeLists.txt): libxcb and the libraries on top of
// it reach them through the dynamic linker, so these run first for every
// caller, and pass every answer on once they have seen it.
extern "C" {

void* xcb_wait_for_reply(xcb_connection_t* c, unsigned int request, xcb_generic_error_t** e) {
    static auto* const real = quillmere::x11::next<decltype(xcb_wait_for_reply)>(__func__);
    void* reply = real(c, request, e);
    if (reply == nullptr) {
        quillmere::x11::endIfLost(c);
    }
    return reply;
}

void* xcb_wait_for_reply64(xcb_connection_t* c, uint64_t request, xcb_generic_error_t** e) {
    static auto* const real = quillmere::x11::next<decltype(xcb_wait_for_reply64)>(__func__);
    void* reply = real(c, request, e);
    if (reply == nullptr) {
        quillmere::x11::endIfLost(c);
    }
    return reply;
}

xcb_generic_error_t* xcb_request_check(xcb_connection_t* c, xcb_void_cookie_t cookie) {
    static auto* const real = quillmere::x11::next<decltype(xcb_request_check)>(__func__);
    xcb_generic_error_t* error = real(c, cookie);
    if (error == nullptr) {
        quillmere::x11::endIfLost(c);
    }
    return error;
}
}
