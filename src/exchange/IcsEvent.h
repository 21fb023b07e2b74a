#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

// One diary event as the calendar exchange moves it: the texts as the user
// sees them (apostrophes, LF line breaks), the reminder columns as stored
// (a Null stays Null, so a round trip is exact).
struct IcsEvent
{
    qint64 key = 0; // EventPK; 0 for an event read from a file
    QString uid;
    QDate date;
    qint64 position = 0;
    QString description;
    QString value1;
    QString value2;
    int icon = 22;
    bool fmeo = false;
    QString filePath;
    bool filePathNull = false; // no file column written at all (kept Null)
    qint64 lastModified = 0; // seconds since 1970 (UTC); 0: unknown

    // RemindDay, RemindRepeat, RemindCheck, RemindCriteria, REPEAT_Day,
    // OF_Day, OF_NameDay, OF_Week, OF_Month, OF_Year, OF_Ordinal.
    QVariantList reminder;

    // The stored columns an import writes, in the order of storedValues().
    static QStringList storedColumns();
    QVariantList storedValues() const;

    // The SELECT list that fromRow reads, from DailyEvents.
    static QString selectColumns();
    static IcsEvent fromRow(const QVariantList &row);

    static const QStringList &reminderColumns();
};

// Stored values compare as their text, Null apart from empty.
bool SameStoredValues(const QVariantList &a, const QVariantList &b);
