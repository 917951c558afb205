#pragma once

#include <string>

namespace quillmere::x11 {

// Launches that the window manager lets come to the front. A program started
// with DESKTOP_STARTUP_ID (or XDG_ACTIVATION_TOKEN) set to an id whose _TIME
// is the X server's time of the launch counts as asked for by the user; the
// id is also announced on the root window, where Mutter takes X11 launch ids
// as activation tokens for the Wayland programs it starts (the Extensions app,
// Settings).
class X11StartupNotice final {
public:
    X11StartupNotice() = delete;

    // Announces a launch of `program` on `display` (empty: $DISPLAY) and
    // returns its id; empty when there is no X server to ask.
    static std::string announce(const std::string& display, const std::string& program);
    // Ends the announced launch of a program that did not start.
    static void withdraw(const std::string& display, const std::string& id);
};

} // namespace quillmere::x11
