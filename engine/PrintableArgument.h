#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// A command-line argument as a one-line message may show it: control
// characters as \xHH escapes (and a backslash as two), so that an argument
// cannot break the line or send the terminal a command.
std::string printableArgument(std::string_view argument);

} // namespace quillmere
