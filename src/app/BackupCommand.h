#pragma once

#include <QString>

class SettingsStore;

// `chronoleaf --backup FILE`: writes a verified, encrypted snapshot of the
// diary to FILE and ends. Works only while no other copy of the program
// holds the diary. Returns the process exit code (0 on success).
int RunBackupCommand(SettingsStore &settings, const QString &file);
