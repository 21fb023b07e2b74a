/*
 * Reads the current user's events from DailyEvents and writes them as one iCalendar file.
 * readEvents builds one SELECT from a caller's extra condition and parameters and appends the rows
 * as IcsEvent. writeFile turns that list into text with IcsFormat and saves it through QSaveFile.
 * exportRange filters by date; exportEvents filters by key in slices and then sorts again.
 */
#include "IcsExport.h"

#include "Database.h"
#include "IcsEvent.h"
#include "IcsFormat.h"
#include "Session.h"
#include "TextHelpers.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSaveFile>

#include <algorithm>

Q_LOGGING_CATEGORY(lcExchange, "chronoleaf.exchange")

namespace IcsExport {

namespace {

// Appends the user's events that meet `condition`; false on a read error.
bool readEvents(Session &session, const QString &condition, const QVariantList &params, QList<IcsEvent> &events,
                QString &error)
{
    // The bound values follow placeholder order: the user key first, then the caller's, because
    // the condition comes after the WHERE clause's own placeholder.
    QString sql = QStringLiteral("SELECT %1 FROM DailyEvents WHERE UserPK = ?").arg(IcsEvent::selectColumns());
    QVariantList bound{session.user.key};
    if (!session.fmeoShown)
        sql += QStringLiteral(" AND FMEO <> 'Y'");
    sql += condition + QStringLiteral(" ORDER BY YYYYMMDD, PositionValue, EventPK");
    bound += params;

    Statement rows(session.db, sql, bound);
    while (rows.next()) {
        QVariantList row;
        for (int c = 0; c < rows.columnCount(); ++c)
            row.append(rows.value(c));
        events.append(IcsEvent::fromRow(row));
    }
    // Checked after the loop, so a failure partway through returns false even though earlier rows
    // were already appended.
    if (!rows.isValid()) {
        qCWarning(lcExchange) << "export: reading the events failed";
        error = rows.error();
        return false;
    }
    return true;
}

IcsExportResult writeFile(const QList<IcsEvent> &events, const QString &file)
{
    IcsExportResult result;
    QSaveFile out(file);
    // If any step fails, QSaveFile leaves the target untouched; its error text goes into the
    // result and count stays 0.
    if (!out.open(QIODevice::WriteOnly) || out.write(IcsFormat::calendarText(events, QDateTime::currentDateTimeUtc())) < 0
        || !out.commit()) {
        qCWarning(lcExchange) << "export: writing the file failed";
        result.error = out.errorString();
        return result;
    }
    result.ok = true;
    result.count = int(events.size());
    return result;
}

} // namespace

IcsExportResult exportRange(Session &session, const QString &file, const QDate &from, const QDate &to)
{
    QString condition;
    QVariantList params;
    if (from.isValid()) {
        condition += QStringLiteral(" AND YYYYMMDD >= ?");
        params.append(DayKey(from));
    }
    if (to.isValid()) {
        condition += QStringLiteral(" AND YYYYMMDD <= ?");
        params.append(DayKey(to));
    }
    QList<IcsEvent> events;
    IcsExportResult failed;
    if (!readEvents(session, condition, params, events, failed.error))
        return failed;
    return writeFile(events, file);
}

IcsExportResult exportEvents(Session &session, const QList<qint64> &eventKeys, const QString &file)
{
    // The keys are bound, a slice at a time: the database takes a limited
    // number of parameters per statement.
    constexpr int kSlice = 500;
    QList<IcsEvent> events;
    IcsExportResult failed;
    // For example, 1200 keys give three queries of 500, 500 and 200 keys. An empty list runs none
    // and writes an empty calendar.
    for (qsizetype first = 0; first < eventKeys.size(); first += kSlice) {
        QStringList marks;
        QVariantList params;
        for (qint64 key : eventKeys.mid(first, kSlice)) {
            marks.append(QStringLiteral("?"));
            params.append(key);
        }
        if (!readEvents(session, QStringLiteral(" AND EventPK IN (%1)").arg(marks.join(u',')), params, events,
                        failed.error))
            return failed;
    }
    // Each slice comes back sorted on its own, so the merged list is sorted again by date and
    // position; the stable sort keeps the read order for ties.
    std::stable_sort(events.begin(), events.end(), [](const IcsEvent &a, const IcsEvent &b) {
        return a.date != b.date ? a.date < b.date : a.position < b.position;
    });
    return writeFile(events, file);
}

} // namespace IcsExport
