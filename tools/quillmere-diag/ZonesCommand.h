#pragma once

#include "DiagCommand.h"

namespace quillmere::diag {

// zones [--dock VALUE] (--locked INDEX | --blocked LIST) FRAME...
int runZonesCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

inline constexpr DiagCommand zonesCommand{
    "zones", "zones [--dock VALUE] (--locked INDEX | --blocked LIST) FRAME...", runZonesCommand};

} // namespace quillmere::diag
