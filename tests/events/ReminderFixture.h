/*
 * Helpers that build a diary event with reminder fields from a plain aggregate and insert it with
 * insertEvent, without going through the editor model. Unless choice is kNoRule, the repeat rule
 * is the item at that index in the repeater list for the event's own date, stored as its bound
 * values followed by its ordinal.
 */
#pragma once

// Events with reminders written straight into a test diary.

#include "DiaryEvents.h"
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
    DiaryEvent row(e.key, DayKey(e.date), 1, EscapeText(e.description));
    row.forUser(e.user).withValues(e.value1, e.value2).withIcon(18).withReminder(e.remindDay, {}, e.remindCheck);
    row.fmeo = e.fmeo;
    if (e.choice != ReminderEvent::kNoRule) {
        // The repeater list is built from the date, so the same choice number can name a different
        // rule on another day.
        const RepeatRule made = *RepeaterList::forDate(e.date.day(), e.date.month(), e.date.year())->rule(e.choice);
        row.withRule(made.boundValues() << made.ordinalValue());
    }
    return insertEvent(db, row);
}
