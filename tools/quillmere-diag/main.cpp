// quillmere-diag: what Quillmere computes and sees, for support and scripting.

#include "DiagCommand.h"
#include "ZonesCommand.h"
#include "state/QuillmereConfiguration.h"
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
// The array's size follows from its entries, so the lookup, the usage line and the help adapt to a
// build without the displays command.
constexpr std::array commands{quillmere::diag::zonesCommand};
#endif

void printUsage(std::ostream& err) {
    err << "usage:";
    for (const DiagCommand& command : commands) {
        // Comparing addresses finds the first entry, which gets a space; later ones are set off by
        // a bar.
        err << (&command == &commands.front() ? " " : " | ") << "quillmere-diag " << command.usage;
    }
    err << "; try 'quillmere-diag --help'\n";
}

void printHelp(std::ostream& out) {
    out << "Usage: quillmere-diag COMMAND [ARGUMENT]...\n"
           "  or:  quillmere-diag OPTION\n"
           "Print what Quillmere computes and sees, for support and scripting.\n"
           "\n"
           "Commands:\n";
    // Name and arguments come from the command's usage text. Further lines of a summary carry
    // their own indent, so a new entry has to bring it too.
    for (const DiagCommand& command : commands) {
        out << "  " << command.usage << "\n      " << command.summary << '\n';
    }
    out << "\n"
           "  -h, --help     display this help and exit\n"
           "  -v, --version  output version information and exit\n"
           "\n"
           "Exit status: 0 on success, 1 when the session cannot be read, 2 for a command line\n"
           "that is not understood.\n"
           "\n"
           "Report problems at <"
        << quillmere::QuillmereConfiguration::issuesAddress << ">.\n";
}

bool isHelp(std::string_view arg) {
    return arg == "--help" || arg == "-h";
}

bool isVersion(std::string_view arg) {
    return arg == "--version" || arg == "-v";
}

// Output may sit in a buffer until the flush, so a full disk shows up here at the earliest. A
// failed stream then gives 1 in place of success.
int finish(std::ostream& out) {
    out.flush();
    return out ? quillmere::diag::exitSuccess : 1;
}

} // namespace

int main(int argc, char** argv) {
    // The views point into argv, which lasts as long as the program.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        printUsage(std::cerr);
        return quillmere::diag::exitUsage;
    }
    // Looks at the first word alone; words after it are ignored, and the same goes for the
    // version.
    if (isHelp(args.front())) {
        printHelp(std::cout);
        return finish(std::cout);
    }
    if (isVersion(args.front())) {
        std::cout << "quillmere-diag (Quillmere) " << quillmere::QuillmereConfiguration::version
                  << '\n';
        return finish(std::cout);
    }
    for (const DiagCommand& command : commands) {
        if (args.front() == command.name) {
            // A command's own help: the whole help, which is short.
            if (args.size() == 2 && args[1] == "--help") {
                printHelp(std::cout);
                return finish(std::cout);
            }
            // The command gets the words after its own name, and its result becomes the exit
            // status.
            return command.run(std::span(args).subspan(1), std::cout, std::cerr);
        }
    }
    // A leading dash decides the wording alone; both cases end as a usage error.
    std::cerr << "quillmere-diag: "
              << (args.front().starts_with('-') ? "unrecognized option '" : "unknown command '")
              << args.front() << "'; try 'quillmere-diag --help'\n";
    return quillmere::diag::exitUsage;
}
