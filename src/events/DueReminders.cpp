#include "DueReminders.h"

#include "Database.h"
#include "RepeatRule.h"
#include "StoredNumber.h"
#include "TextHelpers.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>

Q_LOGGING_CATEGORY(lcReminders, "chronoleaf.reminders")

namespace {

// Both queries name the index's condition (RemindCheck = '1') literally:
// only then may SQLite read the rows from the partial index of ticked
// reminders instead of the table. Every value is bound.
const QString kDateRulesSql = QStringLiteral(
    "SELECT EventPK, YYYYMMDD, FMEO, EventIcon, RemindDay, OF_Day, OF_NameDay, OF_Week, OF_Month, OF_Year "
    "FROM DailyEvents "
    "WHERE UserPK = ? AND RemindCheck = '1' AND REPEAT_Day = 0 AND (IFNULL(OF_Year, 0) = 0 OR OF_Year >= ?) %1"
    "ORDER BY YYYYMMDD, EventPK");
const QString kIntervalRulesSql = QStringLiteral(
    "SELECT EventPK, YYYYMMDD, FMEO, EventIcon, RemindDay, REPEAT_Day "
    "FROM DailyEvents "
    "WHERE UserPK = ? AND RemindCheck = '1' AND REPEAT_Day > 0 %1");
const QString kTextSql = QStringLiteral("SELECT Description, Value1, Value2 FROM DailyEvents WHERE EventPK = ?");

QDate dateOfDayKey(qint64 key)
{
    return QDate(int(key / 10000), int(key / 100 % 100), int(key % 100));
}

struct Candidate
{
    ReminderLine line;
    bool withValues = false;
};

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

ReminderLine lineOf(const Statement &row, const QDate &eventDate)
{
    ReminderLine line;
    line.eventKey = row.int64(0);
    line.eventDate = eventDate;
    line.icon = row.text(2) == QLatin1String("Y") ? ReminderLine::kPrivateIcon : int(row.int64(3));
    return line;
}

// The day the reminder looks at: the reminder date plus the days in advance.
QDate targetOf(const QDate &reminderDate, const QString &remindDay)
{
    return reminderDate.addDays(StoredNumber(remindDay));
}

} // namespace

DueReminders::Result DueReminders::scan(Database &db, qint64 userKey, bool fmeoShown, const QDate &reminderDate)
{
    Result result;
    QList<Candidate> due;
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
            rule.ofDay = rows.int64(5);
            rule.ofNameDay = rows.int64(6);
            rule.ofWeek = rows.int64(7);
            rule.ofMonth = rows.int64(8);
            rule.ofYear = rows.int64(9);
            if (rule.matches(eventDate, targetOf(reminderDate, rows.text(4))))
                due.append({lineOf(rows, eventDate), false});
        }
        if (!rows.isValid())
            return failed(rows);
    }
    const qsizetype dateRuleCount = due.size();

    // Interval rules: the event's date and every N days from it, both ways.
    {
        Statement rows(db, kIntervalRulesSql.arg(fmeoFilter(fmeoShown)), queryParams({userKey}, fmeoShown));
        while (rows.next()) {
            const QDate eventDate = dateOfDayKey(rows.int64(1));
            RepeatRule rule;
            rule.repeatDay = rows.int64(5);
            if (rule.matches(eventDate, targetOf(reminderDate, rows.text(4))))
                due.append({lineOf(rows, eventDate), true});
        }
        if (!rows.isValid())
            return failed(rows);
        std::stable_sort(due.begin() + dateRuleCount, due.end(), [](const Candidate &a, const Candidate &b) {
            return std::pair(a.line.eventDate, a.line.eventKey) < std::pair(b.line.eventDate, b.line.eventKey);
        });
    }

    // Texts only for the events found due.
    Statement text(db, kTextSql);
    for (Candidate &candidate : due) {
        text.reset();
        text.bind(1, candidate.line.eventKey);
        if (!text.next()) {
            if (!text.isValid())
                return failed(text);
            continue; // deleted in between: nothing to remind of
        }
        QString stored = text.text(0);
        if (candidate.withValues)
            stored += QLatin1Char(' ') + text.text(1).trimmed() + QLatin1Char(' ') + text.text(2).trimmed();
        candidate.line.text = UnescapeText(stored);
        result.lines.append(candidate.line);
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
