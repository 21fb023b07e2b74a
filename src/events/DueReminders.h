#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

class Database;

// One event that is due on a reminder date.
struct ReminderLine
{
    // The icon of a private (FMEO) entry in every event list.
    static constexpr int kPrivateIcon = 9;

    qint64 eventKey = 0;
    QDate eventDate; // the event's own date, not the reminder date
    QString text;    // unescaped; interval rules add the two value fields
    int icon = 0;    // the private-entry icon for FMEO rows, else the event's own

    // "X" & event key, as every event line of the program is keyed.
    QString lineKey() const { return QStringLiteral("X") + QString::number(eventKey); }
};

// The reminder scan: which of a user's events are due on a date, counting
// each event's days in advance. Only events whose reminder is ticked count,
// and every repetition rule is honoured (day of the month, day and month
// of the year, weekday of a week, every weekday, every N days both ways).
//
// The rows are read from the small index of ticked reminders, so the scan
// never decrypts the user's whole diary; the texts are decoded only for the
// events found due.
class DueReminders
{
public:
    struct Result
    {
        // Rules tied to dates first, by the event's date; then interval
        // rules, by the event's date.
        QList<ReminderLine> lines;
        QString error; // empty unless reading the diary failed
        bool ok() const { return error.isEmpty(); }
    };

    static Result scan(Database &db, qint64 userKey, bool fmeoShown, const QDate &reminderDate);

    // "05 May 2009": two-digit day, the locale's full month name, four-digit year.
    static QString dateText(const QDate &date, const QLocale &locale = QLocale());
    // The text on one line, trimmed: tabs and line breaks become blanks.
    static QString singleLineText(const QString &text);
};
