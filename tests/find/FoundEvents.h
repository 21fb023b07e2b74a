/*
 * FoundEventRow holds the fields a find test sets for one event, with defaults for the rest: no
 * values, no template, user 1, not private and no file. writeFoundEvent turns a row into a
 * DiaryEvent and stores it with insertEvent. Only the description and the two values go through
 * EscapeText, and the file path is written as given. Queries in the tests therefore meet the text
 * in its stored, escaped form.
 */
#pragma once

// Events for the find tests as table rows, stored as the editor stores
// them (texts in their escaped form).

#include "DiaryEvents.h"
#include "TextHelpers.h"

#include <QString>
#include <QVariant>

struct FoundEventRow
{
    FoundEventRow(qint64 key, qint64 day, const QString &description, const QString &value1 = {},
                  const QString &value2 = {}, qint64 templateKey = 0, qint64 user = 1, bool fmeo = false,
                  const QString &file = {})
        : key(key), day(day), description(description), value1(value1), value2(value2), templateKey(templateKey)
        , user(user), fmeo(fmeo), file(file)
    {
    }

    qint64 key = 0;
    qint64 day = 0; // yyyymmdd
    QString description;
    QString value1;
    QString value2;
    qint64 templateKey = 0;
    qint64 user = 1;
    bool fmeo = false;
    QString file;
};

// Returns insertEvent's result, so callers can QVERIFY each write and stop at the first row that
// fails.
inline bool writeFoundEvent(Database &db, const FoundEventRow &e)
{
    return insertEvent(db, DiaryEvent(e.key, e.day, 1, EscapeText(e.description))
                               .forUser(e.user)
                               .withValues(EscapeText(e.value1), EscapeText(e.value2))
                               .forMyEyesOnly(e.fmeo)
                               .fromTemplate(e.templateKey)
                               .withStoredFile(e.file));
}
