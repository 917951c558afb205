#pragma once

#include "DashToPanel.h"
#include "platform/Subscription.h"

#include <functional>
#include <memory>
#include <vector>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GVariant GVariant;

namespace quillmere::desktop {

// The monitors as GNOME Shell numbers them, from the reply of Mutter's
// org.gnome.Mutter.DisplayConfig.GetCurrentState: its logical monitors in
// order, each named by its first monitor. Nothing from a reply of another type.
std::vector<ShellMonitorName> shellMonitorsIn(GVariant* state);

// Those monitors as Mutter has them now, on either window system; on Xorg the
// shell numbers them in an order of its own, not RandR's. Read when first
// asked and again whenever Mutter announces a change or its name changes
// owner, on the GLib main context of the thread that made it; so reading never
// waits for the bus. Empty while Mutter does not answer.
class MutterMonitors {
public:
    MutterMonitors();
    ~MutterMonitors();
    MutterMonitors(const MutterMonitors&) = delete;
    MutterMonitors& operator=(const MutterMonitors&) = delete;

    std::vector<ShellMonitorName> monitors() const;
    // Calls onChange after each reading that differs from the one before.
    std::unique_ptr<platform::Subscription> subscribe(std::function<void()> onChange);

private:
    void start() const;
    void read() const;

    mutable bool isStarted_ = false;
    mutable GDBusConnection* bus_ = nullptr;
    mutable unsigned changedId_ = 0;
    mutable unsigned ownerId_ = 0;
    mutable std::vector<ShellMonitorName> monitors_;
    platform::Subscribers subscribers_;
};

} // namespace quillmere::desktop
