/*
 * Turns requests and replies into the text that travels between two processes, and back. The
 * prefixes and preventName() serve both directions, while the plain words stand in encodeRequest()
 * and decodeRequest() alike and must be changed together. The decoders return nothing for input
 * that does not fit.
 */
#include "RemoteCommand.h"

#include <charconv>

namespace quillmere {

namespace {

// The trailing space keeps a bare "pin" apart from "pin DISPLAY".
constexpr std::string_view pinPrefix = "pin ";
constexpr std::string_view preventPrefix = "prevent ";

std::string_view preventName(RemoteCommand::Prevent prevent) {
    switch (prevent) {
    case RemoteCommand::Prevent::on:
        return "on";
    case RemoteCommand::Prevent::off:
        return "off";
    case RemoteCommand::Prevent::toggle:
        return "toggle";
    }
    // Only for a value outside the enumerators.
    return "toggle";
}

} // namespace

// The longest display is 4096 - 4 - 1 - 1 = 4090 bytes, which makes a request of 4095 with prefix
// and newline. The explicit length 3 keeps the NUL in the search set; without it the literal would
// end there.
bool isAcceptableDisplayArgument(std::string_view display) {
    return !display.empty() && display.size() < maxRemoteRequestLength - pinPrefix.size() - 1 &&
           display.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}

// Does not check the display: a newline in it would end the request early, so it must first pass
// isAcceptableDisplayArgument().
std::string encodeRequest(const RemoteCommand& command) {
    std::string line;
    switch (command.kind) {
    case RemoteCommand::Kind::reopen:
        line = "reopen";
        break;
    case RemoteCommand::Kind::pin:
        line = command.display ? std::string(pinPrefix) + *command.display : "pin";
        break;
    case RemoteCommand::Kind::unpin:
        line = "unpin";
        break;
    case RemoteCommand::Kind::prevent:
        line = std::string(preventPrefix) + std::string(preventName(command.prevent));
        break;
    case RemoteCommand::Kind::status:
        line = command.json ? "status json" : "status";
        break;
    case RemoteCommand::Kind::quit:
        line = "quit";
        break;
    }
    return line + "\n";
}

// Matches whole words, with no trimming or case folding. "pin " with nothing after it is refused
// as an empty display, not read as a bare "pin".
std::optional<RemoteCommand> decodeRequest(std::string_view line) {
    using Kind = RemoteCommand::Kind;
    const auto of = [](Kind kind) {
        RemoteCommand command;
        command.kind = kind;
        return command;
    };
    // The newline is already gone, so at most 4095 bytes may remain.
    if (line.size() >= maxRemoteRequestLength) {
        return std::nullopt;
    }
    for (const auto& [text, kind] : {std::pair{"reopen", Kind::reopen},
                                     {"pin", Kind::pin},
                                     {"unpin", Kind::unpin},
                                     {"status", Kind::status},
                                     {"quit", Kind::quit}}) {
        if (line == text) {
            return of(kind);
        }
    }
    if (line == "status json") {
        RemoteCommand command = of(Kind::status);
        command.json = true;
        return command;
    }
    if (line.starts_with(pinPrefix)) {
        const std::string_view display = line.substr(pinPrefix.size());
        if (!isAcceptableDisplayArgument(display)) {
            return std::nullopt;
        }
        RemoteCommand command = of(Kind::pin);
        command.display = std::string(display);
        return command;
    }
    if (line.starts_with(preventPrefix)) {
        const std::string_view how = line.substr(preventPrefix.size());
        for (const auto prevent : {RemoteCommand::Prevent::on, RemoteCommand::Prevent::off,
                                   RemoteCommand::Prevent::toggle}) {
            if (how == preventName(prevent)) {
                RemoteCommand command = of(Kind::prevent);
                command.prevent = prevent;
                return command;
            }
        }
    }
    return std::nullopt;
}

std::string encodeReply(const RemoteReply& reply) {
    return std::to_string(reply.status) + "\n" + reply.text;
}

// Splits at the first newline; later ones belong to the text. "2\nno display" gives status 2 and
// "no display".
std::optional<RemoteReply> decodeReply(std::string_view bytes) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos || end == 0 || end > 3 ||
        bytes.size() > maxRemoteReplyLength) {
        return std::nullopt;
    }
    int status = 0;
    const auto [rest, error] = std::from_chars(bytes.data(), bytes.data() + end, status);
    // The digits must fill the line, so "1x" is refused, as are "-1" and "256", which fall outside
    // 0 to 255.
    if (error != std::errc() || rest != bytes.data() + end || status < 0 || status > 255) {
        return std::nullopt;
    }
    return RemoteReply{status, std::string(bytes.substr(end + 1))};
}

} // namespace quillmere
