/*
 * Converts rectangles, points and sizes between Qt's logical coordinates and the two device-pixel
 * spaces. The primary screen is looked up afresh in each conversion, so nothing is cached when
 * screens change. Its ratio scales coordinates on every screen, which keeps one continuous space.
 */
#include "DesktopSpace.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace quillmere::DesktopSpace {

namespace {

struct Primary {
    QRect geometry; // logical
    double ratio = 1;
};

Primary primary() {
    // Without a primary screen the geometry is empty and the ratio 1, so conversions still divide
    // by a nonzero number.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return {};
    }
    return {screen->geometry(), screen->devicePixelRatio()};
}

Rect toGlobal(const QRect& rect) {
    const Primary p = primary();
    return {(rect.x() - p.geometry.x()) * p.ratio, (rect.y() - p.geometry.y()) * p.ratio,
            rect.width() * p.ratio, rect.height() * p.ratio};
}

} // namespace

Point fromQt(QPoint point) {
    const Primary p = primary();
    // With an 800-high primary at 0,0 and ratio 2, the point (100, 50) becomes (200, 1500).
    return {(point.x() - p.geometry.x()) * p.ratio,
            (p.geometry.y() + p.geometry.height() - point.y()) * p.ratio};
}

Rect fromQt(const QRect& rect) {
    const Primary p = primary();
    // y + height is the true lower edge; QRect::bottom() would be one pixel less.
    const Point bottomLeft = fromQt(QPoint(rect.x(), rect.y() + rect.height()));
    return {bottomLeft.x, bottomLeft.y, rect.width() * p.ratio, rect.height() * p.ratio};
}

Point fromGlobal(Point point) {
    const Primary p = primary();
    return {point.x, p.geometry.height() * p.ratio - point.y};
}

QPoint toQt(Point origin, QSize windowSize) {
    const Primary p = primary();
    const double x = origin.x / p.ratio + p.geometry.x();
    const double bottom = p.geometry.y() + p.geometry.height() - origin.y / p.ratio;
    return {static_cast<int>(std::lround(x)),
            static_cast<int>(std::lround(bottom)) - windowSize.height()};
}

QSizeF deviceSize(QSize size) {
    const Primary p = primary();
    return QSizeF(size) * p.ratio;
}

Rect visibleFrame(const QScreen& screen) {
    return fromQt(screen.availableGeometry());
}

Rect globalFrame(const QScreen& screen) {
    return toGlobal(screen.geometry());
}

Rect globalVisibleFrame(const QScreen& screen) {
    return toGlobal(screen.availableGeometry());
}

} // namespace quillmere::DesktopSpace
