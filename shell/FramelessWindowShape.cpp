/*
 * Builds the pixel mask of a rounded window and handles windows whose surface sits inside a shadow
 * margin. clipToRoundedShape and setShadowMargin act at once and again on each width or height
 * change, while surfaceGeometry and moveSurfaceTo convert between the window's rectangle and the
 * surface within it.
 */
#include "FramelessWindowShape.h"

#include "WindowSystem.h"

#include <QVariant>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace quillmere {

QRegion FramelessWindowShape::roundedRegion(QSize size, int radius) {
    const int width = size.width();
    const int height = size.height();
    if (width <= 0 || height <= 0) {
        return {};
    }
    // The radius is held to half the shorter side, so opposite corners cannot overlap: a 10 by 6
    // window asked for 8 gets 3.
    const int r = std::clamp(radius, 0, std::min(width, height) / 2);
    QRegion region(r, 0, width - 2 * r, height);
    if (r == 0) {
        return region;
    }
    region += QRegion(0, r, width, height - 2 * r);
    for (int row = 0; row < r; ++row) {
        // Distance of the row's centre from the arc's centre line.
        const double dy = r - row - 0.5;
        // For r = 4, row 0 has dy = 3.5 and gives ceil(4 - 1.94 - 0.5) = 2; the next rows give 1,
        // 0 and 0.
        const int inset = static_cast<int>(std::ceil(r - std::sqrt(double(r) * r - dy * dy) - 0.5));
        const int span = width - 2 * inset;
        if (span > 0) {
            region += QRegion(inset, row, span, 1);
            region += QRegion(inset, height - 1 - row, span, 1);
        }
    }
    return region;
}

void FramelessWindowShape::clipToRoundedShape(QWindow& window, int radius) {
    const auto apply = [&window, radius] { window.setMask(roundedRegion(window.size(), radius)); };
    apply();
    // The window is also the context object, so the connection ends with it and the captured
    // reference is not used afterwards.
    QObject::connect(&window, &QWindow::widthChanged, &window, apply);
    QObject::connect(&window, &QWindow::heightChanged, &window, apply);
}

void FramelessWindowShape::setShadowMargin(QWindow& window, int margin) {
    if (margin <= 0) {
        return;
    }
    const auto apply = [&window, margin] { WindowSystem::declareShadowMargin(window, margin); };
    apply();
    QObject::connect(&window, &QWindow::widthChanged, &window, apply);
    QObject::connect(&window, &QWindow::heightChanged, &window, apply);
}

int FramelessWindowShape::shadowMargin(const QWindow& window) {
    // An unset property yields an invalid QVariant, which toInt turns into 0; a negative margin
    // counts as 0 too.
    return std::max(0, window.property("shadowMargin").toInt());
}

QRect FramelessWindowShape::surfaceGeometry(const QWindow& window) {
    const int margin = shadowMargin(window);
    return window.geometry().adjusted(margin, margin, -margin, -margin);
}

void FramelessWindowShape::moveSurfaceTo(QWindow& window, QPoint point) {
    const int margin = shadowMargin(window);
    window.setPosition(point - QPoint(margin, margin));
}

} // namespace quillmere
