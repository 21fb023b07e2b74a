#pragma once

// Writes calendar schemes and day-highlight rules for the highlight tests,
// every value bound. Rule fields come from the repeater choice, as the
// scheme editor stores them.

#include "Database.h"
#include "RepeaterItems.h"
#include "TextHelpers.h"

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>

struct SchemeSpec
{
    QString name;
    int priority = 1;
    bool applied = true;
    bool fmeo = false;
    qint64 user = 1;
};

struct RuleSpec
{
    int scheme = 0; // index into the scheme list
    int repeater = 0;
    QDate anchor;
    qint64 colour = 0;
    QString text;
    int incExec = 0;
};

// Windows colour values: red in the low byte.
constexpr qint64 kRed = 0x0000FF;
constexpr qint64 kGreen = 0x00FF00;
constexpr qint64 kBlue = 0xFF0000;
constexpr qint64 kYellow = 0x00FFFF;

inline bool insertScheme(Database &db, qint64 key, const SchemeSpec &s)
{
    return db.execute(QStringLiteral("INSERT INTO CalSetup (CalSetupPK,UserPK,CalSetupName,Priority,Applied,FMEO) "
                                     "VALUES (?,?,?,?,?,?)"),
                      {key, s.user, EscapeText(s.name), s.priority, s.applied ? "Y" : "N", s.fmeo ? "Y" : "N"});
}

inline bool insertRule(Database &db, qint64 key, qint64 schemeKey, const RuleSpec &r)
{
    const std::optional<RuleFields> f = RepeaterItems::fields(r.repeater, r.anchor);
    if (!f)
        return false;
    return db.execute(QStringLiteral("INSERT INTO CalEntry (CalEntryPK,CalSetupPK,NameDay,DayCount,WeekCount,"
                                     "MonthCount,YearCount,Description,ColorSpec,BkColorSpec,IncExec,RepeatDay,"
                                     "ComboList,YYYYMMDD,OrdinalCount) VALUES (?,?,?,?,?,?,?,?,128,?,?,?,?,?,?)"),
                      {key, schemeKey, f->nameDay, f->dayCount, f->weekCount, f->monthCount, f->yearCount,
                       EscapeText(r.text), r.colour, r.incExec, f->repeatDay, r.repeater,
                       RepeaterItems::anchorText(r.anchor), f->ordinalCount});
}

// Schemes get the keys 1, 2, ... in list order, rules likewise.
inline bool insertAll(Database &db, const QList<SchemeSpec> &schemes, const QList<RuleSpec> &rules)
{
    for (int i = 0; i < schemes.size(); ++i) {
        if (!insertScheme(db, i + 1, schemes.at(i)))
            return false;
    }
    for (int i = 0; i < rules.size(); ++i) {
        if (!insertRule(db, i + 1, rules.at(i).scheme + 1, rules.at(i)))
            return false;
    }
    return true;
}

Q_DECLARE_METATYPE(SchemeSpec)
Q_DECLARE_METATYPE(RuleSpec)
