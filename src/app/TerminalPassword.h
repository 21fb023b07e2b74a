#pragma once

#include <QString>

// The password for a command-line route: asked on the terminal without
// echo when standard input is one, else read as the first line of
// standard input (for scripts). Nothing of it is logged.
QString ReadCommandLinePassword(const QString &question);
