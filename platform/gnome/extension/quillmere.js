// Quillmere's part inside GNOME Shell: pointer barriers for the application,
// which alone decides what to block. Only code in the shell can reach the
// compositor's barriers; everything here is kept small and refuses what could
// trap the pointer anywhere but a thin band along a screen's outer edge.

const busName = 'io.github.quillmere.Shell';
const objectPath = '/io/github/quillmere/Shell';
const interfaceName = 'io.github.quillmere.Shell1';
const protocolVersion = 1;

// How far from an outer monitor edge a line or watched area may reach, and how
// many one client may hold.
const maxDepth = 32;
const maxLines = 64;
const maxWatches = 16;
// How far one pointer move may take the pointer.
const maxMove = 2 * maxDepth;

const interfaceXml = `
<node>
  <interface name="${interfaceName}">
    <method name="GetVersion">
      <arg type="u" name="protocol" direction="out"/>
      <arg type="s" name="version" direction="out"/>
    </method>
    <method name="SetBarriers">
      <arg type="a(iiiiu)" name="lines" direction="in"/>
      <arg type="a(iiii)" name="watches" direction="in"/>
      <arg type="au" name="barriers" direction="out"/>
    </method>
    <method name="Release">
      <arg type="u" name="barrier" direction="in"/>
      <arg type="u" name="eventId" direction="in"/>
      <arg type="b" name="released" direction="out"/>
    </method>
    <method name="GetPointer">
      <arg type="d" name="x" direction="out"/>
      <arg type="d" name="y" direction="out"/>
      <arg type="u" name="modifiers" direction="out"/>
    </method>
    <method name="MovePointer">
      <arg type="d" name="x" direction="in"/>
      <arg type="d" name="y" direction="in"/>
    </method>
    <signal name="Hit">
      <arg type="u" name="barrier"/>
      <arg type="u" name="eventId"/>
      <arg type="d" name="x"/>
      <arg type="d" name="y"/>
      <arg type="d" name="dx"/>
      <arg type="d" name="dy"/>
      <arg type="u" name="modifiers"/>
    </signal>
    <signal name="Left">
      <arg type="u" name="barrier"/>
      <arg type="u" name="eventId"/>
    </signal>
    <signal name="PointerInside">
      <arg type="d" name="x"/>
      <arg type="d" name="y"/>
      <arg type="u" name="modifiers"/>
    </signal>
    <method name="GetWorkAreas">
      <arg type="a(iiii)" name="areas" direction="out"/>
    </method>
    <method name="ShowStatusItem">
      <arg type="b" name="guarding" direction="in"/>
    </method>
    <method name="HideStatusItem"/>
    <!-- Also when the work areas change. -->
    <signal name="MonitorsChanged"/>
    <signal name="StatusItemActivated">
      <arg type="i" name="x"/>
      <arg type="i" name="y"/>
      <arg type="i" name="width"/>
      <arg type="i" name="height"/>
    </signal>
  </interface>
</node>`;

class InvalidRequest extends Error {
    constructor(name, message) {
        super(message);
        this.dbusName = name;
    }
}

function invalidArgs(message) {
    return new InvalidRequest('org.freedesktop.DBus.Error.InvalidArgs', message);
}

// The parts of each monitor's sides that no other monitor continues: the only
// places where a dock's trigger zone can be. Each band is a closed rectangle.
function outerEdgeBands(monitors) {
    const bands = [];
    for (const m of monitors) {
        const right = m.x + m.width;
        const bottom = m.y + m.height;
        const sides = [
            {vertical: false, at: m.y, beyond: m.y - 1, from: m.x, to: right, depth: 1},
            {vertical: false, at: bottom, beyond: bottom, from: m.x, to: right, depth: -1},
            {vertical: true, at: m.x, beyond: m.x - 1, from: m.y, to: bottom, depth: 1},
            {vertical: true, at: right, beyond: right, from: m.y, to: bottom, depth: -1},
        ];
        for (const side of sides) {
            let runs = [[side.from, side.to]];
            for (const n of monitors) {
                if (n === m)
                    continue;
                const crossesBeyond = side.vertical
                    ? n.x <= side.beyond && side.beyond < n.x + n.width
                    : n.y <= side.beyond && side.beyond < n.y + n.height;
                if (!crossesBeyond)
                    continue;
                const [nFrom, nTo] = side.vertical ? [n.y, n.y + n.height] : [n.x, n.x + n.width];
                runs = runs.flatMap(([a, b]) =>
                    [[a, Math.min(b, nFrom)], [Math.max(a, nTo), b]].filter(([p, q]) => q > p));
            }
            const inner = side.at + side.depth * maxDepth;
            const [lo, hi] = [Math.min(side.at, inner), Math.max(side.at, inner)];
            // One pixel before the run too: the compositor stops the pointer
            // on a line, so a zone's side that meets a neighbour stands there.
            for (const [a, b] of runs.map(([p, q]) => [p - 1, q])) {
                bands.push(side.vertical
                    ? {vertical: true, x1: lo, x2: hi, y1: a, y2: b}
                    : {vertical: false, x1: a, x2: b, y1: lo, y2: hi});
            }
        }
    }
    return mergeBands(bands);
}

// Bands of neighbouring monitors along one straight edge make one band, so
// that a line may run along the whole edge.
function mergeBands(bands) {
    const across = b => b.vertical ? [b.x1, b.x2, b.y1] : [b.y1, b.y2, b.x1];
    const order = (a, b) => {
        if (a.vertical !== b.vertical)
            return a.vertical ? 1 : -1;
        const [p, q] = [across(a), across(b)];
        return p[0] - q[0] || p[1] - q[1] || p[2] - q[2];
    };
    const merged = [];
    for (const band of [...bands].sort(order)) {
        const last = merged[merged.length - 1];
        const sameEdge = last && last.vertical === band.vertical &&
            across(last)[0] === across(band)[0] && across(last)[1] === across(band)[1];
        if (sameEdge && !band.vertical && band.x1 <= last.x2)
            last.x2 = Math.max(last.x2, band.x2);
        else if (sameEdge && band.vertical && band.y1 <= last.y2)
            last.y2 = Math.max(last.y2, band.y2);
        else
            merged.push({...band});
    }
    return merged;
}

function insideBand(bands, x1, y1, x2, y2) {
    return bands.some(b =>
        b.x1 <= Math.min(x1, x2) && Math.max(x1, x2) <= b.x2 &&
        b.y1 <= Math.min(y1, y2) && Math.max(y1, y2) <= b.y2);
}

function checkLines(lines, bands) {
    if (lines.length > maxLines)
        throw new InvalidRequest('org.freedesktop.DBus.Error.LimitsExceeded',
            `at most ${maxLines} lines`);
    for (const [x1, y1, x2, y2, directions] of lines) {
        if (x1 !== x2 && y1 !== y2)
            throw invalidArgs(`line ${x1},${y1} ${x2},${y2} is neither horizontal nor vertical`);
        if (x1 === x2 && y1 === y2)
            throw invalidArgs(`line ${x1},${y1} ${x2},${y2} is a point`);
        if (directions > 15)
            throw invalidArgs(`directions ${directions} are not barrier directions`);
        if (!insideBand(bands, x1, y1, x2, y2))
            throw invalidArgs(`line ${x1},${y1} ${x2},${y2} is not along an outer monitor edge`);
    }
}

function checkWatches(watches, bands) {
    if (watches.length > maxWatches)
        throw new InvalidRequest('org.freedesktop.DBus.Error.LimitsExceeded',
            `at most ${maxWatches} watched areas`);
    for (const [x, y, width, height] of watches) {
        if (width <= 0 || height <= 0)
            throw invalidArgs(`watched area ${x},${y} ${width}x${height} is empty`);
        if (!insideBand(bands, x, y, x + width, y + height))
            throw invalidArgs(`watched area ${x},${y} ${width}x${height} is not along an outer monitor edge`);
    }
}

function contains(watch, x, y) {
    const [wx, wy, width, height] = watch;
    return wx <= x && x < wx + width && wy <= y && y < wy + height;
}

function modifierState() {
    const [, , mask] = global.get_pointer();
    return mask;
}

// What one connection on the session bus holds; gone with its name.
class Client {
    constructor(service, name) {
        this.name = name;
        this.barriers = new Map(); // id -> {barrier, event}: the latest hit, until it leaves
        this.watches = [];
        this.lastInside = null;
        this.statusItem = null;
        this._watchId = Gio.bus_watch_name_on_connection(service.connection, name,
            Gio.BusNameWatcherFlags.NONE, null, () => service.dropClient(name));
    }

    clear() {
        for (const {barrier} of this.barriers.values())
            destroyBarrier(barrier);
        this.barriers.clear();
        this.watches = [];
    }

    destroy() {
        this.clear();
        this.statusItem?.destroy();
        this.statusItem = null;
        Gio.bus_unwatch_name(this._watchId);
    }
}

function destroyBarrier(barrier) {
    if (barrier.destroy)
        barrier.destroy();
    else
        barrier.run_dispose();
}

function newBarrier(x1, y1, x2, y2, directions) {
    return new Meta.Barrier({backend: global.backend, x1, y1, x2, y2, directions});
}

// The seat that warps the pointer: newer shells reach it only through the
// stage's context, older ones only through Clutter's default backend.
function defaultSeat() {
    const backend = global.stage.context?.get_backend?.() ?? Clutter.get_default_backend();
    return backend.get_default_seat();
}

function cursorTracker() {
    return global.backend.get_cursor_tracker?.() ??
        Meta.CursorTracker.get_for_display(global.display);
}

// Dash to Dock 110 makes a dock anew (its edge moved, the monitors applied
// again) slid out on the screen while its state says hidden: it never slides
// away, and the first hover over it shows it. Such a dock on a monitor that a
// client guards is told the state it is in and asked to hide, as its own
// autohide would. Only its public state and hide are used; how far it is slid
// out is read, and a dock without these is left as it is.
const dockHidden = 0;
const dockShown = 2;

class DockSettler {
    constructor(guarded) {
        this._guarded = guarded;
        this._told = false;
        this._group = Main.layoutManager.uiGroup;
        const added = (_group, actor) => this._settle(actor);
        try {
            this._addedId = this._group.connect('child-added', added);
        } catch (e) {
            this._addedId = this._group.connect('actor-added', added);
        }
    }

    // Every dock on a guarded monitor, after a client's zones changed.
    settleAll() {
        for (const actor of this._group.get_children())
            this._settle(actor);
    }

    _settle(dock) {
        if (dock.get_name() !== 'dashtodockContainer' || !this._guarded(dock.monitorIndex))
            return;
        const slid = dock._slider?.slideX;
        if (typeof dock.dockState !== 'number' || typeof slid !== 'number' ||
            typeof dock.hideDock !== 'function') {
            if (!this._told)
                log('Quillmere: this Dash to Dock\'s docks have no state to settle; they are left as they are');
            this._told = true;
            return;
        }
        if (dock.dockState === dockHidden && slid > 0) {
            dock.dockState = dockShown;
            dock.hideDock();
        }
    }

    destroy() {
        this._group.disconnect(this._addedId);
    }
}

// The button itself: a padlock, closed while the program guards.
class StatusItem {
    constructor(onActivate) {
        this._button = new PanelMenu.Button(0.0, 'Quillmere', true);
        this._icon = new St.Icon({style_class: 'system-status-icon'});
        this._button.add_child(this._icon);
        this._button.connect('event', (_actor, event) => {
            const type = event.type();
            if (type !== Clutter.EventType.BUTTON_PRESS && type !== Clutter.EventType.TOUCH_BEGIN)
                return Clutter.EVENT_PROPAGATE;
            onActivate();
            return Clutter.EVENT_STOP;
        });
        Main.panel.addToStatusArea('quillmere', this._button);
    }

    // Quillmere's own padlocks where the package installed them, else the theme's.
    setGuarding(guarding) {
        this._icon.gicon = Gio.ThemedIcon.new_from_names(guarding
            ? ['quillmere-locked-symbolic', 'changes-prevent-symbolic']
            : ['quillmere-unlocked-symbolic', 'changes-allow-symbolic']);
    }

    geometry() {
        const [x, y] = this._button.get_transformed_position();
        const [width, height] = this._button.get_transformed_size();
        return [x, y, width, height].map(Math.round);
    }

    destroy() {
        this._button.destroy();
    }
}

var QuillmereService = class QuillmereService {
    constructor(version) {
        this._version = version;
        this._clients = new Map();
        this._nextBarrierId = 1;
        this.connection = Gio.DBus.session;
        this._exported = Gio.DBusExportedObject.wrapJSObject(interfaceXml, this);
        this._exported.export(this.connection, objectPath);
        this._nameId = Gio.bus_own_name_on_connection(this.connection, busName,
            Gio.BusNameOwnerFlags.NONE, null, null);
        this._monitorsId = Main.layoutManager.connect('monitors-changed',
            () => this._monitorsChanged());
        this._workAreasId = global.display.connect('workareas-changed', () =>
            this.connection.emit_signal(null, objectPath, interfaceName, 'MonitorsChanged', null));
        this._cursorTracker = cursorTracker();
        this._docks = new DockSettler(index => this._guardsMonitor(index));
        this._cursorId = 0;
    }

    destroy() {
        this._docks.destroy();
        Main.layoutManager.disconnect(this._monitorsId);
        global.display.disconnect(this._workAreasId);
        this._followPointer(false);
        for (const client of this._clients.values())
            client.destroy();
        this._clients.clear();
        Gio.bus_unown_name(this._nameId);
        this._exported.unexport();
    }

    dropClient(name) {
        const client = this._clients.get(name);
        if (!client)
            return;
        this._clients.delete(name);
        client.destroy();
        this._updatePointerFollowing();
    }

    GetVersion() {
        return [protocolVersion, this._version];
    }

    SetBarriersAsync(parameters, invocation) {
        this._answer(invocation, () => {
            const [lines, watches] = parameters;
            const bands = outerEdgeBands(Main.layoutManager.monitors);
            checkLines(lines, bands);
            checkWatches(watches, bands);
            const sender = invocation.get_sender();
            let client = this._clients.get(sender);
            if (lines.length === 0 && watches.length === 0 && !client?.statusItem) {
                this.dropClient(sender);
                return new GLib.Variant('(au)', [[]]);
            }
            client = this._client(sender);
            client.clear();
            client.watches = watches;
            const ids = lines.map(([x1, y1, x2, y2, directions]) => {
                const id = this._nextBarrierId++;
                const barrier = newBarrier(x1, y1, x2, y2, directions);
                const entry = {barrier, event: null};
                barrier.connect('hit', (_barrier, event) => {
                    entry.event = event;
                    this._emitTo(sender, 'Hit', new GLib.Variant('(uuddddu)', [
                        id, event.event_id, event.x, event.y, event.dx, event.dy, modifierState(),
                    ]));
                });
                barrier.connect('left', (_barrier, event) => {
                    entry.event = null;
                    this._emitTo(sender, 'Left', new GLib.Variant('(uu)', [id, event.event_id]));
                });
                client.barriers.set(id, entry);
                return id;
            });
            this._updatePointerFollowing();
            this._docks.settleAll();
            return new GLib.Variant('(au)', [ids]);
        });
    }

    // Whether some client watches a zone on the monitor.
    _guardsMonitor(index) {
        const m = Main.layoutManager.monitors[index];
        return m !== undefined && [...this._clients.values()].some(c =>
            c.watches.some(([x, y, width, height]) =>
                contains([m.x, m.y, m.width, m.height], x + width / 2, y + height / 2)));
    }

    _client(name) {
        let client = this._clients.get(name);
        if (!client) {
            client = new Client(this, name);
            this._clients.set(name, client);
        }
        return client;
    }

    // A button in the top bar for a program whose tray icon has no host to
    // show it: one program at a time, gone with it.
    ShowStatusItemAsync(parameters, invocation) {
        this._answer(invocation, () => {
            const [guarding] = parameters;
            const sender = invocation.get_sender();
            const holder = [...this._clients.values()].find(c => c.statusItem);
            if (holder && holder.name !== sender)
                throw new InvalidRequest('org.freedesktop.DBus.Error.AccessDenied',
                    'another program shows its status item');
            const client = this._client(sender);
            if (!client.statusItem)
                client.statusItem = new StatusItem(() => this._emitTo(sender, 'StatusItemActivated',
                    new GLib.Variant('(iiii)', client.statusItem.geometry())));
            client.statusItem.setGuarding(guarding);
            return null;
        });
    }

    HideStatusItemAsync(_parameters, invocation) {
        this._answer(invocation, () => {
            const client = this._clients.get(invocation.get_sender());
            client?.statusItem?.destroy();
            if (client)
                client.statusItem = null;
            return null;
        });
    }

    ReleaseAsync(parameters, invocation) {
        this._answer(invocation, () => {
            const [id, eventId] = parameters;
            const client = this._clients.get(invocation.get_sender());
            const entry = client?.barriers.get(id);
            if (!entry)
                throw invalidArgs(`no barrier ${id} of this connection`);
            const released = entry.event !== null && entry.event.event_id === eventId;
            if (released)
                entry.barrier.release(entry.event);
            return new GLib.Variant('(b)', [released]);
        });
    }

    // Each monitor's area without the top bar and what else reserves space.
    GetWorkAreas() {
        return Main.layoutManager.monitors.map((_monitor, i) => {
            const area = Main.layoutManager.getWorkAreaForMonitor(i);
            return [area.x, area.y, area.width, area.height];
        });
    }

    GetPointer() {
        const [x, y, mask] = global.get_pointer();
        return [x, y, mask];
    }

    // Only out of an area the caller watches, and only a short way: enough to
    // move the pointer off an edge it jumped onto, never across the screen.
    MovePointerAsync(parameters, invocation) {
        this._answer(invocation, () => {
            const [x, y] = parameters;
            const client = this._clients.get(invocation.get_sender());
            const [px, py] = global.get_pointer();
            if (!client || !client.watches.some(w => contains(w, px, py)))
                throw new InvalidRequest('org.freedesktop.DBus.Error.AccessDenied',
                    'the pointer is not in an area this connection watches');
            if (!Number.isFinite(x) || !Number.isFinite(y) ||
                Math.hypot(x - px, y - py) > maxMove)
                throw invalidArgs(`${x},${y} is too far from the pointer`);
            defaultSeat().warp_pointer(Math.round(x), Math.round(y));
            return null;
        });
    }

    _answer(invocation, handler) {
        try {
            const result = handler();
            invocation.return_value(result);
        } catch (e) {
            if (e instanceof InvalidRequest)
                invocation.return_dbus_error(e.dbusName, e.message);
            else
                invocation.return_dbus_error('org.freedesktop.DBus.Error.Failed', String(e));
        }
    }

    _emitTo(destination, signal, parameters) {
        try {
            this.connection.emit_signal(destination, objectPath, interfaceName, signal, parameters);
        } catch (e) {
            // The client has just gone; its name watch cleans up.
        }
    }

    // Lines that no longer lie on an outer edge go; the clients hear of the
    // change and lay theirs out again.
    _monitorsChanged() {
        const bands = outerEdgeBands(Main.layoutManager.monitors);
        for (const client of this._clients.values()) {
            for (const [id, entry] of client.barriers) {
                const {x1, y1, x2, y2} = entry.barrier;
                if (!insideBand(bands, x1, y1, x2, y2)) {
                    destroyBarrier(entry.barrier);
                    client.barriers.delete(id);
                }
            }
            client.watches = client.watches.filter(([x, y, w, h]) =>
                insideBand(bands, x, y, x + w, y + h));
        }
        this._updatePointerFollowing();
        this.connection.emit_signal(null, objectPath, interfaceName, 'MonitorsChanged', null);
    }

    // The pointer is followed only while someone watches an area.
    _updatePointerFollowing() {
        const watching = [...this._clients.values()].some(c => c.watches.length > 0);
        this._followPointer(watching);
    }

    _followPointer(on) {
        if (on && this._cursorId === 0) {
            this._cursorTracker.track_position?.();
            this._cursorId = this._cursorTracker.connect('position-invalidated',
                () => this._pointerMoved());
        } else if (!on && this._cursorId !== 0) {
            this._cursorTracker.disconnect(this._cursorId);
            this._cursorTracker.untrack_position?.();
            this._cursorId = 0;
        }
    }

    _pointerMoved() {
        const [x, y, mask] = global.get_pointer();
        for (const client of this._clients.values()) {
            const inside = client.watches.some(w => contains(w, x, y));
            const key = inside ? `${x},${y},${mask}` : null;
            if (key === client.lastInside)
                continue;
            client.lastInside = key;
            if (inside) {
                this._emitTo(client.name, 'PointerInside',
                    new GLib.Variant('(ddu)', [x, y, mask]));
            }
        }
    }
};
