#pragma once

// The one way tests write DailyEvents rows: a DiaryEvent names what the row
// holds, in its stored form (texts as they stand in the columns), and
// insertEvent writes it with every value bound. Columns a test leaves alone
// keep what a fresh row has (Null, template 0).

#include "Database.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

struct DiaryEvent
{
    DiaryEvent(qint64 key, qint64 dayKey, qint64 position, const QString &description)
        : key(key)
        , dayKey(dayKey)
        , position(position)
        , description(description)
    {
    }

    DiaryEvent &forUser(qint64 userKey) { user = userKey; return *this; }
    DiaryEvent &withValues(const QString &first, const QString &second = {}) { value1 = first; value2 = second; return *this; }
    DiaryEvent &withIcon(int index) { icon = index; return *this; }
    // An empty path leaves the column Null; withStoredFile writes any text.
    DiaryEvent &withFile(const QString &path) { file = path.isEmpty() ? QVariant() : QVariant(path); return *this; }
    DiaryEvent &withStoredFile(const QString &path) { file = path; return *this; }
    DiaryEvent &forMyEyesOnly(bool privateEntry = true) { fmeo = QLatin1String(privateEntry ? "Y" : "N"); return *this; }
    DiaryEvent &fromTemplate(qint64 templateKey) { templatePk = templateKey; return *this; }
    DiaryEvent &withReminder(const QVariant &days, const QVariant &repeat, const QVariant &check)
    {
        remindDay = days;
        remindRepeat = repeat;
        remindCheck = check;
        return *this;
    }
    // REPEAT_Day, OF_Day, OF_NameDay, OF_Week, OF_Month, OF_Year and
    // (optionally) OF_Ordinal.
    DiaryEvent &withRule(const QVariantList &values)
    {
        rule = values;
        while (rule.size() < 7)
            rule.append(QVariant());
        return *this;
    }

    qint64 key;
    qint64 dayKey; // yyyymmdd
    qint64 position;
    QString description;
    qint64 user = 1;
    QString value1;
    QString value2;
    int icon = 22;
    QString fmeo = QStringLiteral("N");
    qint64 templatePk = 0;
    QVariant file;
    QVariant remindDay;
    QVariant remindRepeat;
    QVariant remindCheck;
    QVariantList rule{QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
};

inline bool insertEvent(Database &db, const DiaryEvent &e)
{
    const bool ok = db.execute(
        QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD,PositionValue,Description,Value1,Value2,"
                       "EventIcon,FMEO,TemplatePK,FileNamePath,RemindDay,RemindRepeat,RemindCheck,"
                       "REPEAT_Day,OF_Day,OF_NameDay,OF_Week,OF_Month,OF_Year,OF_Ordinal) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        QVariantList{e.key, e.user, e.dayKey, e.position, e.description, e.value1, e.value2, e.icon, e.fmeo,
                     e.templatePk, e.file, e.remindDay, e.remindRepeat, e.remindCheck}
            + e.rule);
    if (!ok)
        qWarning("insert failed: %s", qPrintable(db.lastError()));
    return ok;
}
