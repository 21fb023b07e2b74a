#pragma once

#include <QString>

// One event of the find window's list, as shown: the texts trimmed and
// unescaped, the date as "09 May 2007".
struct FoundEntry
{
    static constexpr int kFmeoIcon = 9; // a private event, whatever its own icon

    qint64 eventKey = 0;
    qint64 dayKey = 0; // yyyymmdd
    int icon = 0;      // index into the event image list
    QString date;
    QString description;
    QString value1;
    QString value2;
    QString file;

    // "X" and the event key, the list item's key.
    QString key() const { return QStringLiteral("X%1").arg(eventKey); }

    // The day key as shown in the list: two-digit day, abbreviated month
    // name, four-digit year.
    static QString dateText(qint64 dayKey);
};
