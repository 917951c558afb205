#pragma once

#include <QColor>
#include <optional>

namespace quillmere {

// The colour a system tray asks its icons to draw in: the foreground of
// _NET_SYSTEM_TRAY_COLORS on the tray manager's window, which panels set to
// match their own look (a light one on a dark panel and the other way round).
// Read by WindowSystem::trayIconForeground on X11.
class TrayPanelColors final {
public:
    TrayPanelColors() = delete;

    // The property's twelve 16-bit components (foreground, error, warning and
    // success, red, green and blue each); the foreground of them.
    static std::optional<QColor> parseForeground(const unsigned long* values, unsigned long count);
};

} // namespace quillmere
