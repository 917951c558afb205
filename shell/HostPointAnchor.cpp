#include "HostPointAnchor.h"

#include <QSizeF>
#include <QtMath>
#include <algorithm>
#include <cstdint>

namespace quillmere {

QRect hostPointAnchor(const QPoint& point, const std::vector<HostScreen>& screens) {
    // The host's point may be any integers: far beyond every screen, it is as
    // good as at the nearest edge, and the sums below stay in range.
    constexpr int farthest = 1 << 24;
    const QPoint hostPoint(std::clamp(point.x(), -farthest, farthest),
                           std::clamp(point.y(), -farthest, farthest));
    if (screens.empty()) {
        return QRect(hostPoint, QSize(1, 1));
    }
    // Qt keeps each screen's corner where the window system has it and scales its size.
    const auto native = [](const HostScreen& screen) {
        return QRect(screen.geometry.topLeft(),
                     (QSizeF(screen.geometry.size()) * screen.devicePixelRatio).toSize());
    };
    const auto distance = [&native, &hostPoint](const HostScreen& screen) {
        const QRect area = native(screen);
        const int dx = std::max({area.left() - hostPoint.x(), 0, hostPoint.x() - area.right()});
        const int dy = std::max({area.top() - hostPoint.y(), 0, hostPoint.y() - area.bottom()});
        return std::int64_t(dx) * dx + std::int64_t(dy) * dy;
    };
    const HostScreen& screen = *std::min_element(
        screens.begin(), screens.end(), [&distance](const HostScreen& a, const HostScreen& b) {
            return distance(a) < distance(b);
        });
    const QRect area = native(screen);
    const QPoint inside(std::clamp(hostPoint.x(), area.left(), area.right()),
                        std::clamp(hostPoint.y(), area.top(), area.bottom()));
    const QPointF offset = QPointF(inside - area.topLeft()) / screen.devicePixelRatio;
    return QRect(area.topLeft() + QPoint(qFloor(offset.x()), qFloor(offset.y())), QSize(1, 1));
}

} // namespace quillmere
