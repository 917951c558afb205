#include "CommandLine.h"

#include "engine/PrintableArgument.h"
#include "state/QuillmereConfiguration.h"

#include <string_view>

namespace quillmere {

CommandLine CommandLine::parse(int argc, const char* const* argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Asked for anywhere, help and the version win over a wrong argument.
            return {Request::help, {}};
        }
        if (arg == "--version" || arg == "-v") {
            return {Request::version, {}};
        }
        // The Finder of older macOS versions passes the process's serial number.
        if (arg.starts_with("-psn_")) {
            continue;
        }
        if (line.request != Request::invalid) {
            line.request = Request::invalid;
            const std::string shown = printableArgument(arg);
            line.problem = arg.starts_with('-') ? "unrecognized option '" + shown + "'"
                                                : "unexpected argument '" + shown + "'";
        }
    }
    return line;
}

void printHelp(std::FILE* out) {
    std::fprintf(out,
                 "Usage: quillmere [OPTION]\n"
                 "Keep an auto-hiding dock from popping up on the wrong display.\n"
                 "\n"
                 "Quillmere lives in the system tray. Starting it again while it runs opens its\n"
                 "main window.\n"
                 "\n"
                 "  -h, --help     display this help and exit\n"
                 "  -v, --version  output version information and exit\n"
                 "\n"
                 "Report problems at <%.*s>.\n",
                 int(QuillmereConfiguration::issuesAddress.size()),
                 QuillmereConfiguration::issuesAddress.data());
}

void printVersion(std::FILE* out) {
    std::fprintf(out, "quillmere (Quillmere) %.*s\n", int(QuillmereConfiguration::version.size()),
                 QuillmereConfiguration::version.data());
}

} // namespace quillmere
