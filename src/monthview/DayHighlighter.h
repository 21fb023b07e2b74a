#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

class Session;

// How one day's number strip is coloured and what its tool tip says.
struct DayHighlight
{
    QColor fore = defaultFore();
    QColor back = defaultBack();
    QString toolTip;

    // The colour the day number is drawn in: the fore colour when it can be
    // read on the back colour, else black or white, whichever stands out
    // more (a scheme may pick a dark back colour and leave the fore one).
    QColor readableFore() const;

    static QColor defaultFore() { return QColor(128, 0, 0); }
    static QColor defaultBack() { return QColor(0xE0, 0xE0, 0xE0); }
};

// Works out the highlights of days 1..31 of a month (element 0 is day 1).
// The month view calls it on every redraw; missing elements count as not
// highlighted.
using DayHighlighter = std::function<QList<DayHighlight>(Session &session, int year, int month)>;

QList<DayHighlight> NoDayHighlights();
