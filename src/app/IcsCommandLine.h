#pragma once

#include <QStringList>
#include <optional>

class SettingsStore;

// "chronoleaf --export-ics FILE --user NAME" and "--import-ics FILE --user
// NAME" for scripts: no window, the password from the terminal or standard
// input, the outcome on standard output (success) or standard error.
namespace IcsCommandLine {

// True when the arguments ask for one of these routes.
bool isIcsRoute(const QStringList &arguments);

// Runs the route; the exit code (0 on success).
int run(const QStringList &arguments, SettingsStore &settings);

} // namespace IcsCommandLine
