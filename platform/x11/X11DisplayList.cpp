/*
 * Turns RandR's monitors, their EDIDs and the desktop's work area into one Arrangement. Monitors
 * are read first, with the primary in front, and its top-left corner becomes the origin of global
 * space; the work area is in root coordinates and is cut to a monitor before being shifted. RandR
 * events are expected to lead to handleConfigurationChange(), which reads everything anew and
 * notifies subscribers only if the list differs from the last one announced.
 */
#include "X11DisplayList.h"

#include "platform/linux/Edid.h"
#include "platform/linux/MonitorIdentity.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillmere::x11 {
namespace {

// Empty when the property is missing, unreadable or not made of bytes. The length of 256 counts
// 32-bit units, so up to 1024 bytes are read.
std::vector<std::uint8_t> outputEdid(Display* display, RROutput output) {
    std::vector<std::uint8_t> bytes;
    const Atom edidAtom = XInternAtom(display, "EDID", True);
    if (edidAtom == None) {
        return bytes;
    }
    unsigned char* data = nullptr;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    if (XRRGetOutputProperty(display, output, edidAtom, 0, 256, False, False, AnyPropertyType,
                             &type, &format, &count, &remaining, &data) == Success &&
        data != nullptr) {
        if (format == 8) {
            bytes.assign(data, data + count);
        }
        XFree(data);
    }
    return bytes;
}

// The desktop's work area on the current desktop, in root coordinates.
std::optional<desktop::PixelRect> workArea(Display* display, Window root) {
    // Xlib hands out format 32 items as an array of long, even where long has 64 bits, so the data
    // must be read as longs and not as 32-bit integers.
    const auto cardinals = [&](const char* name, long length) {
        std::vector<long> values;
        const Atom atom = XInternAtom(display, name, True);
        if (atom == None) {
            return values;
        }
        unsigned char* data = nullptr;
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        if (XGetWindowProperty(display, root, atom, 0, length, False, XA_CARDINAL, &type, &format,
                               &count, &remaining, &data) == Success &&
            data != nullptr) {
            if (format == 32) {
                const auto* longs = reinterpret_cast<const long*>(data);
                values.assign(longs, longs + count);
            }
            XFree(data);
        }
        return values;
    };
    // Four values (x, y, width, height) for each desktop, read for up to 64 desktops.
    const std::vector<long> areas = cardinals("_NET_WORKAREA", 4 * 64);
    const std::vector<long> current = cardinals("_NET_CURRENT_DESKTOP", 1);
    std::size_t desktop = current.empty() ? 0 : static_cast<std::size_t>(current[0]);
    // Some lists are shorter than the desktop number calls for: on desktop 2 with 8 values, 4 * 2
    // + 4 = 12 exceeds 8, so the first desktop's area is used. The check below then makes sure
    // that even that one is there.
    if (4 * desktop + 4 > areas.size()) {
        desktop = 0;
    }
    if (areas.size() < 4) {
        return std::nullopt;
    }
    const auto at = [&](std::size_t i) { return static_cast<int>(areas[4 * desktop + i]); };
    return desktop::PixelRect{at(0), at(1), at(2), at(3)};
}

struct Monitor {
    desktop::PixelRect rootFrame;
    RROutput output = None;
    std::optional<int> place; // in RandR's own list, the order panels count in
};

// Primary first, mirrored outputs merged. Without RandR 1.5 the whole X screen counts as one
// monitor with no output and no place; a failed request gives an empty list.
std::vector<Monitor> readMonitors(const X11Connection& connection) {
    Display* display = connection.display();
    std::vector<Monitor> monitors;
    if (!connection.hasMonitors()) {
        monitors.push_back({{0, 0, DisplayWidth(display, connection.screen()),
                             DisplayHeight(display, connection.screen())},
                            None,
                            std::nullopt});
        return monitors;
    }
    int count = 0;
    XRRMonitorInfo* infos = XRRGetMonitors(display, connection.root(), True, &count);
    if (infos == nullptr) {
        return monitors;
    }
    std::vector<XRRMonitorInfo*> ordered;
    for (int i = 0; i < count; ++i) {
        ordered.push_back(&infos[i]);
    }
    // Pointers are reordered, not the array, so that m - infos below still gives the place in
    // RandR's list: with the primary second of two, the result is primary with place 1, then the
    // other with place 0. Having the primary in front also means that it is the one kept when
    // another output mirrors it. Without a primary, the first one listed takes its role.
    std::ranges::stable_partition(ordered, [](const XRRMonitorInfo* m) { return m->primary != 0; });
    for (const XRRMonitorInfo* m : ordered) {
        const desktop::PixelRect frame{m->x, m->y, m->width, m->height};
        // Outputs that mirror each other show one picture: one screen.
        if (std::ranges::none_of(monitors,
                                 [&](const Monitor& seen) { return seen.rootFrame == frame; })) {
            monitors.push_back(
                {frame, m->noutput > 0 ? m->outputs[0] : None, static_cast<int>(m - infos)});
        }
    }
    XRRFreeMonitors(infos);
    return monitors;
}

} // namespace

// Compares prefixes without regard to case: "eDP-1" becomes "EDP-1" and matches, while "DP-1" does
// not.
bool isBuiltInConnector(const std::string& connectorName) {
    std::string upper = connectorName;
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper.starts_with("EDP") || upper.starts_with("LVDS") || upper.starts_with("DSI");
}

X11DisplayList::X11DisplayList(X11Connection& connection) : connection_(connection) {
    if (connection_.usable()) {
        // Events are selected before the first reading, so that a change in between still brings
        // an event. That reading is the baseline later ones are compared with.
        XRRSelectInput(connection_.display(), connection_.root(),
                       RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask |
                           RROutputChangeNotifyMask | RROutputPropertyNotifyMask);
        lastAnnounced_ = screens();
    }
}

// Empty when the connection is lost or no monitor could be read, so callers must not count on a
// first screen.
Arrangement X11DisplayList::read() const {
    Arrangement arrangement;
    if (!connection_.usable()) {
        return arrangement;
    }
    Display* display = connection_.display();
    const std::vector<Monitor> monitors = readMonitors(connection_);
    if (monitors.empty()) {
        return arrangement;
    }
    const desktop::PixelRect& primary = monitors.front().rootFrame;
    arrangement.origin = {primary.x, primary.y};
    // Root to global coordinates: with the primary at x = 1920, a monitor at root x = 0 gets x =
    // -1920.
    const auto toGlobal = [&](const desktop::PixelRect& r) {
        return desktop::PixelRect{r.x - primary.x, r.y - primary.y, r.width, r.height};
    };
    const auto toRect = [](const desktop::PixelRect& r) {
        return Rect{double(r.x), double(r.y), double(r.width), double(r.height)};
    };

    // The Current variant returns what the server already knows and does not make it probe the
    // outputs again, which can be slow. Stays null without RandR 1.5, where no monitor has an
    // output to look up.
    XRRScreenResources* resources = connection_.hasMonitors()
                                        ? XRRGetScreenResourcesCurrent(display, connection_.root())
                                        : nullptr;
    const std::optional<desktop::PixelRect> area = workArea(display, connection_.root());
    const int bitsPerSample = DefaultVisual(display, connection_.screen())->bits_per_rgb;

    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const Monitor& monitor = monitors[i];
        platform::ScreenDescription screen;
        const desktop::PixelRect global = toGlobal(monitor.rootFrame);
        screen.frame = toRect(global);
        // Both rectangles are in root coordinates here; the shift to global space comes after the
        // cut. For a monitor of 1920x1080 at the root's origin and a work area starting at y = 32
        // with height 1048, the visible frame is 1920x1048 at y = 32. A monitor whose cut has no
        // width keeps its full frame.
        const desktop::PixelRect visible =
            area ? desktop::intersection(monitor.rootFrame, *area) : monitor.rootFrame;
        screen.visibleFrame = visible.width > 0 ? toRect(toGlobal(visible)) : screen.frame;
        screen.isMain = i == 0;
        screen.monitor = monitor.place;
        // X names no colour space; its bits per colour sample are its own.
        platform::ScreenFacts facts{
            .width = screen.frame.width,
            .height = screen.frame.height,
            .colour = platform::ScreenIdentity::unnamedColourSpace(bitsPerSample)};

        // A monitor without an output keeps its frames and place but gets no number, name or EDID
        // identity.
        if (monitor.output != None) {
            screen.number = static_cast<std::uint32_t>(monitor.output);
            facts.number = screen.number;
            std::string connector;
            if (resources != nullptr) {
                // The lookup can fail, for instance when the output has gone since the monitors
                // were read; the connector name then stays empty.
                if (XRROutputInfo* info = XRRGetOutputInfo(display, resources, monitor.output)) {
                    connector.assign(info->name, static_cast<std::size_t>(info->nameLen));
                    XRRFreeOutputInfo(info);
                }
            }
            const std::vector<std::uint8_t> edid = outputEdid(display, monitor.output);
            const auto parsed = desktop::Edid::parse(edid);
            // The identity GNOME's Wayland session sees as well; the EDID's
            // own UUID is what earlier versions stored.
            facts.uuid =
                parsed ? desktop::monitorUuid(desktop::monitorIdentity(*parsed)) : std::nullopt;
            facts.formerUuid = desktop::edidUuid(edid);
            // The monitor's own name wins; the connector's stands in when the EDID is absent, does
            // not parse or names none.
            screen.name = parsed && !parsed->monitorName.empty() ? parsed->monitorName : connector;
            screen.output = connector;
            screen.isBuiltIn = isBuiltInConnector(connector);
        }
        // Comes after the block above because the output's number and UUIDs are part of the facts.
        screen.identity = platform::ScreenIdentity::of(facts);
        arrangement.screens.push_back(std::move(screen));
        arrangement.globalFrames.push_back(global);
    }
    if (resources != nullptr) {
        XRRFreeScreenResources(resources);
    }
    return arrangement;
}

std::unique_ptr<platform::Subscription> X11DisplayList::subscribe(std::function<void()> onChange) {
    return subscribers_.add(std::move(onChange));
}

// One change of the setup can bring several RandR events; those that find the same screens again
// end here without a notification.
void X11DisplayList::handleConfigurationChange() {
    std::vector<platform::ScreenDescription> now = screens();
    if (now == lastAnnounced_) {
        return;
    }
    // Stored before notifying, so that a subscriber that leads back here is compared with the new
    // list and does not set off the same notification again.
    lastAnnounced_ = std::move(now);
    subscribers_.notify();
}

} // namespace quillmere::x11
