#include "ReminderScanBench.h"

#include "Database.h"
#include "DueReminders.h"
#include "RemindFile.h"
#include "RepeaterList.h"
#include "TextHelpers.h"

#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTextStream>

namespace {

constexpr int kEvents = 100000;
constexpr int kReminders = 10000;
// Events whose reminder was ticked once and cleared again: they keep their
// rule (and must not be listed).
constexpr int kClearedReminders = 5000;
constexpr int kFirstYear = 1990;
constexpr int kYears = 40;
// The kinds of rule, in turn: this date, day of every month, day and month
// every year, weekday of a week every month, weekday of a week of a month,
// every weekday, and every N days.
constexpr int kRuleKinds = 7;
const QDate kFirstScanDate(2015, 6, 1);

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

int repeaterChoice(int kind, QRandomGenerator &random)
{
    if (kind < RepeaterList::kFirstIntervalChoice)
        return kind;
    return RepeaterList::kFirstIntervalChoice
        + int(random.bounded(RepeaterList::kLastInterval - RepeaterList::kFirstInterval + 1));
}

bool addReminderUser(Database &db, qint64 user, QList<RemindFileEntry> *entries)
{
    static const char *const words[] = {"Dentist", "Pay rent", "Call mother", "Team meeting", "Car service",
                                        "Water the plants", "Birthday of Anna", "Insurance due", "Gym",
                                        "Book club", "Backup the laptop", "Renew passport"};
    QRandomGenerator random(20090510);
    Transaction transaction(db);
    if (!db.execute(QStringLiteral("INSERT INTO UserData (UserPK,UserFullName,UserName,UserPass,FMEOPass,CreateDate,"
                                   "UQuestion,UAnswer) VALUES (?,'Reminder User','reminders','','',20090101,'','')"),
                    {user}))
        return false;
    Statement insert(db, QStringLiteral(
        "INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD,PositionValue,Description,Value1,Value2,EventIcon,FMEO,"
        "TemplatePK,RemindDay,RemindRepeat,RemindCheck,RemindCriteria,REPEAT_Day,OF_Day,OF_NameDay,OF_Week,"
        "OF_Month,OF_Year) VALUES (?,?,?,1,?,?,'',?,?,0,?,?,?,?,?,?,?,?,?,?)"));
    qint64 key = db.NewKey(QStringLiteral("EventPK"), QStringLiteral("DailyEvents"));
    // Every tenth event has a ticked reminder, every twentieth a cleared one.
    for (int i = 0; i < kEvents; ++i, ++key) {
        const int year = kFirstYear + int(random.bounded(kYears));
        const int month = 1 + int(random.bounded(12));
        const QDate date(year, month, 1 + int(random.bounded(QDate(year, month, 1).daysInMonth())));
        const QString text = QStringLiteral("%1 %2").arg(QString::fromUtf8(words[i % std::size(words)])).arg(i);
        const bool ticked = i % (kEvents / kReminders) == 0;
        const bool cleared = !ticked && i % (kEvents / kClearedReminders) == 1;
        QVariantList values{key, user, DayKey(date), EscapeText(text), QString::number(random.bounded(100)),
                            17 + int(random.bounded(6)), random.bounded(20) == 0 ? "Y" : "N"};
        if (ticked || cleared) {
            const int choice = repeaterChoice((i / 10) % kRuleKinds, random);
            const RepeatRule rule = *RepeaterList::forDate(date.day(), month, year)->rule(choice);
            const int advance = int(random.bounded(8));
            values << QString::number(advance) << QString::number(choice) << (ticked ? "1" : "0")
                   << rule.criteriaText();
            values += rule.boundValues();
            if (ticked)
                entries->append({date, rule, advance, text});
        } else {
            for (int c = 0; c < 4 + RepeatRule::kColumnCount; ++c)
                values << QVariant();
        }
        insert.reset();
        insert.bindAll(values);
        if (!insert.exec())
            return false;
    }
    return transaction.commit();
}

// The `remind` program timed as a whole process on the same dates; nothing
// when it is not installed.
void benchRemind(const QString &remindFile, const BenchTimer &time, const BenchReport &report, double scanMs,
                 qint64 scanLines)
{
    const QString remind = QStandardPaths::findExecutable(QStringLiteral("remind"));
    if (remind.isEmpty()) {
        out() << "# remind: not installed, no comparison" << Qt::endl;
        return;
    }
    qint64 lines = 0;
    const double ms = time([&](int run) {
        const QDate date = kFirstScanDate.addDays(run);
        QProcess process;
        process.start(remind, RemindFile::arguments(remindFile, date));
        process.waitForFinished(-1);
        lines = process.readAllStandardOutput().count('\n');
    });
    report("remind", ms);
    out() << "# reminder-scan is " << QString::number(scanMs / ms, 'f', 2) << " of remind" << Qt::endl;
    out() << "# remind lists " << lines << " lines (advance warnings count every day before), the scan "
          << scanLines << Qt::endl;
    out() << "# side by side: " << remind << ' ' << RemindFile::arguments(remindFile, kFirstScanDate).join(u' ')
          << Qt::endl;
}

} // namespace

void benchReminderScan(Database &db, const QString &workFolder, const BenchTimer &time, const BenchReport &report)
{
    const qint64 user = db.NewKey(QStringLiteral("UserPK"), QStringLiteral("UserData"));
    QList<RemindFileEntry> entries;
    if (!addReminderUser(db, user, &entries)) {
        out() << "error: cannot add the reminder user: " << db.lastError() << Qt::endl;
        return;
    }
    qint64 lines = 0;
    auto scan = [&](int run) {
        const auto result = DueReminders::scan(db, user, true, kFirstScanDate.addDays(run));
        if (!result.ok())
            qFatal("reminder scan failed: %s", qPrintable(result.error));
        lines = result.lines.size();
    };
    // Cold: every run first empties the connection's page cache (a few
    // pages to free, inside the timing), so every page the scan reads is
    // read and decrypted again, as in a scan after a while of other work.
    const double scanMs = time([&](int run) {
        sqlite3_db_release_memory(db.handle());
        scan(run);
    });
    report("reminder-scan", scanMs);
    out() << "# reminder-scan: " << kEvents << " events of one user, " << kReminders
          << " with reminders over every rule kind; lists about " << lines << " lines per date" << Qt::endl;
    out() << "# reminder-scan with a warm cache: " << QString::number(time(scan), 'f', 3) << " ms" << Qt::endl;

    const QString remindFile = workFolder + QStringLiteral("/reminders.rem");
    if (!RemindFile::write(remindFile, entries)) {
        out() << "error: cannot write " << remindFile << Qt::endl;
        return;
    }
    benchRemind(remindFile, time, report, scanMs, lines);
}
