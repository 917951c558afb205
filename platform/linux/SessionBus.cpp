#include "SessionBus.h"

#include <cstdlib>
#include <filesystem>
#include <gio/gio.h>
#include <string_view>

namespace quillmere::desktop {

namespace {

// An address of no transport either library knows: connecting fails at once,
// and neither falls back to starting a bus.
constexpr const char* noBus = "disabled:";

} // namespace

bool sessionHasBus() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        address != nullptr && *address != '\0') {
        return std::string_view(address) != noBus;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime != nullptr && *runtime != '\0' &&
           std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

GDBusConnection* sharedSessionBus() {
    if (!sessionHasBus()) {
        return nullptr;
    }
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus != nullptr) {
        // GLib would end the process with SIGTERM when the bus goes; without
        // it there is only nothing more to read from it. GSettings' dconf
        // backend uses the same connection.
        g_dbus_connection_set_exit_on_close(bus, FALSE);
    }
    return bus;
}

void useOnlyTheSessionBus() {
    // An empty address is no address: the libraries look for the user's bus then.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        address != nullptr && *address == '\0') {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    if (!sessionHasBus()) {
        setenv("DBUS_SESSION_BUS_ADDRESS", noBus, 1);
    }
}

} // namespace quillmere::desktop
