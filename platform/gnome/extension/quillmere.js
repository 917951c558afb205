// Quillmere's part inside GNOME Shell: pointer barriers for the application,
// which alone decides what to block. Only code in the shell can reach the
// compositor's barriers; everything here is kept small and refuses what could
// trap the pointer anywhere but a thin band along a screen's outer edge.

// A burst of layouts is made at most this share of the time: the latest one
// wins, and making lines is the costly part.
const applyShare = 0.2;

// How often, while a push rests on a line, the modifiers are looked at: the
// unlock key pressed then must reach the holder without the pointer moving.
// From GNOME 51 on the keymap tells of every change of the modifiers, not
// only of the lock keys', and no poll is needed.
const modifierPollMs = 30;
const keymapTellsModifiers = parseInt(Config.PACKAGE_VERSION) >= 51;

// How long a moving pointer goes unwatched at most: a jump into a watched
// area is reported this much later at worst.
const followIntervalMs = 8;

// A request's flat array of 32-bit integers, read straight from its bytes.
function integersOf(array) {
    if (array.n_children() === 0)
        return new Int32Array(0);
    const bytes = array.get_data_as_bytes().toArray();
    return new Int32Array(bytes.buffer, bytes.byteOffset, bytes.byteLength / 4);
}

// The answer to SetBarriers, made from the ids' own bytes: packing an array
// element by element costs GJS far more than the rest of the call.
const idsType = new GLib.VariantType('(au)');
function idsReply(ids) {
    return GLib.Variant.new_from_bytes(idsType, new GLib.Bytes(new Uint8Array(ids.buffer)), true);
}

const releasedReply = new GLib.Variant('(b)', [true]);
const notReleasedReply = new GLib.Variant('(b)', [false]);

function modifierState() {
    const [, , mask] = global.get_pointer();
    return mask;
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
        } catch {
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

    // Not on the lock screen, where nothing of the program's could answer it.
    setVisible(visible) {
        this._button.visible = visible;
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

// A connection that holds something of the extension's until it lets go or
// its name leaves the bus. The name is watched before anything is made for
// it, and a name already gone is reported as gone, so nothing outlives it;
// others are refused against the name kept here, without asking the bus.
class Holder {
    constructor(connection, name, onGone) {
        this.name = name;
        this.present = false;
        this._onGone = onGone;
        this._whenPresent = [];
        this._watchId = Gio.bus_watch_name_on_connection(connection, name,
            Gio.BusNameWatcherFlags.NONE,
            () => {
                this.present = true;
                for (const callback of this._whenPresent.splice(0))
                    callback();
            },
            () => this._onGone());
    }

    // Runs the callback once the name is known to be on the bus.
    whenPresent(callback) {
        if (this.present)
            callback();
        else
            this._whenPresent.push(callback);
    }

    destroy() {
        this._whenPresent = [];
        Gio.bus_unwatch_name(this._watchId);
    }
}

// Looks at the pointer when it starts to move, and then every
// followIntervalMs while it goes on: a pointer may move a thousand times a
// second, and hearing each motion was most of what watching areas cost the
// shell.
class PointerFollower {
    constructor(onLook) {
        this._tracker = cursorTracker();
        this._onLook = onLook;
        this._on = false;
        this._motionId = 0;
        this._lookId = 0;
    }

    setOn(on) {
        if (on === this._on)
            return;
        this._on = on;
        if (on) {
            this._tracker.track_position?.();
            this._listen();
            return;
        }
        if (this._motionId !== 0)
            this._tracker.disconnect(this._motionId);
        if (this._lookId !== 0)
            GLib.source_remove(this._lookId);
        this._motionId = 0;
        this._lookId = 0;
        this._tracker.untrack_position?.();
    }

    _listen() {
        this._motionId = this._tracker.connect('position-invalidated', () => {
            this._tracker.disconnect(this._motionId);
            this._motionId = 0;
            this._onLook();
            if (!this._on)
                return;
            this._lookId = GLib.timeout_add(GLib.PRIORITY_DEFAULT, followIntervalMs, () => {
                this._lookId = 0;
                this._onLook();
                if (this._on)
                    this._listen();
                return GLib.SOURCE_REMOVE;
            });
        });
    }
}

// One line of the holder's and the push against it, reported once: the next
// Hit comes after the push ends or when the modifiers change during it.
// A push stops on the line at every motion; hearing each stop cost the shell
// about as much as the line itself, so the line is deaf to the stops between
// the first and whatever needs the next: a change of the modifiers, or a
// release.
class HeldLine {
    constructor(id, barrier, service) {
        this.id = id;
        this.barrier = barrier;
        this.event = null; // the latest stop heard of the current push
        this._firstEventId = 0;
        this._firstEvent = null; // where and how far its first stop held the pointer
        this._releasing = false;
        this._hearing = true;
        this.reportedModifiers = null;
        this._hitId = barrier.connect('hit', (_barrier, event) => {
            if (this.event === null) {
                this.event = event;
                this._firstEventId = event.event_id;
                this._firstEvent = {x: event.x, y: event.y, dx: event.dx, dy: event.dy};
                service.reportHit(this, event, service.readModifiers());
            } else {
                this.event = event;
                if (this._releasing)
                    this.barrier.release(event);
                if (service.modifiers !== this.reportedModifiers)
                    service.reportHit(this, event, service.modifiers);
            }
            if (!this._releasing)
                this._setHearing(false);
        });
        barrier.connect('left', (_barrier, event) => {
            this.event = null;
            this._firstEvent = null;
            this._releasing = false;
            this.reportedModifiers = null;
            this._setHearing(true);
            service.reportLeft(this, event);
        });
    }

    pushing() {
        return this.event !== null;
    }

    _setHearing(on) {
        if (on === this._hearing)
            return;
        this._hearing = on;
        if (on)
            GObject.signal_handler_unblock(this.barrier, this._hitId);
        else
            GObject.signal_handler_block(this.barrier, this._hitId);
    }

    // The next stop of the push is news: the modifiers have changed.
    modifiersChanged() {
        if (this.pushing())
            this._setHearing(true);
    }

    // Lets the current push through, given the id of one of its stops. The
    // shell lets a push through only at its latest stop: the last one heard
    // if the pointer has rested since, else the next, so every stop is heard
    // until the push ends.
    release(eventId) {
        if (!this.event || eventId < this._firstEventId || eventId > this.event.event_id)
            return false;
        this.barrier.release(this.event);
        this._releasing = true;
        this._setHearing(true);
        return true;
    }

    // Where the push's first stop would have taken the pointer had the line
    // not stood, while the pointer still rests there: across the line by the
    // stopped motion, at most maxDepth, on the stop's monitor. Null otherwise.
    carriedOn(monitors) {
        const first = this._firstEvent;
        this._firstEvent = null;
        const [px, py] = global.get_pointer();
        if (!first || Math.round(first.x) !== px || Math.round(first.y) !== py)
            return null;
        const monitor = monitors.find(m => m.x <= px && px < m.x + m.width && m.y <= py && py < m.y + m.height);
        if (!monitor)
            return null;
        const across = d => Math.max(-maxDepth, Math.min(maxDepth, Math.round(d)));
        const clamp = (v, lo, size) => Math.max(lo, Math.min(lo + size - 1, v));
        const {x1, x2} = this.barrier;
        return x1 === x2
            ? [clamp(px + across(first.dx), monitor.x, monitor.width), py]
            : [px, clamp(py + across(first.dy), monitor.y, monitor.height)];
    }

    destroy() {
        destroyBarrier(this.barrier);
    }
}

var QuillmereService = class QuillmereService {
    constructor(version) {
        this._versionReply = new GLib.Variant('(us)', [protocolVersion, version]);
        this._nextBarrierId = 1;
        this.connection = Gio.DBus.session;
        // The holder of the lines and watched areas, and what it holds.
        this._barrierHolder = null;
        this._lines = new Map(); // id -> HeldLine
        this._watches = [];
        this._pending = null; // the latest layout asked for, not yet made
        this._applyId = 0;
        this._nextApplyAt = 0;
        this._layoutCache = null;
        this._lastInside = null;
        this._moveAllowed = false;
        this._warpedTo = null;
        // The modifiers while a push goes on, and what keeps them up to date.
        this.modifiers = 0;
        this._watchingModifiers = false;
        this._modifierPollId = 0;
        // The holder of the status item, and the item.
        this._itemHolder = null;
        this._statusItem = null;
        this._scheduleApplyCallback = () => this._scheduleApply();

        const info = Gio.DBusNodeInfo.new_for_xml(interfaceXml).lookup_interface(interfaceName);
        // Calls arrive unread: their size is checked before anything is unpacked.
        this._registrationId = this.connection.register_object(objectPath, info,
            (_connection, sender, _path, _interface, method, parameters, invocation) =>
                this._dispatch(sender, method, parameters, invocation),
            null, null);
        this._nameId = Gio.bus_own_name_on_connection(this.connection, busName,
            Gio.BusNameOwnerFlags.NONE, null,
            () => log(`Quillmere: another program holds ${busName}; waiting for it`));
        this._monitorsId = Main.layoutManager.connect('monitors-changed',
            () => this._monitorsChanged());
        this._workAreasId = global.display.connect('workareas-changed',
            () => this._broadcast('MonitorsChanged'));
        this._sessionModeId = Main.sessionMode.connect('updated', () => this._sessionModeChanged());
        this._keymap = defaultSeat().get_keymap();
        this._keymapId = this._keymap.connect('state-changed', () => {
            if (this._watchingModifiers)
                this._lookAtModifiers();
        });
        this._docks = new DockSettler(index => this._guardsMonitor(index));
        this._follower = new PointerFollower(() => this._pointerMoved());
    }

    destroy() {
        this._docks.destroy();
        this._keymap.disconnect(this._keymapId);
        Main.layoutManager.disconnect(this._monitorsId);
        global.display.disconnect(this._workAreasId);
        Main.sessionMode.disconnect(this._sessionModeId);
        this._dropBarrierHolder(false);
        this._dropItemHolder(false);
        Gio.bus_unown_name(this._nameId);
        this.connection.unregister_object(this._registrationId);
    }

    // Every call is answered here, in the order the calls came: a flood from
    // one program holds up the others' by its own length, so the path is kept
    // short and makes little garbage.
    _dispatch(sender, method, parameters, invocation) {
        try {
            invocation.return_value(this._answer(sender, method, parameters));
        } catch (e) {
            if (e instanceof InvalidRequest) {
                invocation.return_dbus_error(e.dbusName, e.message);
            } else {
                logError(e, 'Quillmere');
                invocation.return_dbus_error('org.freedesktop.DBus.Error.Failed', String(e));
            }
        }
    }

    _answer(sender, method, parameters) {
        switch (method) {
        case 'GetVersion':
            return this._versionReply;
        case 'SetBarriers':
            return this._setBarriers(sender, parameters);
        case 'Release':
            return this._release(sender, parameters);
        case 'Pass':
            return this._pass(sender, parameters);
        case 'MovePointer':
            return this._movePointer(sender, parameters);
        case 'GetPointerMonitor':
            this._checkBarrierHolder(sender);
            return new GLib.Variant('(i)', [this._pointerMonitor()]);
        case 'GetWorkAreas':
            return this._workAreas();
        case 'ShowStatusItem':
            return this._showStatusItem(sender, parameters);
        case 'HideStatusItem':
            return this._hideStatusItem(sender);
        default:
            throw new InvalidRequest('org.freedesktop.DBus.Error.UnknownMethod', `no method ${method}`);
        }
    }

    _setBarriers(sender, parameters) {
        this._checkBarrierHolder(sender);
        // Counted before the request is unpacked: a long one costs nothing.
        const lineArray = parameters.get_child_value(0);
        const watchArray = parameters.get_child_value(1);
        checkRecordCount(lineArray.n_children(), lineFields, maxLines, 'lines');
        checkRecordCount(watchArray.n_children(), watchFields, maxWatches, 'watched areas');
        const lines = integersOf(lineArray);
        const watches = records(integersOf(watchArray), watchFields);
        const {monitors, bands} = this._layout();
        checkLines(lines, bands, monitors);
        checkWatches(watches, bands);
        if (lines.length === 0 && watches.length === 0) {
            if (this._barrierHolder)
                this._dropBarrierHolder(true);
            return idsReply(new Uint32Array(0));
        }
        if (!this._barrierHolder)
            this._barrierHolder = new Holder(this.connection, sender, () => this._dropBarrierHolder(true));
        const ids = new Uint32Array(lines.length / lineFields);
        for (let i = 0; i < ids.length; i++)
            ids[i] = this._nextBarrierId++;
        // Made once the holder is known to be on the bus, and only the latest
        // of a burst of layouts.
        this._pending = {ids, lines, watches};
        this._barrierHolder.whenPresent(this._scheduleApplyCallback);
        return idsReply(ids);
    }

    _pointerMonitor() {
        const [x, y] = global.get_pointer();
        return this._layout().monitors.findIndex(m =>
            x >= m.x && x < m.x + m.width && y >= m.y && y < m.y + m.height);
    }

    // The monitors and their outer-edge bands, until the monitors change.
    _layout() {
        if (!this._layoutCache) {
            const monitors = Main.layoutManager.monitors.map(({x, y, width, height}) => ({x, y, width, height}));
            this._layoutCache = {monitors, bands: outerEdgeBands(monitors)};
        }
        return this._layoutCache;
    }

    _checkBarrierHolder(sender) {
        if (this._barrierHolder && this._barrierHolder.name !== sender)
            throw accessDenied('another program holds the barriers');
    }

    _scheduleApply() {
        if (this._applyId !== 0)
            return;
        const apply = () => {
            this._applyId = 0;
            const start = GLib.get_monotonic_time();
            this._apply();
            const now = GLib.get_monotonic_time();
            this._nextApplyAt = now + (now - start) * (1 - applyShare) / applyShare;
            return GLib.SOURCE_REMOVE;
        };
        const wait = Math.ceil((this._nextApplyAt - GLib.get_monotonic_time()) / 1000);
        this._applyId = wait > 0
            ? GLib.timeout_add(GLib.PRIORITY_DEFAULT, wait, apply)
            : GLib.idle_add(GLib.PRIORITY_DEFAULT, apply);
    }

    _apply() {
        const layout = this._pending;
        this._pending = null;
        if (!layout || !this._barrierHolder)
            return;
        this._clearLines();
        layout.ids.forEach((id, i) => {
            const [x1, y1, x2, y2, directions] = layout.lines.subarray(i * lineFields, (i + 1) * lineFields);
            this._lines.set(id, new HeldLine(id, newBarrier(x1, y1, x2, y2, directions), this));
        });
        this._watches = layout.watches;
        this._lastInside = null;
        this._moveAllowed = false;
        this._updatePointerFollowing();
        this._docks.settleAll();
        // A pointer already in a watched area is news as well.
        if (this._watches.length > 0)
            this._pointerMoved();
    }

    // Whether the holder watches a zone on the monitor.
    _guardsMonitor(index) {
        const m = Main.layoutManager.monitors[index];
        return m !== undefined && this._watches.some(([x, y, width, height]) =>
            contains([m.x, m.y, m.width, m.height], x + width / 2, y + height / 2));
    }

    _clearLines() {
        for (const line of this._lines.values())
            line.destroy();
        this._lines.clear();
        this._watches = [];
        this._updateModifierWatch();
    }

    _dropBarrierHolder(announce) {
        if (!this._barrierHolder)
            return;
        this._barrierHolder.destroy();
        this._barrierHolder = null;
        this._pending = null;
        if (this._applyId !== 0) {
            GLib.source_remove(this._applyId);
            this._applyId = 0;
        }
        this._clearLines();
        this._updatePointerFollowing();
        if (announce)
            this._broadcast('Vacated');
    }

    readModifiers() {
        this.modifiers = modifierState();
        return this.modifiers;
    }

    reportHit(line, event, modifiers) {
        line.reportedModifiers = modifiers;
        this._emitToHolder('Hit', new GLib.Variant('(uuddddu)', [
            line.id, event.event_id, event.x, event.y, event.dx, event.dy, modifiers,
        ]));
        this._updateModifierWatch();
    }

    reportLeft(line, event) {
        this._emitToHolder('Left', new GLib.Variant('(uuu)', [line.id, event.event_id, modifierState()]));
        this._updateModifierWatch();
    }

    // While a push rests on a line, a change of the modifiers is news to the
    // holder even without a motion.
    _updateModifierWatch() {
        const pushing = [...this._lines.values()].some(line => line.pushing());
        if (pushing === this._watchingModifiers)
            return;
        this._watchingModifiers = pushing;
        if (pushing && !keymapTellsModifiers) {
            this._modifierPollId = GLib.timeout_add(GLib.PRIORITY_DEFAULT, modifierPollMs, () => {
                this._lookAtModifiers();
                return GLib.SOURCE_CONTINUE;
            });
        } else if (!pushing && this._modifierPollId !== 0) {
            GLib.source_remove(this._modifierPollId);
            this._modifierPollId = 0;
        }
    }

    _lookAtModifiers() {
        const modifiers = modifierState();
        if (modifiers !== this.modifiers) {
            this.modifiers = modifiers;
            for (const line of this._lines.values())
                line.modifiersChanged();
            this._emitToHolder('ModifiersChanged', new GLib.Variant('(u)', [modifiers]));
        }
    }

    // Release and Pass: the caller's line and the push's event id.
    _lineAndEvent(sender, parameters) {
        this._checkBarrierHolder(sender);
        const [id, eventId] = parameters.deep_unpack();
        const line = this._barrierHolder ? this._lines.get(id) : undefined;
        if (!line)
            throw invalidArgs(`no barrier ${id} of this connection`);
        return [line, eventId];
    }

    _release(sender, parameters) {
        const [line, eventId] = this._lineAndEvent(sender, parameters);
        return line.release(eventId) ? releasedReply : notReleasedReply;
    }

    // A release at a push's first stop carries the stopped motion on, once.
    _pass(sender, parameters) {
        const [line, eventId] = this._lineAndEvent(sender, parameters);
        const target = line.carriedOn(this._layout().monitors);
        if (!line.release(eventId))
            return notReleasedReply;
        if (target)
            defaultSeat().warp_pointer(...target);
        return releasedReply;
    }

    // Only out of an area the caller watches, once for each report of the
    // pointer there, and only a short way: into the area or just out of its
    // inner edge, never along or across the screen.
    _movePointer(sender, parameters) {
        this._checkBarrierHolder(sender);
        const [x, y] = parameters.deep_unpack();
        const [px, py] = global.get_pointer();
        const watch = this._barrierHolder ? this._watches.find(w => contains(w, px, py)) : undefined;
        if (!watch || !this._moveAllowed)
            throw accessDenied('the pointer is not newly in an area this connection watches');
        if (!moveAllowed(watch, this._layout().bands, px, py, x, y))
            throw invalidArgs(`${x},${y} is not just out of the watched area`);
        this._moveAllowed = false;
        this._warpedTo = [Math.round(x), Math.round(y)];
        defaultSeat().warp_pointer(...this._warpedTo);
        return null;
    }

    // Each monitor's area without the top bar and what else reserves space.
    _workAreas() {
        return new GLib.Variant('(a(iiii))', [Main.layoutManager.monitors.map((_monitor, i) => {
            const area = Main.layoutManager.getWorkAreaForMonitor(i);
            return [area.x, area.y, area.width, area.height];
        })]);
    }

    // A button in the top bar for a program whose tray icon has no host to
    // show it: one program at a time, gone with it.
    _showStatusItem(sender, parameters) {
        this._checkItemHolder(sender);
        const [guarding] = parameters.deep_unpack();
        if (!this._itemHolder)
            this._itemHolder = new Holder(this.connection, sender, () => this._dropItemHolder(true));
        if (!this._statusItem) {
            this._statusItem = new StatusItem(() => this._emitTo(sender, 'StatusItemActivated',
                new GLib.Variant('(iiii)', this._statusItem.geometry())));
            this._statusItem.setVisible(!Main.sessionMode.isLocked);
        }
        this._statusItem.setGuarding(guarding);
        return null;
    }

    _checkItemHolder(sender) {
        if (this._itemHolder && this._itemHolder.name !== sender)
            throw accessDenied('another program shows its status item');
    }

    _hideStatusItem(sender) {
        this._checkItemHolder(sender);
        this._dropItemHolder(true);
        return null;
    }

    _dropItemHolder(announce) {
        if (!this._itemHolder)
            return;
        this._itemHolder.destroy();
        this._itemHolder = null;
        this._statusItem?.destroy();
        this._statusItem = null;
        if (announce)
            this._broadcast('Vacated');
    }

    // Locking the screen keeps the extension on (and its name and barriers
    // with it); only the top-bar button goes while the screen is locked.
    _sessionModeChanged() {
        this._statusItem?.setVisible(!Main.sessionMode.isLocked);
    }

    _emitToHolder(signal, parameters) {
        if (this._barrierHolder)
            this._emitTo(this._barrierHolder.name, signal, parameters);
    }

    _emitTo(destination, signal, parameters) {
        try {
            this.connection.emit_signal(destination, objectPath, interfaceName, signal, parameters);
        } catch {
            // The holder has just gone; its name watch cleans up.
        }
    }

    _broadcast(signal) {
        this._emitTo(null, signal, null);
    }

    // Lines that no longer lie on an outer edge go; the holder hears of the
    // change and lays its own out again.
    _monitorsChanged() {
        this._layoutCache = null;
        const {monitors, bands} = this._layout();
        for (const [id, line] of this._lines) {
            const {x1, y1, x2, y2, directions} = line.barrier;
            if (lineRefusal([x1, y1, x2, y2, directions], bands, monitors) !== null) {
                line.destroy();
                this._lines.delete(id);
            }
        }
        // Lines that each still stand may close a seam of the new layout.
        const kept = Int32Array.from([...this._lines.values()].flatMap(({barrier: b}) =>
            [b.x1, b.y1, b.x2, b.y2, b.directions]));
        if (seamRefusal(kept, monitors) !== null) {
            for (const line of this._lines.values())
                line.destroy();
            this._lines.clear();
        }
        this._watches = this._watches.filter(([x, y, w, h]) => insideBand(bands, x, y, x + w, y + h));
        this._pending = null;
        this._updatePointerFollowing();
        this._updateModifierWatch();
        this._broadcast('MonitorsChanged');
    }

    // The pointer is followed only while the holder watches an area.
    _updatePointerFollowing() {
        this._follower.setOn(this._watches.length > 0);
    }

    _pointerMoved() {
        const [x, y, mask] = global.get_pointer();
        const inside = insideAny(this._watches, x, y);
        const key = inside ? `${x},${y},${mask}` : null;
        if (key === this._lastInside)
            return;
        this._lastInside = key;
        // Where a move of ours landed is no new report to answer.
        const warped = this._warpedTo && this._warpedTo[0] === x && this._warpedTo[1] === y;
        this._warpedTo = null;
        if (!inside || warped) {
            this._moveAllowed = false;
            return;
        }
        this._moveAllowed = true;
        this._emitToHolder('PointerInside', new GLib.Variant('(ddu)', [x, y, mask]));
    }
};
