/*
 * Keeps a copy of the monitor layout that Mutter reports over the session bus and tells
 * subscribers when it changes. The first call of monitors() or subscribe() runs start(), which
 * hooks up two signals and then reads once. After that either signal leads to read(), which
 * replaces the stored list and notifies only when it differs. Later calls of monitors() return the
 * stored list.
 */
#include "MutterMonitors.h"

#include "SessionBus.h"

#include <algorithm>
#include <gio/gio.h>

namespace quillmere::desktop {
namespace {

constexpr const char* busName = "org.gnome.Mutter.DisplayConfig";
constexpr const char* objectPath = "/org/gnome/Mutter/DisplayConfig";
// Child 2 of this tuple is the array of logical monitors, in whose entries child 4 is the primary
// flag and child 5 the monitors' names. The indices in shellMonitorsIn() rest on this string, so
// the two must change together.
constexpr const char* stateType = "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})";
constexpr int busTimeoutMs = 1000;
// More than any desk has; a reply past it is read no further.
constexpr gsize monitorLimit = 64;

} // namespace

std::vector<ShellMonitorName> shellMonitorsIn(GVariant* state) {
    std::vector<ShellMonitorName> monitors;
    // A failed call arrives here as null. The type check is what makes the reads by index below
    // valid.
    if (state == nullptr || !g_variant_is_of_type(state, G_VARIANT_TYPE(stateType))) {
        return monitors;
    }
    GVariant* logical = g_variant_get_child_value(state, 2);
    const gsize count = std::min(g_variant_n_children(logical), monitorLimit);
    for (gsize i = 0; i < count; ++i) {
        GVariant* monitor = g_variant_get_child_value(logical, i);
        gboolean primary = FALSE;
        g_variant_get_child(monitor, 4, "b", &primary);
        GVariant* specs = g_variant_get_child_value(monitor, 5);
        // A logical monitor that lists no monitor adds no entry, so those after it move up by one.
        if (g_variant_n_children(specs) > 0) {
            const gchar* connector = nullptr;
            const gchar* vendor = nullptr;
            const gchar* serial = nullptr;
            // The & formats borrow the text from the variant, so it is used before specs is
            // released. The null skips the third string, the product.
            g_variant_get_child(specs, 0, "(&s&s&s&s)", &connector, &vendor, nullptr, &serial);
            monitors.push_back({connector, vendor, serial, primary != FALSE});
        }
        g_variant_unref(specs);
        g_variant_unref(monitor);
    }
    g_variant_unref(logical);
    return monitors;
}

MutterMonitors::MutterMonitors() = default;

// Both signal handlers hold a bare pointer to this object, so they are removed before it goes.
MutterMonitors::~MutterMonitors() {
    if (bus_ != nullptr) {
        g_dbus_connection_signal_unsubscribe(bus_, changedId_);
        g_dbus_connection_signal_unsubscribe(bus_, ownerId_);
        g_object_unref(bus_);
    }
}

void MutterMonitors::start() const {
    if (isStarted_) {
        return;
    }
    // Set before the bus is asked for: without a bus the list stays empty and no later call tries
    // again.
    isStarted_ = true;
    bus_ = sharedSessionBus();
    if (bus_ == nullptr) {
        return;
    }
    const auto changed = +[](GDBusConnection*, const gchar*, const gchar*, const gchar*,
                             const gchar*, GVariant*, gpointer self) {
        static_cast<const MutterMonitors*>(self)->read();
    };
    auto* self = const_cast<MutterMonitors*>(this);
    changedId_ = g_dbus_connection_signal_subscribe(bus_, busName, busName, "MonitorsChanged",
                                                    objectPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                    changed, self, nullptr);
    // The name given as first argument limits this to changes of Mutter's own name, so a shell
    // that starts later or restarts is read anew.
    ownerId_ = g_dbus_connection_signal_subscribe(
        bus_, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
        "/org/freedesktop/DBus", busName, G_DBUS_SIGNAL_FLAGS_NONE, changed, self, nullptr);
    // Reading after subscribing means that a change between the two steps is still announced.
    read();
}

// An error, a timeout or a reply of another type gives null and so an empty list, which counts as
// a change if monitors were known before.
void MutterMonitors::read() const {
    GVariant* state = g_dbus_connection_call_sync(
        bus_, busName, objectPath, busName, "GetCurrentState", nullptr, G_VARIANT_TYPE(stateType),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, busTimeoutMs, nullptr, nullptr);
    std::vector<ShellMonitorName> monitors = shellMonitorsIn(state);
    if (state != nullptr) {
        g_variant_unref(state);
    }
    const bool differs = monitors != monitors_;
    // Stored before notifying, so that a subscriber that calls monitors() sees the new list.
    monitors_ = std::move(monitors);
    if (differs) {
        subscribers_.notify();
    }
}

std::vector<ShellMonitorName> MutterMonitors::monitors() const {
    start();
    return monitors_;
}

std::unique_ptr<platform::Subscription> MutterMonitors::subscribe(std::function<void()> onChange) {
    // The first reading happens before onChange is added, so it does not call onChange.
    start();
    return subscribers_.add(std::move(onChange));
}

} // namespace quillmere::desktop
