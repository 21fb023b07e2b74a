#pragma once

// Events with reminders written straight into a test diary.

#include "Database.h"
#include "RepeaterList.h"
#include "TextHelpers.h"

#include <QDate>
#include <QtTest>

struct ReminderEvent
{
    qint64 key = 1;
    QDate date;
    int choice = 0; // repeater choice on the event's date; kNoRule: saved without a rule
    QVariant remindDay;
    QString remindCheck = QStringLiteral("1");
    QString fmeo = QStringLiteral("N");
    QString description = QStringLiteral("Event");
    QString value1;
    QString value2;
    qint64 user = 1;

    static constexpr int kNoRule = -1;
};

inline bool insertReminderEvent(Database &db, const ReminderEvent &e)
{
    QVariantList rule{QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    if (e.choice != ReminderEvent::kNoRule) {
        const RepeatRule made = *RepeaterList::forDate(e.date.day(), e.date.month(), e.date.year())->rule(e.choice);
        rule = made.boundValues() << made.ordinalValue();
    }
    const bool ok = db.execute(
        QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD,PositionValue,Description,Value1,Value2,"
                       "EventIcon,FMEO,RemindDay,RemindCheck,REPEAT_Day,OF_Day,OF_NameDay,OF_Week,OF_Month,OF_Year,"
                       "OF_Ordinal) "
                       "VALUES (?,?,?,1,?,?,?,18,?,?,?,?,?,?,?,?,?,?)"),
        QVariantList{e.key, e.user, DayKey(e.date), EscapeText(e.description), e.value1, e.value2, e.fmeo,
                     e.remindDay, e.remindCheck}
            + rule);
    if (!ok)
        qWarning("insert failed: %s", qPrintable(db.lastError()));
    return ok;
}
