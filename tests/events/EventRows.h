/*
 * Test helpers that read diary rows back as maps from column name to value, so tests can compare
 * what the editor stored. The column lists are built once, on first use, and readRow serves both
 * the event reader and the template reader.
 */
#pragma once

// Reads back what the editor left in the diary, column by column.

#include "Database.h"

#include <QStringList>
#include <QVariantMap>

inline const QStringList &eventColumns()
{
    static const QStringList columns{
        "EventPK",      "UserPK",       "YYYYMMDD",    "PositionValue",  "Description", "Value1",
        "Value2",       "EventIcon",    "FMEO",        "TemplatePK",     "FileNamePath", "RemindDay",
        "RemindRepeat", "RemindCheck",  "RemindCriteria", "REPEAT_Day",  "OF_Day",      "OF_NameDay",
        "OF_Week",      "OF_Month",     "OF_Year",     "OF_Ordinal",
    };
    return columns;
}

inline const QStringList &reminderColumns()
{
    static const QStringList columns{"RemindDay", "RemindRepeat", "RemindCheck", "RemindCriteria", "REPEAT_Day",
                                     "OF_Day",    "OF_NameDay",   "OF_Week",     "OF_Month",       "OF_Year",
                                     "OF_Ordinal"};
    return columns;
}

inline QVariantMap readRow(Database &db, const QString &table, const QString &keyColumn, qint64 key,
                           const QStringList &columns)
{
    // Column, table and key-column names go into the SQL text as given; only the key is bound as a
    // parameter. Values are taken by their position in the column list.
    Statement row(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columns.join(u','), table, keyColumn),
                  {key});
    QVariantMap values;
    // A missing row yields an empty map, which a test can tell apart from a found row.
    if (!row.next())
        return values;
    for (int c = 0; c < columns.size(); ++c)
        values.insert(columns.at(c), row.value(c));
    return values;
}

inline QVariantMap readEvent(Database &db, qint64 key)
{
    return readRow(db, QStringLiteral("DailyEvents"), QStringLiteral("EventPK"), key, eventColumns());
}

inline QVariantMap readTemplate(Database &db, qint64 key)
{
    return readRow(db, QStringLiteral("Templates"), QStringLiteral("TempPK"), key,
                   {"TempPK", "UserPK", "FolderPK", "Description", "Value1", "Value2", "EventIcon", "FMEO",
                    "RemindDay", "RemindRepeat", "FileNamePath"});
}

inline qint64 countEvents(Database &db)
{
    // Counts every event in the table, across all users.
    return db.selectValue(QStringLiteral("SELECT COUNT(*) FROM DailyEvents")).toLongLong();
}
