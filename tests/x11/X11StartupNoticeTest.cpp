// A launch announced on the test X server: the id carries the server's time,
// and a listener on the root window reads the whole announcement.

#include <gtest/gtest.h>
// gtest first: the X11 headers' macros (None, Bool) clash with its names.
#include "X11Fixture.h"
#include "platform/x11/X11StartupNotice.h"

#include <X11/Xlib.h>
#include <memory>
#include <regex>
#include <string>

namespace quillmere::testing {
namespace {

class X11StartupNoticeTest : public X11Fixture {
protected:
    // The messages of the startup-notification protocol, as a listener puts them together.
    static std::vector<std::string> messages(Display* display) {
        const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
        const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
        std::vector<std::string> complete;
        std::string current;
        XSync(display, False);
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != ClientMessage ||
                (event.xclient.message_type != begin && event.xclient.message_type != more)) {
                continue;
            }
            if (event.xclient.message_type == begin) {
                current.clear();
            }
            const std::string chunk(event.xclient.data.b, 20);
            const auto end = chunk.find('\0');
            current += chunk.substr(0, end);
            if (end != std::string::npos) {
                complete.push_back(current);
            }
        }
        return complete;
    }
};

TEST_F(X11StartupNoticeTest, AnnouncesALaunchWithTheServersTimeAndWithdrawsIt) {
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> listener(
        XOpenDisplay(rig().server().display().c_str()), XCloseDisplay);
    ASSERT_TRUE(listener);
    XSelectInput(listener.get(), DefaultRootWindow(listener.get()), PropertyChangeMask);
    XSync(listener.get(), False);

    const std::string id =
        x11::X11StartupNotice::announce(rig().server().display(), "gnome \"extensions\"");
    std::smatch time;
    ASSERT_TRUE(std::regex_match(id, time, std::regex("quillmere-[0-9]+-[0-9]+_TIME([0-9]+)")))
        << id;
    EXPECT_GT(std::stoul(time[1]), 0u);
    x11::X11StartupNotice::withdraw(rig().server().display(), id);

    EXPECT_EQ(messages(listener.get()),
              (std::vector<std::string>{"new: ID=\"" + id +
                                            "\" NAME=\"gnome \\\"extensions\\\"\" BIN=\"gnome "
                                            "\\\"extensions\\\"\" SCREEN=0",
                                        "remove: ID=\"" + id + "\""}));
}

TEST_F(X11StartupNoticeTest, NoServerNoId) {
    EXPECT_EQ(x11::X11StartupNotice::announce(":987654", "dconf-editor"), "");
}

} // namespace
} // namespace quillmere::testing
