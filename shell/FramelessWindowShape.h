#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>

class QWindow;

namespace quillmere {

// Frameless windows draw their rounded outline and shadows on a clear
// background, which only a compositing manager turns into see-through pixels;
// on a bare X server the clear parts show black. Such windows are cut to
// their rounded shape instead.
class FramelessWindowShape final {
public:
    FramelessWindowShape() = delete;

    // A rounded rectangle of `size` as whole pixels: each corner row keeps the
    // pixels whose centres fall inside the arc.
    static QRegion roundedRegion(QSize size, int radius);

    // Masks the window to its rounded shape, now and whenever its size changes.
    static void clipToRoundedShape(QWindow& window, int radius);

    // A window that draws its own shadow in a clear `margin` around its
    // surface: the window system learns the surface's extent, now and
    // whenever the size changes (see WindowSystem::declareShadowMargin).
    static void setShadowMargin(QWindow& window, int margin);
    // The margin a window root declares in `shadowMargin`, 0 without one.
    static int shadowMargin(const QWindow& window);
    // The surface's place and size on screen, without the shadow margin.
    static QRect surfaceGeometry(const QWindow& window);
    // Moves the window so that its surface's top-left corner is at `point`.
    static void moveSurfaceTo(QWindow& window, QPoint point);
};

} // namespace quillmere
