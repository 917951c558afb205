#pragma once

#include <QPoint>
#include <QRect>
#include <vector>

namespace quillmere {

// A screen as Qt lays it out, and the scale from its pixels to Qt's.
struct HostScreen {
    QRect geometry;
    qreal devicePixelRatio = 1;
};

// The anchor in Qt's coordinates for a point a tray host gives in the window
// system's pixels: on the screen that holds it, or at the nearest edge of the
// nearest one.
QRect hostPointAnchor(const QPoint& hostPoint, const std::vector<HostScreen>& screens);

} // namespace quillmere
