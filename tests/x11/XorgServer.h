#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quillmere::testing {

// A private Xorg with the dummy video driver on a display number of its own.
class XorgServer {
public:
    // Whether Xorg and its dummy driver are installed here.
    static bool isInstalled();
    // Starts a server and waits until it answers. Nothing, with the reason in
    // error, when it does not come up. The log goes to logDirectory.
    static std::unique_ptr<XorgServer> start(const std::string& configFile,
                                             const std::string& logDirectory, std::string& error);
    ~XorgServer();
    XorgServer(const XorgServer&) = delete;
    XorgServer& operator=(const XorgServer&) = delete;

    const std::string& display() const { return display_; } // e.g. ":3"
    const std::string& logFile() const { return logFile_; }
    pid_t pid() const { return pid_; }

    // Starts a program with DISPLAY set to this server.
    pid_t spawn(const std::vector<std::string>& argv) const;
    // Runs a program to its end; its exit status, or -1.
    int run(const std::vector<std::string>& argv) const;

private:
    XorgServer() = default;
    pid_t pid_ = -1;
    std::string display_;
    std::string logFile_;
};

} // namespace quillmere::testing
