// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the systemd user manager on a test session's bus that knows
// one unit: the input method daemon's. GNOME Shell then takes the daemon for
// a systemd service and does not fork to start it itself (a fork that runs
// script code in the child, which now and then hangs on a lock another of
// the shell's threads held). Every other unit is unknown.
//
//   gjs systemd-units.js
const {Gio, GLib} = imports.gi;

const known = ['org.freedesktop.IBus.session.GNOME.service'];
const node = `<node>
  <interface name="org.freedesktop.systemd1.Manager">
    <method name="GetUnit">
      <arg type="s" name="name" direction="in"/>
      <arg type="o" name="unit" direction="out"/>
    </method>
  </interface>
</node>`;

const manager = Gio.DBusExportedObject.wrapJSObject(node, {
    GetUnitAsync([name], invocation) {
        if (known.includes(name)) {
            invocation.return_value(new GLib.Variant('(o)', ['/org/freedesktop/systemd1/unit/ibus']));
            return;
        }
        invocation.return_dbus_error('org.freedesktop.systemd1.NoSuchUnit',
            `Unit ${name} not loaded.`);
    },
});

const loop = new GLib.MainLoop(null, false);
Gio.bus_own_name(Gio.BusType.SESSION, 'org.freedesktop.systemd1', Gio.BusNameOwnerFlags.NONE,
    connection => manager.export(connection, '/org/freedesktop/systemd1'),
    null, () => loop.quit());
loop.run();
