/*
 * Declares the zones subcommand and the table entry through which the main program finds,
 * describes and runs it.
 */
#pragma once

#include "DiagCommand.h"

namespace quillmere::diag {

// zones [--dock EDGE] (--locked INDEX | --blocked LIST) FRAME...
int runZonesCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// Being inline, the constant can be included in several sources and still be one object.
inline constexpr DiagCommand zonesCommand{
    "zones", "zones [--dock EDGE] (--locked INDEX | --blocked LIST) FRAME...",
    "print the trigger zones as JSON for displays at FRAME (x,y,width,height in\n"
    "      global display space, primary first), with the dock at EDGE (bottom, left,\n"
    "      right or top; bottom when not given) and the display at INDEX pinned or\n"
    "      those in LIST (comma-separated indices from 0) blocked",
    runZonesCommand};

} // namespace quillmere::diag
