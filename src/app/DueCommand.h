#pragma once

#include <QStringList>

class SettingsStore;
class QTextStream;

// The command-line route `chronoleaf --due [YYYY-MM-DD] --user NAME`: prints
// the user's reminders due on the date (default today), one per line as
// the event's date (YYYY-MM-DD), a tab and its text. The login password is
// asked on the terminal, or read from standard input when that is not one.
// Private entries are never printed.
namespace DueCommand {

enum ExitCode { Listed = 0, Refused = 1, Usage = 2 };

// `arguments` includes the program name, as QCoreApplication::arguments().
int run(const QStringList &arguments, SettingsStore &settings, QTextStream &out, QTextStream &err);

} // namespace DueCommand
