// Test only: GDM as far as GNOME Shell looks for it before it makes its lock
// screen, on the session's private system bus.
//   usage: gjs fake_display_manager.js VERSION
const {Gio, GLib} = imports.gi;

const interfaceXml = `
<node>
  <interface name="org.gnome.DisplayManager.Manager">
    <property name="Version" type="s" access="read"/>
  </interface>
</node>`;

const manager = Gio.DBusExportedObject.wrapJSObject(interfaceXml, {Version: ARGV[0]});
manager.export(Gio.DBus.system, '/org/gnome/DisplayManager/Manager');
const loop = new GLib.MainLoop(null, false);
Gio.bus_own_name_on_connection(Gio.DBus.system, 'org.gnome.DisplayManager',
    Gio.BusNameOwnerFlags.NONE, null, () => loop.quit());
loop.run();
