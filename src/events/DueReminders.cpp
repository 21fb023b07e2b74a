#include "DueReminders.h"

#include "Database.h"
#include "EventValues.h"
#include "RepeatRule.h"
#include "Schema.h"
#include "TextHelpers.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>
#include <array>

Q_LOGGING_CATEGORY(lcReminders, "chronoleaf.reminders")

namespace {

// The dates a reminder can look at: the reminder date and up to the most
// days in advance, which the index's expression reads as 0..31 too.
constexpr int kLookAheadDays = EventValues::kMaxRemindDays + 1;

// Every value is bound. The conditions repeat the indexes' own terms
// literally (see AddMissingIndexes): only then does SQLite read the rows
// from the small indexes instead of the table. The texts come where every
// line reads them, and SQLite decodes a column only when it is read, so
// they are decoded only for the rows found due.
//
// Rules tied to dates, for one date the reminders look at: the rows with
// those days in advance whose day of the month and weekday are "any" or
// that date's; month and year are sifted here too, the rest (week of the
// month, k-th weekday) by the rule itself.
const QString kDateRulesSql = QStringLiteral(
    "SELECT EventPK, YYYYMMDD, FMEO, EventIcon, Description, "
    "OF_Day, OF_NameDay, OF_Week, OF_Month, OF_Year, OF_Ordinal "
    "FROM DailyEvents "
    "WHERE UserPK = ? AND RemindCheck = '1' AND REPEAT_Day = 0 AND %1 = ? "
    "AND IFNULL(OF_Day, 0) IN (0, ?) AND IFNULL(OF_NameDay, 0) IN (0, ?) "
    "AND IFNULL(OF_Month, 0) IN (0, ?) AND IFNULL(OF_Year, 0) IN (0, ?) %2");
const QString kIntervalRulesSql = QStringLiteral(
    "SELECT EventPK, YYYYMMDD, FMEO, EventIcon, Description, Value1, Value2, REPEAT_Day, %1 "
    "FROM DailyEvents "
    "WHERE UserPK = ? AND RemindCheck = '1' AND REPEAT_Day > 0 %2");

QDate dateOfDayKey(qint64 key)
{
    return QDate(int(key / 10000), int(key / 100 % 100), int(key % 100));
}

QString rulesSql(const QString &sql, bool fmeoShown)
{
    return sql.arg(QLatin1String(kRemindAdvanceSql), fmeoShown ? QString() : QStringLiteral("AND FMEO <> ? "));
}

void bindFmeo(Statement &rows, int index, bool fmeoShown)
{
    if (!fmeoShown)
        rows.bind(index, QStringLiteral("Y"));
}

// Rules tied to dates show the description; interval rules add the two
// value fields.
ReminderLine lineOf(const Statement &row, const QDate &eventDate, bool withValues)
{
    ReminderLine line;
    line.eventKey = row.int64(0);
    line.eventDate = eventDate;
    line.icon = row.text(2) == QLatin1String("Y") ? ReminderLine::kPrivateIcon : int(row.int64(3));
    QString stored = row.text(4);
    if (withValues)
        stored += QLatin1Char(' ') + row.text(5).trimmed() + QLatin1Char(' ') + row.text(6).trimmed();
    line.text = UnescapeText(stored);
    return line;
}

void sortByEventDate(QList<ReminderLine>::iterator begin, QList<ReminderLine>::iterator end)
{
    std::sort(begin, end, [](const ReminderLine &a, const ReminderLine &b) {
        return std::pair(a.eventDate, a.eventKey) < std::pair(b.eventDate, b.eventKey);
    });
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
    // The date each number of days in advance looks at.
    std::array<QDate, kLookAheadDays> targets;
    for (int advance = 0; advance < kLookAheadDays; ++advance)
        targets[advance] = reminderDate.addDays(advance);

    // Rules tied to dates: one seek for each number of days in advance.
    {
        Statement rows(db, rulesSql(kDateRulesSql, fmeoShown));
        for (int advance = 0; advance < kLookAheadDays && rows.isValid(); ++advance) {
            const QDate &target = targets[advance];
            rows.reset();
            const int weekday = WeekdayOfDate(target.day(), target.month(), target.year()).value_or(0);
            rows.bindAll({userKey, advance, target.day(), weekday, target.month(), target.year()});
            bindFmeo(rows, 7, fmeoShown);
            while (rows.next()) {
                const QDate eventDate = dateOfDayKey(rows.int64(1));
                RepeatRule rule;
                rule.ofDay = rows.int64(5);
                rule.ofNameDay = rows.int64(6);
                rule.ofWeek = rows.int64(7);
                rule.ofMonth = rows.int64(8);
                rule.ofYear = rows.int64(9);
                rule.ofOrdinal = rows.int64(10); // Null (every other kind) reads as 0
                if (rule.matches(eventDate, target))
                    result.lines.append(lineOf(rows, eventDate, false));
            }
        }
        if (rows.failed())
            return failed(rows);
        sortByEventDate(result.lines.begin(), result.lines.end());
    }
    const qsizetype dateRuleCount = result.lines.size();

    // Interval rules: the event's date and every N days from it, both ways.
    {
        Statement rows(db, rulesSql(kIntervalRulesSql, fmeoShown), {userKey});
        bindFmeo(rows, 2, fmeoShown);
        while (rows.next()) {
            const QDate eventDate = dateOfDayKey(rows.int64(1));
            RepeatRule rule;
            rule.repeatDay = rows.int64(7);
            if (rule.matches(eventDate, targets[std::clamp<qint64>(rows.int64(8), 0, kLookAheadDays - 1)]))
                result.lines.append(lineOf(rows, eventDate, true));
        }
        if (rows.failed())
            return failed(rows);
        sortByEventDate(result.lines.begin() + dateRuleCount, result.lines.end());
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
