#pragma once

namespace quillmere {

// The screen edge at which the Dock sits. Only bottom, left and right get zones.
enum class DockPosition { top, bottom, left, right, unrecognized };

} // namespace quillmere
