#pragma once

#include "RepeatRule.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// One reminder as the benchmark generated it.
struct RemindFileEntry
{
    QDate date;
    RepeatRule rule;
    int advance = 0; // days in advance
    QString text;
};

// Writes reminders in the file format of the `remind` program, so that the
// same work can be timed with it. The forms are equivalent in cost, and
// where the two programs' rules differ they are close:
// - every N days: anchored on the earliest date of the same sequence that
//   `remind` accepts, so its forward repetition covers both directions;
// - weekday w of week k: `remind`'s k-th weekday of the month;
// - days in advance: `remind`'s advance warning, which lists the reminder
//   on each of those days rather than on the first only.
namespace RemindFile {

QString line(const RemindFileEntry &entry);
bool write(const QString &path, const QList<RemindFileEntry> &entries);
// The command-line arguments that list the reminders of `date`.
QStringList arguments(const QString &path, const QDate &date);

} // namespace RemindFile
