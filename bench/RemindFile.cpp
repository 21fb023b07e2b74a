/*
 * Turns the benchmark's reminders into lines of the external reminder program's file format,
 * writes them one per line, and builds the arguments that list one date. line() picks one of two
 * forms: an every-N-days form anchored near the epoch, or a calendar form built from the rule's
 * weekday, day or week, month and year fields. write() calls line() for each entry.
 */
#include "RemindFile.h"

#include <QFile>
#include <QTextStream>

namespace {

// The first date `remind` knows.
const QDate kRemindEpoch(1990, 1, 1);
// Week k starts on day 1+7(k-1): week 5 gives 29, and week 6 would give 36, so anything past 29 is
// held at 29.
constexpr int kLastStartDay = 29;

const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char *const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

QString monthName(qint64 month)
{
    // Month numbers run 1 to 12, so the index is shifted to 0-based.
    return QString::fromLatin1(kMonths[month - 1]);
}

// Text for MSG: '%' and '[' start substitutions in `remind`.
QString messageText(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    escaped.replace(QLatin1Char('['), QStringLiteral("[\"[\"]"));
    return escaped;
}

} // namespace

QString RemindFile::line(const RemindFileEntry &entry)
{
    const RepeatRule &rule = entry.rule;
    QStringList parts{QStringLiteral("REM")};
    if (rule.repeatDay > 0) {
        // Walks back whole periods to the earliest date of the sequence not before the epoch: 19
        // days after the epoch with repeatDay 7 gives steps 2 and an anchor 5 days after the
        // epoch.
        const qint64 steps = kRemindEpoch.daysTo(entry.date) / rule.repeatDay;
        const QDate anchor = entry.date.addDays(-steps * rule.repeatDay);
        parts << QString::number(anchor.day()) << monthName(anchor.month()) << QString::number(anchor.year())
              << QStringLiteral("*%1").arg(rule.repeatDay);
    } else {
        if (rule.ofNameDay > 0)
            parts << QString::fromLatin1(kWeekdays[rule.ofNameDay - 1]);
        if (rule.ofDay > 0)
            parts << QString::number(rule.ofDay);
        else if (rule.ofWeek > 0)
            parts << QString::number(qMin<qint64>(1 + 7 * (rule.ofWeek - 1), kLastStartDay));
        if (rule.ofMonth > 0)
            parts << monthName(rule.ofMonth);
        if (rule.ofYear > 0)
            parts << QString::number(rule.ofYear);
    }
    // A zero advance adds no warning field.
    if (entry.advance > 0)
        parts << QStringLiteral("+%1").arg(entry.advance);
    parts << QStringLiteral("MSG") << messageText(entry.text);
    return parts.join(QLatin1Char(' '));
}

bool RemindFile::write(const QString &path, const QList<RemindFileEntry> &entries)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    for (const RemindFileEntry &entry : entries)
        stream << line(entry) << '\n';
    stream.flush();
    // Success needs both the stream's status and the file's flush, so a full disk shows as false.
    return stream.status() == QTextStream::Ok && file.flush();
}

QStringList RemindFile::arguments(const QString &path, const QDate &date)
{
    return {QStringLiteral("-q"), QStringLiteral("-h"), path, QString::number(date.day()), monthName(date.month()),
            QString::number(date.year())};
}
