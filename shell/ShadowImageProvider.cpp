/*
 * Serves blurred rounded rectangles to QML as images, under the provider name "shadow".
 * requestImage reads the blur, corner, colour and optional shape size from the id; render then
 * draws the shape as an alpha mask, blurs it and tints it. The image extends past the shape by the
 * blur on each side, which leaves room for the fade. An id with the wrong number of parts or
 * values out of range gives a null image.
 */
#include "ShadowImageProvider.h"

#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <cmath>
#include <vector>

namespace quillmere {

namespace {

// Larger values would only come from a mistyped source.
constexpr int maximumBlur = 64;
constexpr int maximumCorner = 256;
// Together with the blur limit this holds an image side to 2048 + 2 * 64 = 2176 pixels, so width *
// height fits easily in an int.
constexpr int maximumShape = 2048;

std::vector<float> gaussianKernel(int blur) {
    // The shadow fades out over `blur` pixels: about two standard deviations.
    const double sigma = std::max(0.5, blur / 2.0);
    // One weight for each offset from -blur to blur: a blur of 3 gives 7 weights, with the centre
    // at index 3.
    std::vector<float> kernel(static_cast<std::size_t>(2 * blur + 1));
    double sum = 0;
    for (int i = -blur; i <= blur; ++i) {
        const double value = std::exp(-(i * i) / (2 * sigma * sigma));
        kernel[static_cast<std::size_t>(i + blur)] = static_cast<float>(value);
        sum += value;
    }
    // Scaled to add up to 1, so that blurring an evenly covered area leaves its alpha as it was.
    for (float& value : kernel) {
        value = static_cast<float>(value / sum);
    }
    return kernel;
}

// One pass of the separable blur over an alpha plane, along rows or columns.
std::vector<float> blurPass(const std::vector<float>& plane, int width, int height,
                            const std::vector<float>& kernel, bool alongRows) {
    const int reach = static_cast<int>(kernel.size() / 2);
    std::vector<float> out(plane.size(), 0.0f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int k = -reach; k <= reach; ++k) {
                const int sx = alongRows ? x + k : x;
                const int sy = alongRows ? y : y + k;
                // Samples outside the plane count as transparent, like the empty margin around the
                // shape.
                if (sx >= 0 && sx < width && sy >= 0 && sy < height) {
                    sum += plane[static_cast<std::size_t>(sy * width + sx)] *
                           kernel[static_cast<std::size_t>(k + reach)];
                }
            }
            out[static_cast<std::size_t>(y * width + x)] = sum;
        }
    }
    return out;
}

} // namespace

ShadowImageProvider::ShadowImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

void ShadowImageProvider::install(QQmlEngine& engine) {
    if (!engine.imageProvider(QStringLiteral("shadow"))) {
        // The engine takes ownership of the provider. The check above lets install be called again
        // for the same engine.
        engine.addImageProvider(QStringLiteral("shadow"), new ShadowImageProvider);
    }
}

QImage ShadowImageProvider::requestImage(const QString& id, QSize* size, const QSize&) {
    const QStringList parts = id.split(QLatin1Char('/'));
    QImage image;
    if (parts.size() == 3 || parts.size() == 5) {
        bool ok = true;
        const int blur = parts[0].toInt(&ok);
        // Each toInt overwrites ok, so later parts are parsed only while it is still true;
        // otherwise a good corner would hide a bad blur.
        const int corner = ok ? parts[1].toInt(&ok) : 0;
        const QColor color = ok ? QColor(QLatin1Char('#') + parts[2]) : QColor();
        // Without a given size, the shape is just large enough for its corners and fades plus one
        // middle pixel, which suits stretching. Blur 12 and corner 8 give a shape of 41 by 41 and
        // an image of 65 by 65.
        QSize shape(2 * (blur + corner) + 1, 2 * (blur + corner) + 1);
        if (ok && parts.size() == 5) {
            shape = QSize(parts[3].toInt(&ok), ok ? parts[4].toInt(&ok) : 0);
        }
        if (ok && color.isValid()) {
            image = render(shape, blur, corner, color);
        }
    }
    if (size) {
        *size = image.size();
    }
    return image;
}

QImage ShadowImageProvider::render(QSize shape, int blur, int corner, QColor color) {
    if (blur < 0 || blur > maximumBlur || corner < 0 || corner > maximumCorner ||
        shape.width() < 1 || shape.height() < 1 || shape.width() > maximumShape ||
        shape.height() > maximumShape) {
        return {};
    }
    const int width = shape.width() + 2 * blur;
    const int height = shape.height() + 2 * blur;
    QImage mask(width, height, QImage::Format_Alpha8);
    mask.fill(0);
    {
        // The inner block ends the painter before the mask's pixels are read.
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // A corner larger than half the shorter side is cut to that half: a 30 by 20 shape with
        // corner 15 gets radius 10.
        const qreal radius = std::min<qreal>(corner, std::min(shape.width(), shape.height()) / 2.0);
        path.addRoundedRect(QRectF(blur, blur, shape.width(), shape.height()), radius, radius);
        painter.fillPath(path, Qt::black);
    }
    std::vector<float> plane(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        // QImage may pad its rows, so each is fetched by scan line, while the plane is packed
        // without gaps.
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            plane[static_cast<std::size_t>(y * width + x)] = line[x] / 255.0f;
        }
    }
    if (blur > 0) {
        const std::vector<float> kernel = gaussianKernel(blur);
        // Rows first, then columns, gives a two-dimensional Gaussian with far fewer samples: at
        // blur 12, 2 * 25 per pixel instead of 25 * 25.
        plane =
            blurPass(blurPass(plane, width, height, kernel, true), width, height, kernel, false);
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const QRgb rgb = color.rgb();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int alpha = std::clamp(
                static_cast<int>(std::lround(plane[static_cast<std::size_t>(y * width + x)] * 255)),
                0, 255);
            // The image format expects colours already multiplied by alpha: red 255 at alpha 128
            // is stored as 128.
            line[x] = qPremultiply(qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), alpha));
        }
    }
    return image;
}

} // namespace quillmere
