#include "DueReminders.h"

#include "Database.h"
#include "RepeatRule.h"
#include "TextHelpers.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>

Q_LOGGING_CATEGORY(lcReminders, "chronoleaf.reminders")

namespace {

// Both queries name the index's condition (RemindCheck = '1') literally:
// only then may SQLite read the rows from the partial index of ticked
// reminders instead of the table. Every value is bound. The texts come
// last and are decoded only for the rows found due.
const QString kDateRulesSql = QStringLiteral(
    "SELECT EventPK, YYYYMMDD, FMEO, EventIcon, RemindDay, Description, Value1, Value2, "
    "OF_Day, OF_NameDay, OF_Week, OF_Month, OF_Year, OF_Ordinal "
    "FROM DailyEvents "
    "WHERE UserPK = ? AND RemindCheck = '1' AND REPEAT_Day = 0 AND (IFNULL(OF_Year, 0) = 0 OR OF_Year >= ?) %1"
    "ORDER BY YYYYMMDD, EventPK");
const QString kIntervalRulesSql = QStringLiteral(
    "SELECT EventPK, YYYYMMDD, FMEO, EventIcon, RemindDay, Description, Value1, Value2, REPEAT_Day "
    "FROM DailyEvents "
    "WHERE UserPK = ? AND RemindCheck = '1' AND REPEAT_Day > 0 %1");

QDate dateOfDayKey(qint64 key)
{
    return QDate(int(key / 10000), int(key / 100 % 100), int(key % 100));
}

QString fmeoFilter(bool fmeoShown)
{
    return fmeoShown ? QString() : QStringLiteral("AND FMEO <> ? ");
}

QVariantList queryParams(QVariantList params, bool fmeoShown)
{
    if (!fmeoShown)
        params.append(QStringLiteral("Y"));
    return params;
}

// Rules tied to dates show the description; interval rules add the two
// value fields.
ReminderLine lineOf(const Statement &row, const QDate &eventDate, bool withValues)
{
    ReminderLine line;
    line.eventKey = row.int64(0);
    line.eventDate = eventDate;
    line.icon = row.text(2) == QLatin1String("Y") ? ReminderLine::kPrivateIcon : int(row.int64(3));
    QString stored = row.text(5);
    if (withValues)
        stored += QLatin1Char(' ') + row.text(6).trimmed() + QLatin1Char(' ') + row.text(7).trimmed();
    line.text = UnescapeText(stored);
    return line;
}

// The day the reminder looks at: the reminder date plus the days in
// advance. SQLite reads the stored text's leading digits as StoredNumber
// does (Null and empty as 0), without making a string of every row.
QDate targetOf(const QDate &reminderDate, const Statement &row)
{
    return reminderDate.addDays(qMax<qint64>(0, row.int64(4)));
}

} // namespace

DueReminders::Result DueReminders::scan(Database &db, qint64 userKey, bool fmeoShown, const QDate &reminderDate)
{
    Result result;
    auto failed = [&](const Statement &statement) {
        result.error = statement.error();
        qCWarning(lcReminders) << "reminder scan failed:" << statement.error();
        return result;
    };

    // Rules tied to dates. A rule fixed to a year before the reminder date
    // can never be reached (the days in advance only look ahead).
    {
        Statement rows(db, kDateRulesSql.arg(fmeoFilter(fmeoShown)),
                       queryParams({userKey, reminderDate.year()}, fmeoShown));
        while (rows.next()) {
            const QDate eventDate = dateOfDayKey(rows.int64(1));
            RepeatRule rule;
            rule.ofDay = rows.int64(8);
            rule.ofNameDay = rows.int64(9);
            rule.ofWeek = rows.int64(10);
            rule.ofMonth = rows.int64(11);
            rule.ofYear = rows.int64(12);
            rule.ofOrdinal = rows.int64(13); // Null (every other kind) reads as 0
            if (rule.matches(eventDate, targetOf(reminderDate, rows)))
                result.lines.append(lineOf(rows, eventDate, false));
        }
        if (!rows.isValid())
            return failed(rows);
    }
    const qsizetype dateRuleCount = result.lines.size();

    // Interval rules: the event's date and every N days from it, both ways.
    {
        Statement rows(db, kIntervalRulesSql.arg(fmeoFilter(fmeoShown)), queryParams({userKey}, fmeoShown));
        while (rows.next()) {
            const QDate eventDate = dateOfDayKey(rows.int64(1));
            RepeatRule rule;
            rule.repeatDay = rows.int64(8);
            if (rule.matches(eventDate, targetOf(reminderDate, rows)))
                result.lines.append(lineOf(rows, eventDate, true));
        }
        if (!rows.isValid())
            return failed(rows);
        std::sort(result.lines.begin() + dateRuleCount, result.lines.end(),
                  [](const ReminderLine &a, const ReminderLine &b) {
                      return std::pair(a.eventDate, a.eventKey) < std::pair(b.eventDate, b.eventKey);
                  });
    }

    return result;
}

QString DueReminders::dateText(const QDate &date, const QLocale &locale)
{
    return QStringLiteral("%1 %2 %3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(locale.monthName(date.month(), QLocale::LongFormat))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString DueReminders::singleLineText(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("[\\t\\r\\n]+"));
    return QString(text).replace(breaks, QStringLiteral(" ")).trimmed();
}
