#pragma once

#include "DiagCommand.h"

#include <ostream>
#include <span>
#include <string_view>

namespace quillmere::diag {

// quillmere-diag's command line after the program's name: the options, or
// the command it names with the rest of the arguments. The exit status.
int dispatch(std::span<const std::string_view> args, std::span<const DiagCommand> commands,
             std::ostream& out, std::ostream& err);

} // namespace quillmere::diag
