#pragma once

#include "platform/Dock.h"

namespace quillmere::DockUtils {

// The found dock's edge; the bottom when no dock was found.
DockPosition getDockPosition(const platform::Dock& dock);

} // namespace quillmere::DockUtils
