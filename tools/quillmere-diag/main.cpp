// quillmere-diag: what Quillmere computes and sees, for support and scripting.

#include "DiagCommand.h"
#include "ZonesCommand.h"
#if QUILLMERE_DIAG_DISPLAYS
#include "DisplaysCommand.h"
#endif

#include <array>
#include <iostream>
#include <string_view>
#include <vector>

namespace {

using quillmere::diag::DiagCommand;

// Each subcommand adds itself here.
#if QUILLMERE_DIAG_DISPLAYS
constexpr std::array commands{quillmere::diag::zonesCommand, quillmere::diag::displaysCommand};
#else
constexpr std::array commands{quillmere::diag::zonesCommand};
#endif

void printUsage(std::ostream& err) {
    err << "usage:";
    for (const DiagCommand& command : commands) {
        err << (&command == &commands.front() ? " " : " | ") << "quillmere-diag " << command.usage;
    }
    err << '\n';
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        printUsage(std::cerr);
        return quillmere::diag::exitUsage;
    }
    for (const DiagCommand& command : commands) {
        if (args.front() == command.name) {
            return command.run(std::span(args).subspan(1), std::cout, std::cerr);
        }
    }
    std::cerr << "quillmere-diag: unknown command '" << args.front() << "'; ";
    printUsage(std::cerr);
    return quillmere::diag::exitUsage;
}
