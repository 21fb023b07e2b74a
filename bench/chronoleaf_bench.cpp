// Builds a large diary in a temporary folder and times what a user waits
// for: opening the diary, reading a month, filling the month grid,
// switching the month in the window, logging in, refreshing one day and
// working out a month's day highlights, the reminder scan and a search. Prints one
// line per figure: "<figure> <median> ms".

#include "AppPaths.h"
#include "DayEntriesQuery.h"
#include "Database.h"
#include "DiaryInstaller.h"
#include "FindBench.h"
#include "MonthHighlights.h"
#include "MonthSwitchBench.h"
#include "PasswordHash.h"
#include "PromptService.h"
#include "ReminderScanBench.h"
#include "RepeaterItems.h"
#include "Session.h"
#include "SettingsStore.h"
#include "TextHelpers.h"
#include "frmMonthView.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

// generate adds users 2 to kUsers; events are spread over all of keys 1 to kUsers.
constexpr int kUsers = 5;
constexpr int kFirstYear = 1990;
// Event years run kFirstYear to kFirstYear+39, since bounded(40) gives 0 to 39.
constexpr int kYears = 40;
// The highlights of the first user: applied schemes and their rules, a
// quarter of them every-n-th-day rules.
constexpr int kSchemes = 50;
// Rule k goes to scheme 1+(k-1)%kSchemes, so each scheme gets 20 rules.
constexpr int kRules = 1000;

// One stream shared by every message keeps the buffered output in order.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Times each run in nanoseconds, converts to milliseconds, sorts, and takes the element at size/2,
// so runs must be at least 1; 25 runs give index 12, the 13th fastest.
double medianMs(int runs, const std::function<void(int run)> &work)
{
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work(run);
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// The figures asked for on the command line (all when none were).
QStringList g_figures;
// The medians printed so far, for the ratios printed beside them.
QHash<QString, double> g_printed;

bool wanted(const char *figure)
{
    // An empty list means every figure is wanted.
    return g_figures.isEmpty() || g_figures.contains(QLatin1String(figure));
}

void report(const char *figure, double ms)
{
    out() << figure << ' ' << QString::number(ms, 'f', 3) << " ms\n";
    // Stored before the ratio check; value() gives 0 for a figure not yet printed, so the ratio
    // appears only when month-fill ran earlier.
    g_printed.insert(QLatin1String(figure), ms);
    // What the user waits for beside the work the data side does for it.
    if (qstrcmp(figure, "month-switch") == 0 && g_printed.value(QStringLiteral("month-fill")) > 0)
        out() << "# month-switch is " << QString::number(ms / g_printed.value(QStringLiteral("month-fill")), 'f', 1)
              << "x month-fill\n";
    // Flushed so each figure shows as soon as it is measured.
    out().flush();
}

// Times `work` when the figure was asked for.
void timed(const char *figure, int runs, const std::function<void(int run)> &work)
{
    // A figure not asked for never runs its work.
    if (wanted(figure))
        report(figure, medianMs(runs, work));
}

bool generateHighlights(Database &db, QRandomGenerator &random)
{
    // Every scheme belongs to user 1, is applied, and has a priority equal to its key.
    for (int scheme = 1; scheme <= kSchemes; ++scheme) {
        if (!db.execute(QStringLiteral("INSERT INTO CalSetup (CalSetupPK,UserPK,CalSetupName,Priority,Applied,FMEO) "
                                       "VALUES (?,1,?,?,?,?)"),
                        {scheme, QStringLiteral("Scheme %1").arg(scheme), scheme, "Y", "N"}))
            return false;
    }
    // Prepared once, then reset and rebound for each rule.
    Statement insert(db, QStringLiteral(
        "INSERT INTO CalEntry (CalEntryPK,CalSetupPK,NameDay,DayCount,WeekCount,MonthCount,YearCount,Description,"
        "ColorSpec,BkColorSpec,IncExec,RepeatDay,ComboList,YYYYMMDD) VALUES (?,?,?,?,?,?,?,?,128,?,0,?,?,?)"));
    for (int key = 1; key <= kRules; ++key) {
        const int year = kFirstYear + int(random.bounded(kYears));
        const int month = 1 + int(random.bounded(12));
        const QDate anchor(year, month, 1 + int(random.bounded(QDate(year, month, 1).daysInMonth())));
        // Every fourth key is an every-N-th-day rule with N from kSmallestN to kSmallestN+361; the
        // rest pick uniformly among the repeaters below the first every-N-th-day index.
        const int repeater = key % 4 == 0
            ? RepeaterItems::everyNthDayIndex(RepeaterItems::kSmallestN + int(random.bounded(362)))
            : int(random.bounded(RepeaterItems::kFirstEveryNthDay));
        const RuleFields f = *RepeaterItems::fields(repeater, anchor);
        insert.reset();
        // ColorSpec is fixed at 128 in the SQL; only the background colour is random, over 24
        // bits.
        insert.bindAll({key, 1 + (key - 1) % kSchemes, f.nameDay, f.dayCount, f.weekCount, f.monthCount, f.yearCount,
                        QStringLiteral("Rule %1").arg(key), qint64(random.bounded(0x1000000)), f.repeatDay, repeater,
                        RepeaterItems::anchorText(anchor)});
        if (!insert.exec())
            return false;
    }
    return true;
}

bool generate(const QString &folder, const QByteArray &key, qint64 events)
{
    if (!DiaryInstaller::install(folder, key, QStringLiteral("ChronoLeaf")))
        return false;
    Database db;
    if (!DiaryInstaller::openDiary(db, folder, key))
        return false;
    // All users, events and highlights go into one transaction, committed only at the end.
    Transaction transaction(db);
    // Hashed once and reused for both passwords of every added user.
    const QString hash = HashPassword(QStringLiteral("bench"));
    for (int user = 2; user <= kUsers; ++user) {
        if (!db.execute(QStringLiteral("INSERT INTO UserData (UserPK,UserFullName,UserName,UserPass,FMEOPass,CreateDate,"
                                       "UQuestion,UAnswer) VALUES (?,?,?,?,?,20070101,'','')"),
                        {user, QStringLiteral("Bench User %1").arg(user), QStringLiteral("bench%1").arg(user), hash, hash}))
            return false;
    }
    static const char *const words[] = {"Meeting", "Doctor", "Lunch with Sam", "Pay rent", "Call mother",
                                        "Dentist's appointment", "Gym", "Project review", "Birthday party",
                                        "Read \"War and Peace\"", "Car service", "Flight to Oslo"};
    // A fixed seed builds the same diary for the same event count; the same generator then feeds
    // generateHighlights, so the highlights also depend on the event count.
    QRandomGenerator random(20261213);
    Statement insert(db, QStringLiteral(
        "INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD,PositionValue,Description,Value1,Value2,EventIcon,FMEO,"
        "TemplatePK,FileNamePath) VALUES (?,?,?,?,?,?,?,?,?,0,?)"));
    for (qint64 key = 1; key <= events; ++key) {
        const int year = kFirstYear + int(random.bounded(kYears));
        const int month = 1 + int(random.bounded(12));
        const QDate first(year, month, 1);
        const int day = 1 + int(random.bounded(first.daysInMonth()));
        const QString description = EscapeText(QString::fromUtf8(words[random.bounded(int(std::size(words)))]));
        insert.reset();
        // Position is 1 to 19 since the upper bound is exclusive; one row in four gets a two-line
        // Value2, one in twenty is FMEO, one in fifty carries a file path.
        insert.bindAll({key, 1 + int(random.bounded(kUsers)), DayKey(year, month, day), int(random.bounded(1, 20)),
                        description, QStringLiteral("%1").arg(random.bounded(1000)),
                        random.bounded(4) == 0 ? QStringLiteral("line one\r\nline two") : QString(),
                        17 + int(random.bounded(6)), random.bounded(20) == 0 ? "Y" : "N",
                        random.bounded(50) == 0 ? QStringLiteral("/home/user/Documents/file.pdf") : QString()});
        if (!insert.exec())
            return false;
    }
    // Inside the same transaction, so a failure here leaves nothing committed.
    if (!generateHighlights(db, random))
        return false;
    return transaction.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    // Runs without a display unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times ChronoLeaf on a generated diary."));
    parser.addHelpOption();
    QCommandLineOption eventsOption(QStringLiteral("events"), QStringLiteral("Number of events (default 1000000)."),
                                    QStringLiteral("n"), QStringLiteral("1000000"));
    QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs per figure (default 25)."),
                                  QStringLiteral("n"), QStringLiteral("25"));
    QCommandLineOption figuresOption(QStringLiteral("figures"),
                                     QStringLiteral("Comma-separated figures to time (default all); "
                                                    "e.g. month-fill,month-switch for a profile."),
                                     QStringLiteral("names"));
    parser.addOption(eventsOption);
    parser.addOption(runsOption);
    parser.addOption(figuresOption);
    parser.process(app);
    // Empty parts are skipped, so an empty --figures value means all figures.
    g_figures = parser.value(figuresOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // A value that is not a number reads as 0, which builds a diary with no events.
    const qint64 events = parser.value(eventsOption).toLongLong();
    // At least one run, so medianMs always has an element to return.
    const int runs = qMax(1, parser.value(runsOption).toInt());

    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("ChronoLeaf/"));
    const QByteArray key = "bench-key";
    QElapsedTimer buildTimer;
    buildTimer.start();
    if (!generate(folder, key, events)) {
        out() << "error: cannot build the diary\n";
        return 1;
    }
    out() << "# diary: " << events << " events, " << kUsers << " users, " << kYears << " years, " << kSchemes
          << " applied calendar schemes with " << kRules << " rules, built in " << buildTimer.elapsed() << " ms\n";

    // Each timed run closes and reopens it, so the open time includes closing the previous handle.
    Database db;
    // Opened once even when its time was not asked for.
    timed("open", runs, [&](int) {
        db.close();
        if (!DiaryInstaller::openDiary(db, folder, key))
            qFatal("cannot open the diary");
    });
    // When "open" was not wanted the lambda never ran, so the diary is opened here.
    if (!db.isOpen() && !DiaryInstaller::openDiary(db, folder, key))
        qFatal("cannot open the diary");

    SettingsStore settings(root.filePath(QStringLiteral("settings.ini")));
    CurrentUser user{1, QStringLiteral("Default User"), QStringLiteral("Default User")};
    PromptService prompts(settings, user);
    // Every prompt is answered OK, so no dialog waits for input during timing.
    prompts.setResponder([](const PromptRequest &) { return PromptReply{QStringLiteral("OK")}; });
    Session session(db, settings, prompts, user);
    session.appFolder = folder;
    // Starting position only; month-fill and day-refresh overwrite these fields.
    session.currYear = 2010;
    session.currMonth = 1;
    session.currDay = 15;

    // Each run reads another month, so no run is served by the last one's cache.
    auto monthOf = [](int run) { return QDate(kFirstYear, 1, 1).addMonths((run * 7) % (kYears * 12)); };
    qint64 rows = 0;
    timed("month-query", runs, [&](int run) {
        const QDate month = monthOf(run);
        rows = 0;
        // The callback only counts, so this times the query and row reading alone.
        DayEntriesQuery::forMonth(session, month.year(), month.month(), [&rows](const DayEntry &) { ++rows; });
    });
    if (wanted("month-query"))
        out() << "# month-query reads about " << rows << " rows per month\n";

    frmMonthView view(session);
    view.resize(1280, 800);
    view.show();
    // Shown and laid out before timing, so the first layout is not counted.
    QCoreApplication::processEvents();
    timed("month-fill", runs, [&](int run) {
        const QDate month = monthOf(run);
        session.currYear = month.year();
        session.currMonth = month.month();
        view.fillDayEntries();
    });
    timed("day-refresh", runs, [&](int run) {
        // Days 1 to 28 exist in every month.
        session.currDay = 1 + run % 28;
        view.refreshCurrDay();
    });
    benchMonthSwitch(session, QDate(kFirstYear, 1, 1), runs, medianMs, report, wanted);

    int highlighted = 0;
    timed("highlight-month", runs, [&](int run) {
        const QDate month = monthOf(run);
        highlighted = 0;
        // A day counts as highlighted when its tooltip is not empty.
        for (const DayHighlightResult &day : MonthHighlights::forMonth(session, month.year(), month.month()))
            highlighted += day.toolTip.isEmpty() ? 0 : 1;
    });
    if (wanted("highlight-month"))
        out() << "# highlight-month colours about " << highlighted << " days per month\n";
    // Either name runs the whole reminder benchmark, which adds a user with its own events to the
    // diary, after the other figures.
    if (wanted("remind") || wanted("reminder-scan"))
        benchReminderScan(db, root.path(), [runs](const auto &work) { return medianMs(runs, work); }, report);
    if (wanted("find-words") || wanted("find-floor"))
        benchFind(session, runs, medianMs, report);
    return 0;
}
