#pragma once

#include "DiagCommand.h"

namespace quillmere::diag {

// displays [--json]: the displays, trust and dock edge of this X session, as
// Quillmere sees them (names in English).
int runDisplaysCommand(std::span<const std::string_view> args, std::ostream& out,
                       std::ostream& err);

inline constexpr DiagCommand displaysCommand{"displays", "displays [--json]", runDisplaysCommand};

} // namespace quillmere::diag
