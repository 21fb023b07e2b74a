/*
 * Converts free text to and from its stored form, with apostrophes held as a marker, and builds
 * yyyymmdd day keys as numbers and as zero-padded text, plus the open bounds of a month's keys.
 */
#include "TextHelpers.h"

namespace {
const QString kApostropheMarker = QStringLiteral("{aPoSTrAPHY}");
}

QString EscapeText(const QString &text)
{
    // Both directions trim, so surrounding spaces are lost on a round trip.
    QString result = text.trimmed();
    result.replace(QLatin1Char('\''), kApostropheMarker);
    return result;
}

QString UnescapeText(const QString &text)
{
    QString result = text.trimmed();
    result.replace(kApostropheMarker, QStringLiteral("'"));
    return result;
}

qint64 DayKey(int year, int month, int day)
{
    // Example: year 7, month 11, day 4 give 71104 here, while DayKeyText pads the same values to
    // "00071104".
    return qint64(year) * 10000 + month * 100 + day;
}

QString DayKeyText(int year, int month, int day)
{
    return QStringLiteral("%1%2%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

qint64 MonthKeyLow(int year, int month)
{
    // Day 0 and day 32 fall outside every real day, so a strict range between them holds days 1 to
    // 31.
    return DayKey(year, month, 0);
}

qint64 MonthKeyHigh(int year, int month)
{
    return DayKey(year, month, 32);
}
