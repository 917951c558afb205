/*
 * Measures the contrast between colours and moves a colour's lightness until it reads on a
 * background. readableOn() flattens each candidate with composite() before contrastRatio()
 * compares luminances, so a translucent colour is judged as it will appear.
 */
#include "QuillmereThemeColors.h"

#include <algorithm>
#include <cmath>

namespace quillmere::QuillmereThemeColors {

namespace {

// Undoes the sRGB transfer curve, linear near black and a power above that, since luminance
// weights apply to linear light.
double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& first, const QColor& second) {
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    // The 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor composite(const QColor& color, const QColor& background) {
    const QColor top = color.toRgb();
    const QColor bottom = background.toRgb();
    const double alpha = top.alphaF();
    const auto mix = [alpha](double over, double under) {
        return over * alpha + under * (1 - alpha);
    };
    return QColor::fromRgbF(float(mix(top.redF(), bottom.redF())),
                            float(mix(top.greenF(), bottom.greenF())),
                            float(mix(top.blueF(), bottom.blueF())));
}

// The limit of 0.18 is about where black and white contrast equally with the background, 0.23 /
// 0.05 and 1.05 / 0.23 both being near 4.6. The given alpha is kept in the result.
QColor readableOn(const QColor& color, const QColor& background, double ratio) {
    const QColor opaque = composite(color, background);
    if (contrastRatio(opaque, background) >= ratio) {
        return color;
    }
    // Towards white on a dark background, towards black on a light one.
    const bool lighten = relativeLuminance(background) < 0.18;
    const QColor hsl = color.toHsl();
    const float hue = hsl.hslHueF();
    const float saturation = hsl.hslSaturationF();
    float lightness = hsl.lightnessF();
    // A hundred steps of 0.01 span the whole range. At pure black or white the candidate is
    // returned even if it misses the ratio, as nothing further could be gained.
    for (int step = 0; step < 100; ++step) {
        lightness = std::clamp(lightness + (lighten ? 0.01f : -0.01f), 0.0f, 1.0f);
        QColor candidate = QColor::fromHslF(hue, saturation, lightness, color.alphaF());
        if (contrastRatio(composite(candidate, background), background) >= ratio ||
            lightness <= 0.0f || lightness >= 1.0f) {
            return candidate.toRgb();
        }
    }
    return color;
}

} // namespace quillmere::QuillmereThemeColors
