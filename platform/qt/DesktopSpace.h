#pragma once

#include "platform/Geometry.h"

#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;

// Between Qt's screen coordinates (logical pixels, y downwards from the top
// of the virtual desktop) and the desktop space the placement rules use
// (device pixels, origin at the primary screen's bottom-left corner, y
// upwards).
namespace quillmere::DesktopSpace {

Point fromQt(QPoint point);
// The rectangle's bottom-left corner becomes its origin.
Rect fromQt(const QRect& rect);
// A point of the display list's global display space (below).
Point fromGlobal(Point point);
// The top-left position of a window of that size whose bottom-left corner is origin.
QPoint toQt(Point origin, QSize windowSize);
// The size in device pixels.
QSizeF deviceSize(QSize size);

// The available area of a screen, in desktop space.
Rect visibleFrame(const QScreen& screen);

// A screen's frame and available area in the global display space of the
// display list (device pixels, origin at the primary's top-left, y downwards).
Rect globalFrame(const QScreen& screen);
Rect globalVisibleFrame(const QScreen& screen);

} // namespace quillmere::DesktopSpace
