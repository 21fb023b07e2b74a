#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QString>

// Texts the month view builds for display.
class MonthViewText
{
    Q_DECLARE_TR_FUNCTIONS(MonthViewText)

public:
    // "ChronoLeaf", the user, the current date and the time of the start.
    static QString windowTitle(const QString &userName, const QDate &current, const QTime &now,
                               const QLocale &locale = QLocale());

    // Double-click on a day strip, and "Show Day Highlights": the day's
    // highlight tool tip explained.
    static QString dayStripMessage(const QString &toolTip);
    static QString showDayHighlightsMessage(const QString &toolTip);

    // The strip caption of a day: a blank, then the number.
    static QString dayCaption(int day);
};
