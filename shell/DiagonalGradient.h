#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace quillmere {

// A linear gradient from the top-leading to the bottom-trailing corner in a
// rounded rectangle. Qt Quick's own gradients run only along one axis, and a
// shader would keep the software scene graph from drawing it.
class DiagonalGradient : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY colorsChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit DiagonalGradient(QQuickItem* parent = nullptr);

    QList<QColor> colors() const { return colors_; }
    void setColors(const QList<QColor>& colors);
    qreal radius() const { return radius_; }
    void setRadius(qreal radius);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void colorsChanged();
    void radiusChanged();

private:
    QList<QColor> colors_;
    qreal radius_ = 0;
};

} // namespace quillmere
