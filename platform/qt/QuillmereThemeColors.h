#pragma once

#include <QColor>

namespace quillmere {

// WCAG 2 contrast arithmetic, and colours moved just far enough in
// lightness to reach a contrast.
namespace QuillmereThemeColors {

// Of an opaque sRGB colour, 0 (black) to 1 (white).
double relativeLuminance(const QColor& color);
// From 1 to 21, whichever colour is lighter.
double contrastRatio(const QColor& first, const QColor& second);
// `color` over an opaque `background` at its own alpha.
QColor composite(const QColor& color, const QColor& background);
// `color` with its hue and saturation, lighter or darker (whichever raises
// the contrast) until it has `ratio` against `background`; unchanged when it
// has that already.
QColor readableOn(const QColor& color, const QColor& background, double ratio);

} // namespace QuillmereThemeColors

} // namespace quillmere
