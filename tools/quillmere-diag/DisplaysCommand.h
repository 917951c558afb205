#pragma once

#include "DiagCommand.h"

namespace quillmere::diag {

// displays [--json]: the displays, trust and dock edge of this X session, as
// Quillmere sees them (names in English).
int runDisplaysCommand(std::span<const std::string_view> args, std::ostream& out,
                       std::ostream& err);

inline constexpr DiagCommand displaysCommand{
    "displays", "displays [--json]",
    "print what Quillmere sees of this session: its version, the session and what\n"
    "      serves it, whether it can be guarded, the dock and its edge, and every\n"
    "      display with its name, identifiers and frames; --json prints it as JSON",
    runDisplaysCommand};

} // namespace quillmere::diag
