#pragma once

#include <QQuickImageProvider>

class QQmlEngine;

namespace quillmere {

// Soft shadows without shader effects, so that the software scene graph draws
// them: "image://shadow/BLUR/CORNER/RRGGBB" is a nine-patch of a rounded
// rectangle blurred over BLUR pixels (borders 2 * BLUR + CORNER), and
// ".../WIDTH/HEIGHT" the same shadow made for a shape of exactly that size,
// for shapes too small to stretch. The colour's alpha is the item's opacity,
// so that fading a shadow reuses one picture.
class ShadowImageProvider final : public QQuickImageProvider {
public:
    ShadowImageProvider();

    static void install(QQmlEngine& engine);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The shadow of a `shape`-sized rounded rectangle, `blur` pixels wider on
    // every side; null for arguments out of range.
    static QImage render(QSize shape, int blur, int corner, QColor color);
};

} // namespace quillmere
