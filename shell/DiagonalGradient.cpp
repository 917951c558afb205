/*
 * Paints a rounded rectangle filled with the given colours, spread evenly from corner to corner. A
 * setter ignores an unchanged value; otherwise it stores the value, emits its signal and schedules
 * a repaint, in which paint reads what was stored.
 */
#include "DiagonalGradient.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace quillmere {

DiagonalGradient::DiagonalGradient(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void DiagonalGradient::setColors(const QList<QColor>& colors) {
    if (colors == colors_) {
        return;
    }
    colors_ = colors;
    Q_EMIT colorsChanged();
    update();
}

void DiagonalGradient::setRadius(qreal radius) {
    if (qFuzzyCompare(radius, radius_)) {
        return;
    }
    radius_ = radius;
    Q_EMIT radiusChanged();
    update();
}

void DiagonalGradient::paint(QPainter* painter) {
    if (colors_.isEmpty()) {
        return;
    }
    QLinearGradient gradient(QPointF(0, 0), QPointF(width(), height()));
    const qsizetype last = colors_.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        // Three colours land at 0, 0.5 and 1. A single colour goes to 0, which avoids dividing 0
        // by 0.
        gradient.setColorAt(last == 0 ? 0.0 : double(i) / double(last), colors_[i]);
    }
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width(), height()), radius_, radius_);
    painter->fillPath(path, gradient);
}

} // namespace quillmere
