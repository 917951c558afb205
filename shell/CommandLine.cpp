/*
 * Turns the arguments into one CommandLine without acting on them, and prints the help and version
 * texts. The parser first looks through every argument for help or version and drops the process
 * serial number, then reads what is left from left to right. The option table maps a name to its
 * kind, and the switch on that kind decides whether a value is required, optional or refused. The
 * first mistake found ends the parsing with its explanation, so a command is returned only when
 * the whole line was understood.
 */
#include "CommandLine.h"

#include "engine/PrintableArgument.h"
#include "state/QuillmereConfiguration.h"

#include <optional>
#include <string_view>
#include <vector>

namespace quillmere {

namespace {

using Kind = RemoteCommand::Kind;

// Control characters escaped: the problem is printed as one line.
std::string quoted(std::string_view text) {
    return "'" + printableArgument(text) + "'";
}

struct Option {
    std::string_view name;
    Kind kind;
};

// Kind::reopen has no entry, so no argument can ask for it.
constexpr Option commandOptions[] = {{"--pin", Kind::pin},
                                     {"--unpin", Kind::unpin},
                                     {"--prevent", Kind::prevent},
                                     {"--status", Kind::status},
                                     {"--quit", Kind::quit}};

// The match is exact: "On" or an empty value, as in --prevent=, gives nothing, which the parser
// reports as an invalid argument.
std::optional<RemoteCommand::Prevent> preventValue(std::string_view value) {
    if (value == "on") {
        return RemoteCommand::Prevent::on;
    }
    if (value == "off") {
        return RemoteCommand::Prevent::off;
    }
    if (value == "toggle") {
        return RemoteCommand::Prevent::toggle;
    }
    return std::nullopt;
}

} // namespace

CommandLine CommandLine::parse(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    // This pass ends before any option is judged, so "--bogus --help" still gives help. Between
    // help and version the earlier one wins.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Asked for anywhere, help and the version win over a wrong argument.
            return {Request::help, {}, {}};
        }
        if (arg == "--version" || arg == "-v") {
            return {Request::version, {}, {}};
        }
        // The Finder of older macOS versions passes the process's serial number.
        if (!arg.starts_with("-psn_")) {
            args.push_back(arg);
        }
    }
    const auto invalid = [](std::string why) {
        return CommandLine{Request::invalid, std::move(why), {}};
    };
    // Holds the name of the command already read, both to refuse a second one and to name the
    // first in that message.
    std::optional<std::string_view> given;
    RemoteCommand command;
    bool json = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--json") {
            json = true;
            continue;
        }
        // Without '=' find gives npos and the name is the whole argument. For "--pin=DP-1" the
        // name is "--pin", 5 characters of 10, so a value is attached and starts at index 6.
        const std::string_view name = arg.substr(0, arg.find('='));
        const Option* option = nullptr;
        for (const Option& candidate : commandOptions) {
            if (candidate.name == name) {
                option = &candidate;
            }
        }
        if (!option) {
            return invalid(arg.starts_with('-') ? "unrecognized option " + quoted(arg)
                                                : "unexpected argument " + quoted(arg));
        }
        // This also refuses the same command twice, such as "--quit --quit".
        if (given) {
            return invalid("options " + quoted(*given) + " and " + quoted(name) +
                           " cannot be given together");
        }
        given = name;
        command.kind = option->kind;
        const bool hasValue = name.size() < arg.size();
        const std::string_view attached = hasValue ? arg.substr(name.size() + 1) : "";
        switch (option->kind) {
        case Kind::pin:
            // The display is optional: given as --pin=DISPLAY, or as the next
            // argument where that is not an option.
            if (hasValue) {
                command.display = std::string(attached);
            } else if (i + 1 < args.size() && !args[i + 1].starts_with('-')) {
                command.display = std::string(args[++i]);
            }
            if (command.display && !isAcceptableDisplayArgument(*command.display)) {
                return invalid("invalid display " + quoted(*command.display) + " for '--pin'");
            }
            break;
        case Kind::prevent: {
            std::string_view value = attached;
            // The value is required here, so the next argument is taken even when it starts with
            // '-': "--prevent --status" reports '--status' as an invalid argument.
            if (!hasValue) {
                if (i + 1 == args.size()) {
                    return invalid("option '--prevent' requires an argument (on, off or toggle)");
                }
                value = args[++i];
            }
            const auto prevent = preventValue(value);
            if (!prevent) {
                return invalid("invalid argument " + quoted(value) +
                               " for '--prevent'; valid arguments are 'on', 'off' and 'toggle'");
            }
            command.prevent = *prevent;
            break;
        }
        // An attached value is refused even when empty, as in "--quit=". Kind::reopen is listed
        // only so that the switch covers the kinds.
        case Kind::unpin:
        case Kind::status:
        case Kind::quit:
        case Kind::reopen:
            if (hasValue) {
                return invalid("option " + quoted(name) + " doesn't allow an argument");
            }
            break;
        }
    }
    // Checked after the loop because --json may stand before or after --status.
    if (json && command.kind != Kind::status) {
        return invalid("option '--json' goes with '--status'");
    }
    command.json = json;
    if (!given) {
        return {};
    }
    return {Request::command, {}, command};
}

// The address is printed with an explicit length, as data() alone does not promise a terminating
// null; printf takes that length as an int, hence the cast.
void printHelp(std::FILE* out) {
    std::fprintf(
        out,
        "Usage: quillmere [OPTION]\n"
        "Keep an auto-hiding dock from popping up on the wrong display.\n"
        "\n"
        "Quillmere lives in the system tray. Starting it again while it runs opens its\n"
        "main window. With one of the commands below it does what the same click in\n"
        "its tray menu does, in the running instance, and starts one where none runs.\n"
        "\n"
        "      --pin [DISPLAY]         pin the dock to DISPLAY: its number in\n"
        "                                'quillmere-diag displays', its name or its\n"
        "                                identifier; without it, the display under the\n"
        "                                pointer\n"
        "      --unpin                 unpin the dock\n"
        "      --prevent on|off|toggle\n"
        "                              prevent the dock's pop-up on every display, allow\n"
        "                                it again, or switch between the two\n"
        "      --status [--json]       print what Quillmere does now, as a line or as JSON\n"
        "                                (does not start Quillmere)\n"
        "      --quit                  end the running instance\n"
        "  -h, --help                  display this help and exit\n"
        "  -v, --version               output version information and exit\n"
        "\n"
        "Exit status: 0 on success, 1 when no running instance could be reached or\n"
        "started, 2 for a bad argument or a display that does not exist (nothing is\n"
        "changed), 3 for --status while Quillmere does not run.\n"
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
