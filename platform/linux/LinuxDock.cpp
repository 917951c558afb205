#include "LinuxDock.h"

#include "GSettingsKey.h"
#include "PlankDockPreferences.h"
#include "SessionBus.h"
#include "XfconfPanels.h"
#include "platform/Subscription.h"

#include <algorithm>
#include <cstdlib>
#include <gio/gio.h>
#include <string_view>

namespace quillmere::desktop {

namespace {

constexpr const char* shellSchema = "org.gnome.shell";
constexpr const char* dashToDockSchema = "org.gnome.shell.extensions.dash-to-dock";
constexpr const char* plankBusName = "net.launchpad.plank";
constexpr const char* panelBusName = "org.xfce.Panel";
constexpr const char* xfconfBusName = "org.xfce.Xfconf";
constexpr const char* panelChannel = "xfce4-panel";
// Calls block the calling thread, so this bounds each of them. start makes two on a working bus,
// and a third when the Xfce panel is running.
constexpr int busTimeoutMs = 1000;

struct VariantRelease {
    void operator()(GVariant* v) const { g_variant_unref(v); }
};
using Variant = std::unique_ptr<GVariant, VariantRelease>;

} // namespace

struct LinuxDock::Impl {
    // Nothing is opened until the first read or subscription: a process that
    // never asks (or forks first) starts no GLib machinery here.
    void start() {
        if (isStarted) {
            return;
        }
        isStarted = true;
        if (const char* mode = std::getenv("GNOME_SHELL_SESSION_MODE")) {
            sessionMode = mode;
        }
        // Before GSettings, whose dconf backend would otherwise open the shared
        // connection first and leave it ending the process when it closes.
        bus = sharedSessionBus();
        const auto changed = [this] { refresh(); };
        enabledExtensions = GSettingsKey::open(shellSchema, {}, "enabled-extensions", changed);
        disabledExtensions = GSettingsKey::open(shellSchema, {}, "disabled-extensions", changed);
        userExtensionsDisabled =
            GSettingsKey::open(shellSchema, {}, "disable-user-extensions", changed);
        dashPosition = GSettingsKey::open(dashToDockSchema, {}, "dock-position", changed);
        dashFixed = GSettingsKey::open(dashToDockSchema, {}, "dock-fixed", changed);
        plank = std::make_unique<PlankDockPreferences>(changed);
        if (bus != nullptr) {
            for (const char* name : {plankBusName, panelBusName}) {
                watch("org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                      "/org/freedesktop/DBus", name, &Impl::ownerChanged);
            }
            for (const char* member : {"PropertyChanged", "PropertyRemoved"}) {
                watch(xfconfBusName, xfconfBusName, member, "/org/xfce/Xfconf", panelChannel,
                      &Impl::panelChanged);
            }
            // Asked once; the owner changes say the rest.
            isPlankRunning = hasOwner(plankBusName);
            isPanelRunning = hasOwner(panelBusName);
        }
        readPanels();
        find();
        for (const auto& source : sources) {
            follow(*source);
        }
    }

    void follow(PlacementSource& source) {
        sourceWatches.push_back(source.subscribe([this] { refresh(); }));
    }

    ~Impl() {
        // Runs before the members are destroyed, so the Watch objects the signals point to still
        // exist while unsubscribing.
        if (bus != nullptr) {
            for (const guint id : signalIds) {
                g_dbus_connection_signal_unsubscribe(bus, id);
            }
            g_object_unref(bus);
        }
    }

    using SignalHandler = void (Impl::*)(GVariant*);

    // Needs a bus. The subscription id is kept for the destructor.
    void watch(const char* sender, const char* interface, const char* member, const char* path,
               const char* arg0, SignalHandler handler) {
        // GLib keeps the raw address of the Watch, so each has its own allocation and stays put
        // when the vector grows.
        handlers.push_back(std::make_unique<Watch>(Watch{this, handler}));
        signalIds.push_back(g_dbus_connection_signal_subscribe(
            bus, sender, interface, member, path, arg0, G_DBUS_SIGNAL_FLAGS_NONE,
            +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                GVariant* parameters, gpointer data) {
                const Watch& watch = *static_cast<const Watch*>(data);
                (watch.impl->*watch.handler)(parameters);
            },
            handlers.back().get(), nullptr));
    }

    void ownerChanged(GVariant* parameters) {
        // g_variant_get needs a format that matches the value, so anything else is turned away
        // first.
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sss)"))) {
            return;
        }
        const gchar* name = nullptr;
        const gchar* newOwner = nullptr;
        // The & borrows the strings from parameters without copying; the old owner in the middle
        // is skipped.
        g_variant_get(parameters, "(&s&s&s)", &name, nullptr, &newOwner);
        // An empty new owner means the name has left the bus.
        const bool owned = newOwner != nullptr && *newOwner != '\0';
        if (std::string_view(name) == plankBusName) {
            isPlankRunning = owned;
        } else if (std::string_view(name) == panelBusName) {
            isPanelRunning = owned;
            // Reads the properties when the panel appears and empties the cached list when it
            // goes. Plank needs no such step, as plankDock tests its flag on each search.
            readPanels();
        }
        refresh();
    }

    void panelChanged(GVariant*) {
        readPanels();
        refresh();
    }

    // Looks again at what is found and tells the subscribers.
    void refresh() {
        // The results are updated first, so a subscriber that reads them in its callback sees the
        // new state. Subscribers are told even if the docks came out the same.
        find();
        subscribers.notify();
    }

    // Rebuilds the list from nothing, in the order GNOME dock, Plank, Xfce panels, and passes it
    // to chooseDock in that order.
    void find() {
        found.clear();
        if (auto dock = gnomeDock()) {
            found.push_back(std::move(*dock));
        }
        if (auto dock = plankDock()) {
            found.push_back(std::move(*dock));
        }
        found.insert(found.end(), autohidingPanels.begin(), autohidingPanels.end());
        chosen = chooseDock(found);
    }

    // Returns null on an error, a timeout or a reply of another type, so callers must test the
    // result. A floating parameters value is consumed by the call. A service that is not running
    // is not started just to be asked.
    Variant call(const char* name, const char* path, const char* interface, const char* method,
                 GVariant* parameters, const char* replyType) const {
        return Variant(g_dbus_connection_call_sync(
            bus, name, path, interface, method, parameters, G_VARIANT_TYPE(replyType),
            G_DBUS_CALL_FLAGS_NO_AUTO_START, busTimeoutMs, nullptr, nullptr));
    }

    bool hasOwner(const char* busName) const {
        const Variant reply =
            call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                 "NameHasOwner", g_variant_new("(s)", busName), "(b)");
        // Without a reply the name counts as not owned.
        gboolean owned = FALSE;
        if (reply) {
            g_variant_get(reply.get(), "(b)", &owned);
        }
        return owned != FALSE;
    }

    // Needs the list of enabled extensions and a readable dock position. The other keys are
    // optional: if missing, no extension counts as disabled, user extensions count as on, and the
    // dock counts as hiding.
    std::optional<FoundDock> gnomeDock() const {
        if (!enabledExtensions || !dashPosition) {
            return std::nullopt;
        }
        const std::vector<std::string> none;
        const auto enabled = enabledExtensions->strings().value_or(none);
        const auto disabled =
            disabledExtensions ? disabledExtensions->strings().value_or(none) : none;
        const bool userOff =
            userExtensionsDisabled && userExtensionsDisabled->boolean().value_or(false);
        const auto kind = enabledGnomeDock(enabled, disabled, userOff, sessionMode);
        const auto position = dashPosition->string();
        if (!kind || !position) {
            return std::nullopt;
        }
        const bool fixed = dashFixed && dashFixed->boolean().value_or(false);
        return FoundDock{*kind, dashToDockPosition(*position), !fixed};
    }

    std::optional<FoundDock> plankDock() const {
        if (!isPlankRunning) {
            return std::nullopt;
        }
        const auto position = plank->position();
        if (!position) {
            return std::nullopt;
        }
        // If Plank does not say whether it hides, it is taken to hide.
        return FoundDock{DockKind::plank, *position, plank->hides().value_or(true)};
    }

    // Cached because reading the panels blocks on the bus, while find also runs on every settings
    // change.
    void readPanels() { autohidingPanels = xfcePanels(); }

    // The autohiding panels with an edge, in the panel's own order.
    std::vector<FoundDock> xfcePanels() const {
        std::vector<FoundDock> panels;
        if (!isPanelRunning) {
            return panels;
        }
        const Variant reply =
            call(xfconfBusName, "/org/xfce/Xfconf", xfconfBusName, "GetAllProperties",
                 g_variant_new("(ss)", panelChannel, "/panels"), "(a{sv})");
        if (!reply) {
            return panels;
        }
        const Variant all(g_variant_get_child_value(reply.get(), 0));
        return xfcePanelsIn(all.get());
    }

    std::vector<platform::DockPlacement> placements() const {
        std::vector<platform::DockPlacement> read;
        for (const FoundDock& dock : found) {
            platform::DockPlacement everywhere;
            everywhere.edge = dockPositionNamed(dock.position);
            everywhere.hides = dock.hides;
            everywhere.source = dockKindName(dock.kind);
            read.push_back(std::move(everywhere));
        }
        return placementsOf(sources, std::move(read));
    }

    bool isStarted = false;
    std::string sessionMode;
    std::unique_ptr<GSettingsKey> enabledExtensions;
    std::unique_ptr<GSettingsKey> disabledExtensions;
    std::unique_ptr<GSettingsKey> userExtensionsDisabled;
    std::unique_ptr<GSettingsKey> dashPosition;
    std::unique_ptr<GSettingsKey> dashFixed;
    std::unique_ptr<PlankDockPreferences> plank;
    GDBusConnection* bus = nullptr;
    struct Watch {
        Impl* impl;
        SignalHandler handler;
    };
    std::vector<std::unique_ptr<Watch>> handlers;
    std::vector<guint> signalIds;
    bool isPlankRunning = false;
    bool isPanelRunning = false;
    std::vector<FoundDock> autohidingPanels;
    std::vector<FoundDock> found;
    std::optional<FoundDock> chosen;
    std::vector<std::unique_ptr<PlacementSource>> sources;
    std::vector<std::unique_ptr<platform::Subscription>> sourceWatches;
    platform::Subscribers subscribers;
};

LinuxDock::LinuxDock() : impl_(std::make_unique<Impl>()) {}

LinuxDock::~LinuxDock() = default;

// The first call may block while start asks the bus; later ones return a copy of the cached list.
std::vector<FoundDock> LinuxDock::foundDocks() const {
    impl_->start();
    return impl_->found;
}

std::optional<FoundDock> LinuxDock::chosenDock() const {
    impl_->start();
    return impl_->chosen;
}

void LinuxDock::addSource(std::unique_ptr<PlacementSource> source) {
    impl_->sources.push_back(std::move(source));
    if (impl_->isStarted) {
        impl_->follow(*impl_->sources.back());
        impl_->subscribers.notify();
    }
}

std::optional<platform::DockState> LinuxDock::current() const {
    impl_->start();
    std::vector<platform::DockPlacement> placements = impl_->placements();
    if (placements.empty()) {
        return std::nullopt;
    }
    // The one the texts name: the first that hides, else the first; with the
    // docks first, in chooseDock's order.
    const auto hiding = std::ranges::find_if(placements, &platform::DockPlacement::hides);
    const platform::DockPlacement named = hiding != placements.end() ? *hiding : placements.front();
    return platform::DockState{named.source, named.edge, named.hides, std::move(placements)};
}

std::unique_ptr<platform::Subscription> LinuxDock::subscribe(std::function<void()> onChange) {
    // Starting first means the initial search does not call onChange; the subscriber hears of
    // changes from here on.
    impl_->start();
    return impl_->subscribers.add(std::move(onChange));
}

} // namespace quillmere::desktop
