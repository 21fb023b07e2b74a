#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class Database;

// The reminder-scan figure: adds a user with 100,000 events, 10,000 of them
// with ticked reminders over every rule kind, to the open benchmark diary
// and times the scan for one date, each run with a cold page cache (every
// page it reads is decrypted again). Beside it, when the `remind` program
// is installed, the same reminders written as a reminder file and `remind`
// timed as a whole process on the same dates.
using BenchTimer = std::function<double(const std::function<void(int run)> &work)>;
using BenchReport = std::function<void(const char *figure, double ms)>;

void benchReminderScan(Database &db, const QString &workFolder, const BenchTimer &time, const BenchReport &report);
