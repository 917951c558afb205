// quillmere's own command line: NUL-separated arguments after the program's name.
#include "CommandLine.h"
#include "FuzzTarget.h"
#include "RemoteCommand.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

using quillmere::fuzz::check;

int fuzzOne(const std::uint8_t* data, std::size_t size) {
    using quillmere::CommandLine;
    // The program's name comes first, so args is never empty and args.begin() + 1 below is a valid
    // iterator even when the input has no bytes.
    std::vector<std::string> args{"quillmere"};
    for (std::string& arg : quillmere::fuzz::arguments(data, size)) {
        args.push_back(std::move(arg));
    }
    // Each pointer borrows the storage of a string in args. The loop therefore runs only after the
    // last push_back, as growing args would move the strings and leave pointers dangling.
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    const CommandLine line = CommandLine::parse(static_cast<int>(argv.size()), argv.data());

    const auto first = std::ranges::find_if(args.begin() + 1, args.end(), [](const std::string& a) {
        return a == "--help" || a == "-h" || a == "--version" || a == "-v";
    });
    // An argument starting with -psn_, which macOS may pass to a launched application, counts as
    // none. An empty argument does count: a lone NUL byte gives two.
    const bool anyOther = std::any_of(args.begin() + 1, args.end(), [](const std::string& a) {
        return !std::string_view(a).starts_with("-psn_");
    });
    // Help and version come before anyOther, which such a flag also makes true. For "Pin", "-v",
    // "--help" the first match is "-v", so version is expected.
    if (first != args.end()) {
        const bool help = *first == "--help" || *first == "-h";
        check(line.request == (help ? CommandLine::Request::help : CommandLine::Request::version),
              "the first --help or --version wins");
    } else if (!anyOther) {
        check(line.request == CommandLine::Request::run, "no arguments: the program runs");
    } else {
        check(line.request == CommandLine::Request::command ||
                  line.request == CommandLine::Request::invalid,
              "arguments are a command or refused");
    }
    check(line.problem.empty() == (line.request != CommandLine::Request::invalid),
          "a refusal says why, and only a refusal");
    if (line.request == CommandLine::Request::command) {
        // What goes to the running instance is what was asked.
        std::string request = quillmere::encodeRequest(line.command);
        // decodeRequest gets the request without its last character, so the encoded text must not
        // be empty here.
        request.pop_back();
        check(quillmere::decodeRequest(request) == line.command,
              "the command reaches the running instance as asked");
    }
    // It is printed as the one line on stderr.
    check(
        std::ranges::none_of(
            line.problem, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }),
        "the problem is one line without control characters");
    return 0;
}
