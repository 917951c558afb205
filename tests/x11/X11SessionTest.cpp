#include <gtest/gtest.h>
// gtest first: the X11 headers' macros (None, Bool) clash with its names.
#include "X11Fixture.h"
#include "platform/x11/X11Session.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace quillmere::testing {
namespace {

class X11SessionTest : public X11Fixture {};

TEST_F(X11SessionTest, TrustsAnX11SessionWithPointerBarriers) {
    EXPECT_TRUE(rig().session().trust().isProcessTrusted());
    // So no text asks for a permission, or says that the session cannot be guarded.
    EXPECT_EQ(rig().session().trust().grant(), platform::TrustGrant::nothing);
    EXPECT_NE(rig().session().taps().create(
                  {.filter = [](const platform::PointerEvent&) { return std::nullopt; },
                   .unlockKey = {},
                   .onDisabledBySystem = {}}),
              nullptr);
}

TEST_F(X11SessionTest, ReportsTheLossOfTheServerOnceAndThenOffersNothing) {
    ASSERT_TRUE(rig().arrange({{"DUMMY0", 1920, 1080, 0, 0, true}}));
    auto tap = rig().session().taps().create(
        {.filter = [](const platform::PointerEvent&) { return std::nullopt; },
         .unlockKey = {},
         .onDisabledBySystem = {}});
    tap->setZones(std::vector<TriggerZone>{{{0, 1068, 1920, 12}, {0, -12}}});
    int losses = 0;
    rig().session().onConnectionLost = [&] { ++losses; };

    rig().stopServer();
    rig().session().processPendingEvents();
    rig().session().processPendingEvents();

    EXPECT_EQ(losses, 1);
    EXPECT_TRUE(rig().session().connectionLost());
    EXPECT_EQ(rig().session().connectionFd(), -1);
    EXPECT_TRUE(rig().session().displays().screens().empty());
    EXPECT_FALSE(rig().session().trust().isProcessTrusted());
    EXPECT_EQ(rig().session().taps().create(
                  {.filter = [](const platform::PointerEvent&) { return std::nullopt; },
                   .unlockKey = {},
                   .onDisabledBySystem = {}}),
              nullptr);
    tap->setZones({});
    tap.reset(); // no requests to a server that is gone
}

// The application's way: one line on stderr and status 1, no core dump.
TEST_F(X11SessionTest, CanEndTheProcessAtOnceWhenTheServerGoesAway) {
    int errors[2];
    ASSERT_EQ(pipe(errors), 0);
    // Blocked before the fork: the child may be ready before the parent waits;
    // a child that ends instead ends the wait too.
    sigset_t ready;
    sigemptyset(&ready);
    sigaddset(&ready, SIGUSR1);
    sigaddset(&ready, SIGCHLD);
    sigprocmask(SIG_BLOCK, &ready, nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Has to come before the session opens, so that its message lands in the pipe.
        dup2(errors[1], STDERR_FILENO);
        TestMainQueue queue;
        x11::X11SessionOptions options;
        options.displayName = rig().server().display();
        options.exitOnConnectionLoss = true;
        const auto session = x11::X11Session::open(queue, options);
        // _exit skips the exit handlers and static destructors copied from the parent. Status 3
        // keeps a failed open apart from the expected 1.
        if (!session) {
            _exit(3);
        }
        kill(getppid(), SIGUSR1); // ready
        while (true) {
            session->processPendingEvents();
            usleep(1000);
        }
    }
    // While the parent held a write end, the read loop below would never see the end of the pipe.
    close(errors[1]);
    int signal = 0;
    sigwait(&ready, &signal);
    sigprocmask(SIG_UNBLOCK, &ready, nullptr);

    // Closed first, so that only the child's session is left to notice the loss.
    rig().closeSession();
    rig().stopServer();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::string written;
    char buffer[256];
    for (ssize_t n; (n = read(errors[0], buffer, sizeof buffer)) > 0;) {
        written.append(buffer, std::size_t(n));
    }
    close(errors[0]);

    ASSERT_TRUE(WIFEXITED(status))
        << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(written, "Quillmere: lost the connection to the X server\n");
}

} // namespace
} // namespace quillmere::testing
