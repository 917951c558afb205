#include "FramelessWindowShape.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <string>

#if !defined(__APPLE__)
// Xlib's macros (None, Bool, Status) clash with Qt's names: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>
#endif

namespace quillmere {

bool FramelessWindowShape::compositorRunning() {
#if defined(__APPLE__)
    // The window server composites every window.
    return true;
#else
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) {
        return true;
    }
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    const Atom selection = XInternAtom(display, name.c_str(), False);
    return XGetSelectionOwner(display, selection) != 0;
#endif
}

QRegion FramelessWindowShape::roundedRegion(QSize size, int radius) {
    const int width = size.width();
    const int height = size.height();
    if (width <= 0 || height <= 0) {
        return {};
    }
    const int r = std::clamp(radius, 0, std::min(width, height) / 2);
    QRegion region(r, 0, width - 2 * r, height);
    if (r == 0) {
        return region;
    }
    region += QRegion(0, r, width, height - 2 * r);
    for (int row = 0; row < r; ++row) {
        // Distance of the row's centre from the arc's centre line.
        const double dy = r - row - 0.5;
        const int inset = static_cast<int>(std::ceil(r - std::sqrt(double(r) * r - dy * dy) - 0.5));
        const int span = width - 2 * inset;
        if (span > 0) {
            region += QRegion(inset, row, span, 1);
            region += QRegion(inset, height - 1 - row, span, 1);
        }
    }
    return region;
}

void FramelessWindowShape::clipToRoundedShape(QWindow& window, int radius) {
    const auto apply = [&window, radius] { window.setMask(roundedRegion(window.size(), radius)); };
    apply();
    QObject::connect(&window, &QWindow::widthChanged, &window, apply);
    QObject::connect(&window, &QWindow::heightChanged, &window, apply);
}

void FramelessWindowShape::setShadowMargin(QWindow& window, int margin) {
#if defined(__APPLE__)
    // The window server draws the windows' shadows; no margin is asked for.
    Q_UNUSED(window);
    Q_UNUSED(margin);
#else
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display || margin <= 0) {
        return;
    }
    const auto apply = [&window, display, margin] {
        const auto id = static_cast<Window>(window.winId());
        const long extents[4] = {margin, margin, margin, margin};
        XChangeProperty(display, id, XInternAtom(display, "_GTK_FRAME_EXTENTS", False), XA_CARDINAL,
                        32, PropModeReplace, reinterpret_cast<const unsigned char*>(extents), 4);
        XRectangle surface{static_cast<short>(margin), static_cast<short>(margin),
                           static_cast<unsigned short>(std::max(0, window.width() - 2 * margin)),
                           static_cast<unsigned short>(std::max(0, window.height() - 2 * margin))};
        const XserverRegion region = XFixesCreateRegion(display, &surface, 1);
        XFixesSetWindowShapeRegion(display, id, ShapeInput, 0, 0, region);
        XFixesDestroyRegion(display, region);
        XFlush(display);
    };
    apply();
    QObject::connect(&window, &QWindow::widthChanged, &window, apply);
    QObject::connect(&window, &QWindow::heightChanged, &window, apply);
#endif
}

int FramelessWindowShape::shadowMargin(const QWindow& window) {
    return std::max(0, window.property("shadowMargin").toInt());
}

QRect FramelessWindowShape::surfaceGeometry(const QWindow& window) {
    const int margin = shadowMargin(window);
    return window.geometry().adjusted(margin, margin, -margin, -margin);
}

void FramelessWindowShape::moveSurfaceTo(QWindow& window, QPoint point) {
    const int margin = shadowMargin(window);
    window.setPosition(point - QPoint(margin, margin));
}

} // namespace quillmere
