#pragma once

#include "RemoteCommand.h"

#include <QString>

namespace quillmere {

// The side of a command that runs in the later quillmere: it hands the
// command to the running instance, starting one first where the command
// needs it, prints the answer and gives the exit status to end with.
class CommandClient final {
public:
    // An instance this process starts for its command runs executable.
    explicit CommandClient(QString executable);

    int run(const RemoteCommand& command);

    // An instance started for a command ends quietly when it finds another
    // one running, instead of opening that one's window. Read (and cleared)
    // once at the start.
    static bool startedForCommand();

private:
    // Starts an instance and waits until it answers the command; nothing
    // when it ended first or did not answer in time, with why in problem.
    std::optional<RemoteReply> startAndSend(const RemoteCommand& command, QString& problem);

    QString executable_;
};

} // namespace quillmere
