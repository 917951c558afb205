// The window server composites every window and draws their shadows; the menu
// bar draws template images in its own colour.

#include "WindowSystem.h"

namespace quillmere {

bool WindowSystem::compositorRunning() {
    return true;
}

void WindowSystem::declareShadowMargin(QWindow&, int) {}

std::optional<QColor> WindowSystem::trayIconForeground() {
    return std::nullopt;
}

std::vector<QRect> WindowSystem::monitorWorkAreas() {
    return {};
}

} // namespace quillmere
