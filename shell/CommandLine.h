#pragma once

#include "RemoteCommand.h"

#include <cstdio>
#include <string>

namespace quillmere {

// What quillmere's arguments ask for. They are read before anything else
// starts, so that --help and --version need no display and never reach a
// running instance, and a bad argument reaches none either.
struct CommandLine {
    enum class Request { run, help, version, invalid, command };

    Request request = Request::run;
    // For an invalid command line: the one line that says why.
    std::string problem;
    // For a command: what the running instance is to do.
    RemoteCommand command;

    static CommandLine parse(int argc, const char* const* argv);
};

void printHelp(std::FILE* out);
void printVersion(std::FILE* out);

// The exit status of a command line that is not understood.
inline constexpr int exitUsage = exitBadArgument;

} // namespace quillmere
