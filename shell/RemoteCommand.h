#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// What a later quillmere (or a program on D-Bus) asks of the running one.
struct RemoteCommand {
    enum class Kind { reopen, pin, unpin, prevent, status, quit };
    enum class Prevent { on, off, toggle };

    Kind kind = Kind::reopen;
    // For pin: the display as the user named it (its number, name or
    // identifier); none for the display under the pointer.
    std::optional<std::string> display;
    Prevent prevent = Prevent::toggle;
    // For status: JSON rather than a line a person reads.
    bool json = false;

    friend bool operator==(const RemoteCommand&, const RemoteCommand&) = default;
};

// What the running instance answers: the exit status the asking process ends
// with, and what it prints (on standard output for 0, else on standard error).
struct RemoteReply {
    int status = 0;
    std::string text;

    friend bool operator==(const RemoteReply&, const RemoteReply&) = default;
};

// The exit statuses a command ends with.
inline constexpr int exitCommandFailed = 1;
inline constexpr int exitBadArgument = 2;
// Longest request line the instance reads, newline included.
inline constexpr std::size_t maxRemoteRequestLength = 4096;
// Longest reply a later process reads.
inline constexpr std::size_t maxRemoteReplyLength = 1 << 20;

// A display's name as the user may give it: not empty, one line, no NUL.
bool isAcceptableDisplayArgument(std::string_view display);

// A request travels as one line ending in "\n": "reopen", "pin", "pin DISPLAY",
// "unpin", "prevent on|off|toggle", "status", "status json", "quit".
std::string encodeRequest(const RemoteCommand& command);
// The line without its newline; nothing for anything else.
std::optional<RemoteCommand> decodeRequest(std::string_view line);

// A reply travels as the status in decimal and "\n", then the text.
std::string encodeReply(const RemoteReply& reply);
std::optional<RemoteReply> decodeReply(std::string_view bytes);

} // namespace quillmere
