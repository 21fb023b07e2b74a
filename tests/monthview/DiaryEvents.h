/*
 * Builds DailyEvents rows for the month view tests. A DiaryEvent holds one row with defaults of
 * user 1, icon 22, FMEO "N" and no file. The chained setters override those defaults, and
 * insertEvent writes the row with every column bound, returning db.execute's result.
 */
#pragma once

// Writes DailyEvents rows for the month view tests, every value bound.

#include "Database.h"

#include <QString>
#include <QVariant>

struct DiaryEvent
{
    DiaryEvent(qint64 key, qint64 dayKey, qint64 position, const QString &description)
        : key(key)
        , dayKey(dayKey)
        , position(position)
        , description(description)
    {
    }

    // Each setter returns *this, so calls chain on a temporary, as in
    // DiaryEvent(...).forUser(2).withFile(...).
    DiaryEvent &forUser(qint64 userKey) { user = userKey; return *this; }
    DiaryEvent &withValues(const QString &first, const QString &second = {}) { value1 = first; value2 = second; return *this; }
    DiaryEvent &withIcon(int index) { icon = index; return *this; }
    DiaryEvent &withFile(const QString &path) { file = path; return *this; }
    DiaryEvent &forMyEyesOnly() { fmeo = QStringLiteral("Y"); return *this; }

    qint64 key;
    qint64 dayKey; // yyyymmdd
    qint64 position;
    QString description;
    qint64 user = 1;
    QString value1;
    QString value2;
    int icon = 22;
    QString fmeo = QStringLiteral("N");
    QString file;
};

inline bool insertEvent(Database &db, const DiaryEvent &e)
{
    // An empty file path is bound as a null QVariant, so FileNamePath is stored as NULL and not as
    // an empty string.
    return db.execute(QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD,PositionValue,Description,"
                                     "Value1,Value2,EventIcon,FMEO,FileNamePath) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                      {e.key, e.user, e.dayKey, e.position, e.description, e.value1, e.value2, e.icon, e.fmeo,
                       e.file.isEmpty() ? QVariant() : QVariant(e.file)});
}
