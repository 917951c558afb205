#include "TrayPanelColors.h"

#include <QGuiApplication>
#include <string>

#if !defined(__APPLE__)
// Xlib's macros (None, Bool, Status) clash with Qt's names: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace quillmere {

std::optional<QColor> TrayPanelColors::foreground() {
#if defined(__APPLE__)
    // The menu bar draws template images in its own colour.
    return std::nullopt;
#else
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) {
        return std::nullopt;
    }
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
    const Window manager = XGetSelectionOwner(display, XInternAtom(display, name.c_str(), False));
    if (manager == 0) {
        return std::nullopt;
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(display, manager, XInternAtom(display, "_NET_SYSTEM_TRAY_COLORS", False),
                           0, 12, False, XA_CARDINAL, &type, &format, &count, &remaining, &data);
    std::optional<QColor> color;
    if (status == Success && type == XA_CARDINAL && format == 32 && data) {
        // Format 32 arrives as longs, whatever their width.
        color = parseForeground(reinterpret_cast<const unsigned long*>(data), count);
    }
    if (data) {
        XFree(data);
    }
    return color;
#endif
}

std::optional<QColor> TrayPanelColors::parseForeground(const unsigned long* values,
                                                       unsigned long count) {
    if (!values || count < 12) {
        return std::nullopt;
    }
    for (unsigned long i = 0; i < 3; ++i) {
        if (values[i] > 0xffff) {
            return std::nullopt;
        }
    }
    return QColor::fromRgba64(static_cast<quint16>(values[0]), static_cast<quint16>(values[1]),
                              static_cast<quint16>(values[2]));
}

} // namespace quillmere
