// Test only: pointer and key input through the shell's own virtual devices,
// and what the tests need to see (pointer, docks) that the shell keeps to itself.
// One body for every shell; legacy.js.in and module.js.in wrap it.

const interfaceXml = `
<node>
  <interface name="io.github.quillmere.TestDriver">
    <method name="MoveBy"><arg type="d" direction="in"/><arg type="d" direction="in"/></method>
    <method name="MoveTo"><arg type="d" direction="in"/><arg type="d" direction="in"/></method>
    <method name="Key"><arg type="u" direction="in"/><arg type="b" direction="in"/></method>
    <method name="Pointer">
      <arg type="d" direction="out"/><arg type="d" direction="out"/><arg type="u" direction="out"/>
    </method>
    <method name="DockStates"><arg type="a(ii)" direction="out"/></method>
    <method name="Click"><arg type="d" direction="in"/><arg type="d" direction="in"/></method>
    <method name="StatusItem">
      <arg type="b" direction="out"/><arg type="s" direction="out"/><arg type="ai" direction="out"/>
      <arg type="b" direction="out"/>
    </method>
    <method name="WorkArea"><arg type="ai" direction="out"/></method>
    <method name="Windows"><arg type="a(siiii)" direction="out"/></method>
    <method name="TrayIcons"><arg type="a(siiii)" direction="out"/></method>
    <method name="TrayMenu"><arg type="a(siiii)" direction="out"/></method>
    <method name="LeaveOverview"><arg type="b" direction="out"/></method>
    <method name="StartedUp"><arg type="b" direction="out"/></method>
    <method name="Monitors"><arg type="a(iiiid)" direction="out"/></method>
    <method name="SetBareLine"><arg type="ai" direction="in"/></method>
  </interface>
</node>`;

// Newer shells reach the seat only through the stage's context.
function defaultSeat() {
    const backend = global.stage.context?.get_backend?.() ?? Clutter.get_default_backend();
    return backend.get_default_seat();
}

// Dash to Dock 110 made its state a property.
function dockState(dock) {
    return dock.dockState ?? dock.getDockState?.();
}

// Dash to Panel keeps each panel in a box inside a clip actor of the chrome;
// intellihide slides the box out by its thickness (and older versions then
// hide it): 0 hidden, 1 sliding, 2 shown.
function dashToPanelStates(chrome) {
    return chrome.flatMap(clip => clip.get_children())
        .flatMap(box => box.get_children().filter(p => p.panelBox === box && p.monitor))
        .map(panel => {
            const box = panel.panelBox;
            const offset = Math.abs(box.translation_x || box.translation_y);
            let state = offset > 0 ? 1 : 2;
            if (!box.visible || offset >= Math.min(box.width, box.height))
                state = 0;
            return [panel.monitor.index, state];
        });
}

var Driver = class Driver {
    constructor() {
        const seat = defaultSeat();
        this._pointer = seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
        this._keyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
        this._exported = Gio.DBusExportedObject.wrapJSObject(interfaceXml, this);
        this._exported.export(Gio.DBus.session, '/io/github/quillmere/TestDriver');
        this._nameId = Gio.bus_own_name_on_connection(Gio.DBus.session,
            'io.github.quillmere.TestDriver', Gio.BusNameOwnerFlags.NONE, null, null);
    }

    destroy() {
        this.SetBareLine([]);
        Gio.bus_unown_name(this._nameId);
        this._exported.unexport();
    }

    MoveBy(dx, dy) {
        this._pointer.notify_relative_motion(GLib.get_monotonic_time(), dx, dy);
    }

    MoveTo(x, y) {
        this._pointer.notify_absolute_motion(GLib.get_monotonic_time(), x, y);
    }

    Key(keyval, pressed) {
        this._keyboard.notify_keyval(GLib.get_monotonic_time(), keyval,
            pressed ? Clutter.KeyState.PRESSED : Clutter.KeyState.RELEASED);
    }

    Pointer() {
        return global.get_pointer();
    }

    // Dash to Dock's docks, or Dash to Panel's panels in the same terms.
    DockStates() {
        const chrome = Main.layoutManager.uiGroup.get_children();
        return chrome
            .filter(a => a.get_name() === 'dashtodockContainer' && dockState(a) !== undefined)
            .map(a => [a.monitorIndex, dockState(a)])
            .concat(dashToPanelStates(chrome));
    }

    Click(x, y) {
        this.MoveTo(x, y);
        const time = GLib.get_monotonic_time();
        this._pointer.notify_button(time, Clutter.BUTTON_PRIMARY, Clutter.ButtonState.PRESSED);
        this._pointer.notify_button(time + 1000, Clutter.BUTTON_PRIMARY,
            Clutter.ButtonState.RELEASED);
    }

    // Quillmere's top-bar button: whether it is there, its icon, geometry and
    // whether it is on the screen.
    StatusItem() {
        const button = Main.panel.statusArea['quillmere'];
        if (!button)
            return [false, '', [], false];
        const icon = button.get_first_child();
        const [x, y] = button.get_transformed_position();
        const [width, height] = button.get_transformed_size();
        const name = icon?.gicon?.get_names?.()[0] ?? icon?.icon_name ?? '';
        return [true, name, [x, y, width, height].map(Math.round), button.mapped];
    }

    // The icons the AppIndicator extension puts in the top bar: each one's
    // item (bus name@path) and frame.
    TrayIcons() {
        const prefix = 'appindicator-';
        return Object.entries(Main.panel.statusArea)
            .filter(([role]) => role.startsWith(prefix))
            .map(([role, button]) => {
                const [x, y] = button.get_transformed_position();
                const [width, height] = button.get_transformed_size();
                return [role.slice(prefix.length), ...[x, y, width, height].map(Math.round)];
            });
    }

    // The menu of the first AppIndicator icon: 'open' or 'closed' with its
    // frame, then each row the host has read, by label.
    TrayMenu() {
        const frame = actor => {
            const [x, y] = actor.get_transformed_position();
            const [width, height] = actor.get_transformed_size();
            return [x, y, width, height].map(Math.round);
        };
        const button = Object.entries(Main.panel.statusArea)
            .find(([role]) => role.startsWith('appindicator-'))?.[1];
        if (!button?.menu)
            return [];
        const {menu} = button;
        const rows = menu._getMenuItems()
            .filter(item => item.visible && item.label)
            .map(item => [item.label.get_text(), ...frame(item)]);
        return [[menu.isOpen ? 'open' : 'closed', ...frame(menu.box)], ...rows];
    }

    // The primary monitor's area without the top bar and docks that reserve space.
    WorkArea() {
        const area = Main.layoutManager.getWorkAreaForMonitor(Main.layoutManager.primaryIndex);
        return [area.x, area.y, area.width, area.height];
    }

    // Every window's title and client area, without a title bar the shell draws.
    Windows() {
        return global.get_window_actors().map(a => a.meta_window).map(w => {
            const r = w.frame_rect_to_client_rect(w.get_frame_rect());
            return [w.get_title() ?? '', r.x, r.y, r.width, r.height];
        });
    }

    // The shell starts in the overview, where every dock shows.
    LeaveOverview() {
        Main.overview.hide();
        return Main.overview.visible;
    }

    // Until the start-up animation is over, a cover over the whole stage
    // takes every press.
    StartedUp() {
        return !Main.layoutManager._startingUp;
    }

    Monitors() {
        return Main.layoutManager.monitors.map(m =>
            [m.x, m.y, m.width, m.height, m.geometry_scale]);
    }

    // A line that nothing listens to (x1, y1, x2, y2, directions), or none:
    // what the compositor's own barriers cost a push, without Quillmere.
    SetBareLine(line) {
        if (this._bareLine?.destroy)
            this._bareLine.destroy();
        else
            this._bareLine?.run_dispose();
        const [x1, y1, x2, y2, directions] = line;
        this._bareLine = line.length === 5
            ? new Meta.Barrier({backend: global.backend, x1, y1, x2, y2, directions})
            : null;
    }
};
