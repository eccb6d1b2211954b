// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QKeySequence;

// Zorvane's capture keys bound where the desktop binds keys, for desktops
// that let no program take keys of its own: GNOME's custom keyboard
// shortcuts (written with gsettings, only when the user asks, and removable
// again), and the lines a sway (or other wlroots) user pastes into the
// compositor's configuration.
namespace DesktopShortcuts {

enum class Desktop { Gnome, Wlroots, Other };
// From XDG_CURRENT_DESKTOP.
Desktop current();

struct Binding {
    QString id;      // "region": also the last part of GNOME's path
    QString name;    // shown in the desktop's list
    QString command; // what the key runs
    QString keys;    // Qt's portable text ("Ctrl+Print"); empty: no key
};
// The capture keys as set in Settings, with the commands that run them in
// the running copy. program: the command's first word.
QVector<Binding> bindings(const QString& program = QString());

// "<Control>Print" for GNOME's settings; empty for no key.
QString gnomeAccelerator(const QKeySequence& keys);
// "bindsym Print exec zorvane --capture-region" lines; keys with none are left out.
QStringList swayLines(const QString& program = QString());

// Writes Zorvane's bindings into GNOME's custom shortcuts (replacing ones it
// wrote before, keeping the user's own). False with error set on failure.
bool addToGnome(QString* error, const QString& program = QString());
// Takes them out again.
bool removeFromGnome(QString* error);
// Whether GNOME's list holds any of Zorvane's.
bool inGnome();

} // namespace DesktopShortcuts
