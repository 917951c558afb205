/*
 * Takes the edge from one dock read, with bottom as fallback.
 */
#include "DockUtils.h"

namespace quillmere::DockUtils {

DockPosition getDockPosition(const platform::Dock& dock) {
    const auto found = dock.current();
    return found ? found->edge : DockPosition::bottom;
}

} // namespace quillmere::DockUtils
