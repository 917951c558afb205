/*
 * Turns a command line into one action and an exit status. Without arguments dispatch writes the
 * usage to err; otherwise the first argument decides, tried as a help or version option and then
 * against the names in the command table. The command found gets the remaining arguments and its
 * status is passed back unchanged, while help and version text end in finish, which checks that it
 * was written.
 */
#include "DiagDispatch.h"

#include "engine/PrintableArgument.h"
#include "state/QuillmereConfiguration.h"

namespace quillmere::diag {

namespace {

void printUsage(std::span<const DiagCommand> commands, std::ostream& err) {
    err << "usage:";
    for (const DiagCommand& command : commands) {
        // Comparing addresses finds the first entry, so the loop must go by reference: a copy
        // would never match and would start the list with a bar.
        err << (&command == commands.data() ? " " : " | ") << "quillmere-diag " << command.usage;
    }
    err << "; try 'quillmere-diag --help'\n";
}

void printHelp(std::span<const DiagCommand> commands, std::ostream& out) {
    out << "Usage: quillmere-diag COMMAND [ARGUMENT]...\n"
           "  or:  quillmere-diag OPTION\n"
           "Print what Quillmere computes and sees, for support and scripting.\n"
           "\n"
           "Commands:\n";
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
        << QuillmereConfiguration::issuesAddress << ">.\n";
}

bool isHelp(std::string_view arg) {
    return arg == "--help" || arg == "-h";
}

bool isVersion(std::string_view arg) {
    return arg == "--version" || arg == "-v";
}

int finish(std::ostream& out) {
    // Buffered text may fail only when it is flushed, for instance on a full disk, so the stream's
    // state is tested afterwards.
    out.flush();
    return out ? exitSuccess : 1;
}

} // namespace

int dispatch(std::span<const std::string_view> args, std::span<const DiagCommand> commands,
             std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        printUsage(commands, err);
        return exitUsage;
    }
    if (isHelp(args.front())) {
        printHelp(commands, out);
        return finish(out);
    }
    if (isVersion(args.front())) {
        out << "quillmere-diag (Quillmere) " << QuillmereConfiguration::version << '\n';
        return finish(out);
    }
    for (const DiagCommand& command : commands) {
        if (args.front() == command.name) {
            // A command's own help: the whole help, which is short.
            if (args.size() == 2 && args[1] == "--help") {
                // Only this exact pair is answered here; "-h" or a third argument after the name
                // goes to the command itself.
                printHelp(commands, out);
                return finish(out);
            }
            return command.run(args.subspan(1), out, err);
        }
    }
    // The leading dash changes only the wording: "-x" is reported as an option, "x" as a command,
    // both with status 2.
    err << "quillmere-diag: "
        << (args.front().starts_with('-') ? "unrecognized option '" : "unknown command '")
        << printableArgument(args.front()) << "'; try 'quillmere-diag --help'\n";
    return exitUsage;
}

} // namespace quillmere::diag
