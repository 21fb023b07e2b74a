#pragma once

#include <QDate>
#include <QString>

// The stored form of free text: trimmed, with every apostrophe replaced by a
// marker. Kept as the storage convention of the diary file even though every
// value is bound, so that stored rows stay comparable across versions.
QString EscapeText(const QString &text);
QString UnescapeText(const QString &text);

// Day key: the eight digits yyyymmdd of a date, used as a number in the
// events table and as text in the highlight rules.
qint64 DayKey(int year, int month, int day);
inline qint64 DayKey(const QDate &date) { return DayKey(date.year(), date.month(), date.day()); }
QString DayKeyText(int year, int month, int day);

// A month's rows lie strictly between yyyymm00 and yyyymm32.
qint64 MonthKeyLow(int year, int month);
qint64 MonthKeyHigh(int year, int month);
