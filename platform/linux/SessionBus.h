#pragma once

typedef struct _GDBusConnection GDBusConnection;

namespace quillmere::desktop {

// Whether the session has a bus: the one DBUS_SESSION_BUS_ADDRESS names, else
// the user's bus at $XDG_RUNTIME_DIR/bus.
bool sessionHasBus();

// GLib's shared connection to the session bus, never by starting one; a
// reference for the caller, or null. Its closing never ends the process.
GDBusConnection* sharedSessionBus();

// Where the session has no bus, says so to libdbus and GLib (in this process's
// environment, which the programs it starts inherit), so that neither
// starts one of this process's own through dbus-launch: that bus ends with the
// X server, and GLib raises SIGTERM when its shared connection to a bus
// closes. Call it before anything reaches D-Bus.
void useOnlyTheSessionBus();

} // namespace quillmere::desktop
