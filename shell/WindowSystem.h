#pragma once

#include <QColor>
#include <QRect>
#include <optional>
#include <vector>

class QWindow;

namespace quillmere {

// What the shell asks of the desktop's window system past Qt. Each platform's
// folder answers it (shell/linux, shell/macos); the build picks one.
class WindowSystem final {
public:
    WindowSystem() = delete;

    // Whether the clear pixels of a frameless window show what lies behind it.
    static bool compositorRunning();
    // Tells the window manager that the window's surface lies `margin` inside
    // its edges, and lets pointer input fall through that margin, for the
    // window's current size.
    static void declareShadowMargin(QWindow& window, int margin);
    // The colour the tray asks its icons to draw in; none where it asks none.
    static std::optional<QColor> trayIconForeground();
    // The window manager's work area of each monitor, in the window system's
    // pixels, where it names them; Qt's screens know only one for them all.
    static std::vector<QRect> monitorWorkAreas();
};

} // namespace quillmere
