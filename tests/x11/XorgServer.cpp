/*
 * Launches a separate Xorg process for tests and runs client programs against it. start() forks
 * the server with a pipe on which it reports the display number it picked, then probes that
 * display with XOpenDisplay before handing the object out. spawn() and run() build on the display
 * string that start() stored. The object owns the process: its destructor stops and reaps it,
 * which also cleans up after a start that failed halfway.
 */
#include "XorgServer.h"

#include <X11/Xlib.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace quillmere::testing {
namespace {

constexpr const char* xorgBinary = "/usr/lib/xorg/Xorg";
constexpr const char* dummyDriver = "/usr/lib/xorg/modules/drivers/dummy_drv.so";
constexpr int displayFd = 9;

// Builds the null-terminated array that the exec and spawn calls expect. The pointers lead into
// the given strings, so these must stay alive and unchanged while the result is in use.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (auto& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

// Polls every 10 ms because waitpid has no timeout of its own. A true result means the child has
// been reaped, so its pid must not be waited for or signalled again.
bool waitForExit(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

bool XorgServer::isInstalled() {
    return access(xorgBinary, X_OK) == 0 && access(dummyDriver, R_OK) == 0;
}

std::unique_ptr<XorgServer> XorgServer::start(const std::string& configFile,
                                              const std::string& logDirectory, std::string& error) {
    mkdir(logDirectory.c_str(), 0755);
    std::unique_ptr<XorgServer> server(new XorgServer);
    // The pid in the name keeps the logs of test processes that share a directory apart.
    server->logFile_ = logDirectory + "/xorg-" + std::to_string(getpid()) + ".log";

    int fds[2];
    if (pipe(fds) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    // -sharevts: the test server never takes over a virtual terminal.
    std::vector<std::string> args{xorgBinary,  "-displayfd",  std::to_string(displayFd),
                                  "-sharevts", "-novtswitch", "-noreset",
                                  "-nolisten", "tcp",         "-config",
                                  configFile,  "-logfile",    server->logFile_};
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return nullptr;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM); // no server outlives a crashed test
        // Puts the write end on the descriptor number that -displayfd names. The copy stays open
        // across execv.
        dup2(fds[1], displayFd);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // In a session of its own the server is out of reach of terminal signals such as Ctrl-C.
        setsid();
        auto argv = pointers(args);
        execv(xorgBinary, argv.data());
        // Reached when execv fails. _exit skips the exit handlers and stdio buffers copied from
        // the test process, and the closing pipe tells the parent.
        _exit(127);
    }
    // With the parent's write end gone, read() reports end of file as soon as the server dies,
    // instead of the loop running to its deadline.
    close(fds[1]);
    // Set before the first return below: destroying server on a failed start then stops the child
    // too.
    server->pid_ = pid;

    std::string number;
    pollfd readable{fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The number may arrive in pieces, so it counts as complete at its newline: "12\n" becomes
    // ":12". The 100 ms poll lets the deadline be checked while nothing arrives.
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        if (poll(&readable, 1, 100) > 0) {
            char buffer[16];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            number.append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        error = "Xorg did not come up; see " + server->logFile_;
        return nullptr;
    }
    server->display_ = ":" + number.substr(0, number.find('\n'));
    // Up to 100 tries with 50 ms between them, about five seconds plus the time the attempts take.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (Display* display = XOpenDisplay(server->display_.c_str())) {
            XCloseDisplay(display);
            return server;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    error = "Xorg on " + server->display_ + " does not answer; see " + server->logFile_;
    return nullptr;
}

XorgServer::~XorgServer() {
    if (pid_ <= 0) {
        return;
    }
    kill(pid_, SIGTERM);
    if (!waitForExit(pid_, std::chrono::seconds(10))) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

pid_t XorgServer::spawn(const std::vector<std::string>& argv) const {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        // The comparison includes the equals sign, so a variable such as DISPLAY_MODE is kept.
        // Dropping the inherited entry leaves exactly one DISPLAY.
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) {
            environment.emplace_back(*e);
        }
    }
    environment.push_back("DISPLAY=" + display_);
    std::vector<std::string> args = argv;
    auto argPointers = pointers(args);
    auto envPointers = pointers(environment);
    pid_t pid = -1;
    // Looks the program up in PATH. argv must hold at least the program name, and the caller has
    // to reap the returned pid, as run() does.
    if (posix_spawnp(&pid, args.front().c_str(), nullptr, nullptr, argPointers.data(),
                     envPointers.data()) != 0) {
        return -1;
    }
    return pid;
}

int XorgServer::run(const std::vector<std::string>& argv) const {
    const pid_t pid = spawn(argv);
    int status = 0;
    // A program ended by a signal has no exit status and gives -1 as well.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace quillmere::testing
