/*
 * Declares the zones subcommand and describes it in a constant, with its name, usage line, help
 * text and handler, which the tool's main puts in its table of commands for the dispatcher.
 */
#pragma once

#include "DiagCommand.h"

namespace quillmere::diag {

// zones [--dock EDGE | --edges LIST] (--locked INDEX | --blocked LIST) FRAME...
int runZonesCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// It must stay constexpr, since main copies it into a constexpr array.
inline constexpr DiagCommand zonesCommand{
    "zones", "zones [--dock EDGE | --edges LIST] (--locked INDEX | --blocked LIST) FRAME...",
    "print the trigger zones as JSON for displays at FRAME (x,y,width,height in\n"
    "      global display space, primary first), with the dock at EDGE (bottom, left,\n"
    "      right or top; bottom when not given) or each display's own edges (LIST:\n"
    "      one item per FRAME, an edge, edges joined by +, or none) and the display\n"
    "      at INDEX pinned or those in LIST (comma-separated indices from 0) blocked",
    runZonesCommand};

} // namespace quillmere::diag
