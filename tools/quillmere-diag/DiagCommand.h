#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace quillmere::diag {

// Exit codes shared by every subcommand.
inline constexpr int exitSuccess = 0;
inline constexpr int exitUsage = 2;

// One subcommand: its arguments after the name, and where to write. A command
// that fails writes one line to err and nothing to out.
using CommandFunction = int (*)(std::span<const std::string_view> args, std::ostream& out,
                                std::ostream& err);

struct DiagCommand {
    std::string_view name;
    std::string_view usage;
    // One line for the help.
    std::string_view summary;
    CommandFunction run;
};

} // namespace quillmere::diag
