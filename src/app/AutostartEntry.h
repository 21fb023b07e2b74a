#pragma once

#include <QString>

// The XDG autostart entry that starts ChronoLeaf when the user logs in to
// the desktop (so that due reminders show up at login). Widget-free: the
// settings menu shows isEnabled() as its tick and calls setEnabled().
namespace AutostartEntry {

// $XDG_CONFIG_HOME/autostart/<the application's desktop id>.desktop
QString filePath();

// An entry exists there and is not switched off (Hidden=true).
bool isEnabled();

// The entry's text for starting `program` (an absolute path).
QString contents(const QString &program);

// Writes the entry for `program` (through a temporary file renamed into
// place) or removes it. False with `error` set when that failed; the
// previous entry is then unchanged.
bool setEnabled(bool enabled, const QString &program, QString *error = nullptr);

// `argument` as one argument of an Exec line: quoted when it holds a blank
// or another reserved character, with the characters the desktop entry
// format reserves escaped.
QString execArgument(const QString &argument);

} // namespace AutostartEntry
