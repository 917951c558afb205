/*
 * Finds the dock-typed windows on the X server, works out the monitor edge each panel belongs to,
 * and keeps that answer current. find() walks the window tree, read() gathers one window's
 * properties, and findPanel() judges them against the monitors in root coordinates. Each scan also
 * decides which windows are watched; handle() uses that set to drop events that cannot matter.
 * What passes goes through lookSoon(), which folds a burst into one delayed look(), and
 * subscribers hear of it when the new result differs from the stored one.
 */
#include "X11PanelWindows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <string_view>

namespace quillmere::x11 {
namespace {

// Panels slide in and out in many small steps: one look after they settle.
constexpr double settleSeconds = 0.2;
constexpr std::string_view typePrefix = "_NET_WM_WINDOW_TYPE_";

// A window property of 32-bit items; empty when missing or of another format.
std::vector<unsigned long> property(Display* display, Window window, Atom name, Atom type,
                                    long length) {
    // The call also succeeds for a missing property or one of another type, so the returned type
    // and format are checked as well as the status. Length counts 32-bit units; anything beyond it
    // is cut off.
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, name, 0, length, False, type, &actualType, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32 && actualType == type) {
        // Xlib hands out 32-bit items as C longs, 8 bytes each on 64-bit Linux, so reading them as
        // 32-bit integers would split every value in two.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    // Xlib may allocate the buffer even when the answer is rejected above, so it is freed on both
    // paths.
    if (data != nullptr) {
        XFree(data);
    }
    return values;
}

struct Tree {
    std::vector<Window> children;
};

// A window that vanished gives the same empty list as one without children.
Tree childrenOf(Display* display, Window window) {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    Tree tree;
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0 &&
        children != nullptr) {
        tree.children.assign(children, children + count);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return tree;
}

} // namespace

X11PanelWindows::X11PanelWindows(X11Connection& connection, X11DisplayList& displays,
                                 platform::MainQueue& queue)
    : connection_(connection), displays_(displays), queue_(queue) {
    if (!connection_.usable()) {
        return;
    }
    Display* display = connection_.display();
    // False creates atoms that do not exist yet, so a panel started later still matches the values
    // stored here.
    atoms_ = {XInternAtom(display, "_NET_WM_WINDOW_TYPE", False),
              XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False),
              XInternAtom(display, "_KDE_NET_WM_SCREEN_EDGE_SHOW", False),
              XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False),
              XInternAtom(display, "_NET_WM_STRUT", False)};
    int errorBase = 0;
    if (XShapeQueryExtension(connection_.display(), &shapeEventBase_, &errorBase) == 0) {
        // -1 marks the extension as missing: no shape events are selected or matched, and read()
        // takes the whole window as the input shape.
        shapeEventBase_ = -1;
    }
    // Root events are selected before the first scan, so a window made while find() runs still
    // leaves an event that leads to another look.
    connection_.selectRootEvents(X11Connection::RootEvents::panels, SubstructureNotifyMask);
    displayWatch_ = displays_.subscribe([this] { lookSoon(); });
    found_ = find();
}

X11PanelWindows::~X11PanelWindows() {
    if (connection_.usable()) {
        // The connection outlives this object, so its event selections are withdrawn here; the
        // flush sends them now instead of leaving them in Xlib's buffer.
        connection_.selectRootEvents(X11Connection::RootEvents::panels, 0);
        watch({});
        XFlush(connection_.display());
    }
}

// Answers from the last scan without asking the server, so it can lag behind a change by the
// settle time.
std::vector<platform::DockPlacement> X11PanelWindows::placements() const {
    return found_.all;
}

std::vector<platform::DockPlacement> X11PanelWindows::surePlacements() const {
    return found_.sure;
}

std::unique_ptr<platform::Subscription> X11PanelWindows::subscribe(std::function<void()> onChange) {
    return subscribers_.add(std::move(onChange));
}

void X11PanelWindows::handle(const XEvent& event) {
    switch (event.type) {
    case CreateNotify:
    case DestroyNotify:
    case ReparentNotify:
        lookSoon();
        return;
    case MapNotify:
        // Menus, tooltips and the guard's own shields come and go all the time.
        if (!event.xmap.override_redirect || watched_.contains(event.xmap.window)) {
            lookSoon();
        }
        return;
    case UnmapNotify:
        if (watched_.contains(event.xunmap.window)) {
            lookSoon();
        }
        return;
    case ConfigureNotify:
        // Every window that moves reports to the root: only the panels' count.
        if (watched_.contains(event.xconfigure.window)) {
            lookSoon();
        }
        return;
    case PropertyNotify:
        if (watched_.contains(event.xproperty.window)) {
            lookSoon();
        }
        return;
    default:
        // Extension event numbers are assigned by the server at run time, so this one cannot be a
        // case label.
        if (shapeEventBase_ >= 0 && event.type == shapeEventBase_ + ShapeNotify &&
            watched_.contains(reinterpret_cast<const XShapeEvent&>(event).window)) {
            lookSoon();
        }
        return;
    }
}

// The delay counts from the first event and later ones do not extend it: events at 0, 0.05 and
// 0.19 s share the look at 0.2 s, and one at 0.25 s starts the next, due at 0.45 s.
void X11PanelWindows::lookSoon() {
    if (isLookPending_) {
        return;
    }
    isLookPending_ = true;
    queue_.submitAfter(settleSeconds, [this, alive = std::weak_ptr<bool>(lifetime_)] {
        if (alive.lock()) {
            // Cleared before the look, so a change noticed during it can schedule another.
            isLookPending_ = false;
            look();
        }
    });
}

void X11PanelWindows::look() {
    if (!connection_.usable()) {
        return;
    }
    auto now = find();
    if (now != found_) {
        // Stored before the notification, so a subscriber that calls placements() gets the new
        // list.
        found_ = std::move(now);
        subscribers_.notify();
    }
}

std::optional<PanelWindow> X11PanelWindows::read(Window window, int parentX, int parentY,
                                                 const XWindowAttributes& attributes) {
    Display* display = connection_.display();
    const std::vector<unsigned long> typeAtoms =
        property(display, window, atoms_.type, XA_ATOM, 16);
    if (std::ranges::find(typeAtoms, atoms_.dock) == typeAtoms.end()) {
        return std::nullopt;
    }
    PanelWindow panel;
    // The shared prefix is cut, so _NET_WM_WINDOW_TYPE_DOCK becomes DOCK; a type with another
    // prefix keeps its full name.
    for (const unsigned long atom : typeAtoms) {
        if (char* name = XGetAtomName(display, atom)) {
            std::string_view text(name);
            panel.types.emplace_back(text.starts_with(typePrefix) ? text.substr(typePrefix.size())
                                                                  : text);
            XFree(name);
        }
    }
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) != 0) {
        if (hint.res_class != nullptr) {
            panel.windowClass = hint.res_class;
        }
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    // IsViewable needs every ancestor mapped too, so a panel in an unmapped frame counts as not
    // mapped.
    panel.isMapped = attributes.map_state == IsViewable;
    // X gives the outer corner relative to the parent, so the border is added to reach the
    // content. A frame at 100,50 with border 2 passes 102,52 as parent origin; a borderless window
    // at 5,20 inside it then starts at 107,72 on the root.
    panel.frame = {parentX + attributes.x + attributes.border_width,
                   parentY + attributes.y + attributes.border_width, attributes.width,
                   attributes.height};
    if (shapeEventBase_ >= 0) {
        int count = 0;
        int ordering = 0;
        // The rectangles are relative to the window. None at all means the window takes no pointer
        // input, which leaves inputShape empty.
        XRectangle* rects = XShapeGetRectangles(display, window, ShapeInput, &count, &ordering);
        for (int i = 0; i < count; ++i) {
            panel.inputShape.push_back({rects[i].x, rects[i].y, rects[i].width, rects[i].height});
        }
        if (rects != nullptr) {
            XFree(rects);
        }
    } else {
        panel.inputShape = {{0, 0, attributes.width, attributes.height}};
    }
    const auto edge = property(display, window, atoms_.screenEdgeShow, XA_CARDINAL, 1);
    if (!edge.empty()) {
        panel.screenEdgeShow = static_cast<std::uint32_t>(edge[0]);
    }
    // Both strut properties begin with the same four widths (left, right, top, bottom), so the
    // older one can stand in when the partial one is missing or too short.
    auto strut = property(display, window, atoms_.strutPartial, XA_CARDINAL, 12);
    if (strut.size() < 4) {
        strut = property(display, window, atoms_.strut, XA_CARDINAL, 4);
    }
    for (std::size_t i = 0; i < 4 && i < strut.size(); ++i) {
        panel.strut[i] = static_cast<std::uint32_t>(strut[i]);
    }
    return panel;
}

X11PanelWindows::Found X11PanelWindows::find() {
    Display* display = connection_.display();
    const Arrangement arrangement = displays_.read();
    std::vector<desktop::PixelRect> monitors;
    for (const desktop::PixelRect& frame : arrangement.globalFrames) {
        // Window positions are root coordinates, while these frames are relative to the global
        // origin. With that origin at 1920,0 on the root, a monitor at global x -1920 lands at
        // root x 0. The order is kept, because found->monitor indexes arrangement.screens below.
        monitors.push_back({frame.x + arrangement.origin.x, frame.y + arrangement.origin.y,
                            frame.width, frame.height});
    }
    Found placements;
    std::set<Window> docks;
    const auto consider = [&](Window window, int parentX, int parentY,
                              const XWindowAttributes& attributes) {
        const auto panel = read(window, parentX, parentY, attributes);
        if (!panel) {
            return;
        }
        // Every dock window is watched, even one that yields no placement now, since a later move
        // or property change may give it one.
        docks.insert(window);
        if (const auto found = findPanel(*panel, monitors)) {
            const platform::ScreenDescription& screen = arrangement.screens[found->monitor];
            platform::DockPlacement placement;
            placement.display = {screen.output, screen.monitor};
            placement.edge = found->edge;
            placement.hides = found->hides;
            placement.source = found->name;
            // Two windows with an equal placement are listed once. This copy must come before the
            // move into placements.all, which leaves the local placement unusable.
            if (found->isKWinsEdge &&
                std::ranges::find(placements.sure, placement) == placements.sure.end()) {
                placements.sure.push_back(placement);
            }
            if (std::ranges::find(placements.all, placement) == placements.all.end()) {
                placements.all.push_back(std::move(placement));
            }
        }
    };
    // A window manager's frames hold the windows it manages, one level down.
    for (const Window top : childrenOf(display, connection_.root()).children) {
        XWindowAttributes attributes{};
        // Zero means the window went away after the list was read; it is skipped and the scan goes
        // on.
        if (XGetWindowAttributes(display, top, &attributes) == 0) {
            continue;
        }
        consider(top, 0, 0, attributes);
        // An InputOnly window can hold only InputOnly children, so no visible panel can be inside
        // it.
        if (attributes.c_class == InputOnly) {
            continue;
        }
        for (const Window inner : childrenOf(display, top).children) {
            XWindowAttributes innerAttributes{};
            if (XGetWindowAttributes(display, inner, &innerAttributes) != 0) {
                consider(inner, attributes.x + attributes.border_width,
                         attributes.y + attributes.border_width, innerAttributes);
            }
        }
    }
    watch(docks);
    return placements;
}

// Sends requests only for windows that enter or leave the set, then makes docks the set that
// handle() filters by. An empty set ends all watching.
void X11PanelWindows::watch(const std::set<Window>& docks) {
    Display* display = connection_.display();
    for (const Window window : watched_) {
        if (!docks.contains(window)) {
            XSelectInput(display, window, NoEventMask);
            if (shapeEventBase_ >= 0) {
                XShapeSelectInput(display, window, 0);
            }
        }
    }
    for (const Window window : docks) {
        if (!watched_.contains(window)) {
            // Selected on the window itself, because the root reports only its direct children: a
            // panel inside a window manager's frame would otherwise move unnoticed.
            XSelectInput(display, window, StructureNotifyMask | PropertyChangeMask);
            if (shapeEventBase_ >= 0) {
                XShapeSelectInput(display, window, ShapeNotifyMask);
            }
        }
    }
    watched_ = docks;
}

} // namespace quillmere::x11
