/*
 * Builds the window title and the day-highlight message texts from plain values, with the fixed
 * words passed through tr.
 */
#include "MonthViewText.h"

QString MonthViewText::windowTitle(const QString &userName, const QDate &current, const QTime &now,
                                   const QLocale &locale)
{
    // The year is zero-padded to four digits and the day to two (5 gives 05). dayOfWeek counts
    // from 1 = Monday, as QLocale::dayName expects, and AP puts the time in 12-hour form with AM
    // or PM.
    return tr("ChronoLeaf") + QStringLiteral("      ") + userName + tr("  Logged in ")
        + locale.dayName(current.dayOfWeek(), QLocale::LongFormat) + QStringLiteral("  ")
        + QStringLiteral("%1").arg(current.year(), 4, 10, QLatin1Char('0')) + QLatin1Char(' ')
        + locale.monthName(current.month(), QLocale::LongFormat) + QLatin1Char(' ')
        + QStringLiteral("%1").arg(current.day(), 2, 10, QLatin1Char('0')) + QStringLiteral("   ")
        + now.toString(QStringLiteral("hh:mm:ss AP"));
}

QString MonthViewText::dayStripMessage(const QString &toolTip)
{
    // An empty tool tip means no highlight. Either way the right-click hint follows after a blank
    // line.
    const QString head = toolTip.isEmpty()
        ? tr("This day is not highlighted in any Calendar Schemes selected to apply")
        : tr("The day is highlighted as:") + QLatin1Char('\n') + toolTip;
    return head + QStringLiteral("\n\n")
        + tr("You may right click and press \"Edit Calendar Schemes\" to change day highlights");
}

QString MonthViewText::showDayHighlightsMessage(const QString &toolTip)
{
    return toolTip.isEmpty() ? tr("Calendar has nothing to show for this day")
                             : tr("The day is marked in the calendar as:") + QLatin1Char('\n') + toolTip;
}

QString MonthViewText::dayCaption(int day)
{
    return QLatin1Char(' ') + QString::number(day);
}
