// X11, also under XWayland on GNOME: the compositing manager's selection, the
// window manager's frame extents, input shapes and work areas, the tray
// manager's colours.

#include "WindowSystem.h"

#include "TrayPanelColors.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <string>

// Xlib's macros (None, Bool, Status) clash with Qt's names: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>

namespace quillmere {
namespace {

// Null before the application object exists or when Qt runs on a platform plugin other than X11.
// Callers test for it and take their own fallback.
Display* qtDisplay() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// A CARDINAL list on a window, at most `count` long; empty where it is missing.
std::vector<long> cardinals(Display* display, Window window, const char* name, long count) {
    Atom type = 0;
    int format = 0;
    unsigned long length = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // The requested length counts 32-bit units, so for format 32 it equals the number of items; a
    // longer property is cut off at `count`.
    const int status =
        XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, count, False,
                           XA_CARDINAL, &type, &format, &length, &remaining, &data);
    std::vector<long> values;
    // Success alone proves little: the call also succeeds for a missing property or one of another
    // type, with no items to read.
    if (status == Success && type == XA_CARDINAL && format == 32 && data) {
        // Format 32 arrives as longs, whatever their width.
        const auto* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + length);
    }
    // Freed outside the check, since a property rejected above may still have handed over a
    // buffer.
    if (data) {
        XFree(data);
    }
    return values;
}

} // namespace

bool WindowSystem::compositorRunning() {
    Display* display = qtDisplay();
    // Off X11 the platform composites itself.
    if (!display) {
        return true;
    }
    // A compositing manager owns a selection named after its screen, _NET_WM_CM_S0 for screen 0.
    // No owner means none runs.
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    const Atom selection = XInternAtom(display, name.c_str(), False);
    return XGetSelectionOwner(display, selection) != 0;
}

void WindowSystem::declareShadowMargin(QWindow& window, int margin) {
    Display* display = qtDisplay();
    if (!display || margin <= 0) {
        return;
    }
    // winId() creates the native window if there is none yet, so this works before the first show.
    const auto id = static_cast<Window>(window.winId());
    const long extents[4] = {margin, margin, margin, margin};
    XChangeProperty(display, id, XInternAtom(display, "_GTK_FRAME_EXTENTS", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(extents), 4);
    // Input is limited to the window without its margin, so clicks on the shadow go to whatever
    // lies beneath. A 400 by 300 window with margin 20 keeps 360 by 260 at (20, 20). A width of 30
    // would give -10, which max() turns into 0 before the unsigned cast could wrap it. The size is
    // read at the time of the call, so a resize needs a new declaration.
    XRectangle surface{static_cast<short>(margin), static_cast<short>(margin),
                       static_cast<unsigned short>(std::max(0, window.width() - 2 * margin)),
                       static_cast<unsigned short>(std::max(0, window.height() - 2 * margin))};
    const XserverRegion region = XFixesCreateRegion(display, &surface, 1);
    XFixesSetWindowShapeRegion(display, id, ShapeInput, 0, 0, region);
    XFixesDestroyRegion(display, region);
    XFlush(display);
}

std::optional<QColor> WindowSystem::trayIconForeground() {
    Display* display = qtDisplay();
    if (!display) {
        return std::nullopt;
    }
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
    const Window manager = XGetSelectionOwner(display, XInternAtom(display, name.c_str(), False));
    if (manager == 0) {
        return std::nullopt;
    }
    const std::vector<long> values = cardinals(display, manager, "_NET_SYSTEM_TRAY_COLORS", 12);
    const std::vector<unsigned long> components(values.begin(), values.end());
    return TrayPanelColors::parseForeground(components.data(), components.size());
}

std::vector<QRect> WindowSystem::monitorWorkAreas() {
    Display* display = qtDisplay();
    if (!display) {
        return {};
    }
    const Window root = DefaultRootWindow(display);
    // Without this property desktop 0 is assumed; a current desktop of 2 reads _GTK_WORKAREAS_D2.
    const std::vector<long> current = cardinals(display, root, "_NET_CURRENT_DESKTOP", 1);
    // Mutter names one per monitor for each workspace.
    const std::string name = "_GTK_WORKAREAS_D" + std::to_string(current.empty() ? 0 : current[0]);
    const std::vector<long> values = cardinals(display, root, name.c_str(), 4 * 64);
    std::vector<QRect> areas;
    // Four values make one rectangle: x, y, width, height. An incomplete tail is dropped, so 10
    // values give two rectangles, and a missing property gives none.
    for (std::size_t index = 0; index + 3 < values.size(); index += 4) {
        areas.emplace_back(int(values[index]), int(values[index + 1]), int(values[index + 2]),
                           int(values[index + 3]));
    }
    return areas;
}

} // namespace quillmere
