#pragma once

#include "DayBookText.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

class QPagedPaintDevice;
class QTextDocument;
class Session;

// The day book page of one day: the events read from the diary, the RTF
// text built from them and padded on the laid-out page, and the page
// printed. No widget is involved: the layout is the document's own, at the
// width of a printed page, so the screen, the measurement and the paper
// break lines alike.
class DayBookPage
{
public:
    // Text width of the page in pixels (6.5 inches: a letter or A4 sheet
    // less its margins) and the default tab stop (720 twips).
    static constexpr int kPageWidth = 624;
    static constexpr int kTabStop = 48;

    struct Built
    {
        QString rtf;
        int markerLine = 0; // line number of the measurement marker
        int fillerLines = 0;
    };

    // The events of the current user on one day, in their position order;
    // "For My Eyes Only" rows only while they are shown. False on a read
    // error (never taken as an empty day).
    static QString daySql(bool fmeoShown);
    static QList<DayBookEntry> read(Session &session, const QDate &date, bool *ok);

    // Builds the page and pads it to DayBookText::kPageLines lines.
    static Built build(const QString &userName, const QDate &date, const QList<DayBookEntry> &entries,
                       const QLocale &locale = QLocale());

    // Sets the page's default font, margins and tab stops.
    static void preparePage(QTextDocument &document);
    // Reads the RTF into the document and lays it out at the page width.
    static bool load(QTextDocument &document, const QString &rtf);

    // Line number (from 0) of a character position in the laid-out page,
    // counting wrapped lines; the number of lines of the whole page.
    static int lineOf(QTextDocument &document, int position);
    static int lineCount(QTextDocument &document);

    // Prints the laid-out page with the line breaks of the screen: the
    // layout is kept and scaled to the device's printable width.
    static void print(const QTextDocument &document, QPagedPaintDevice *device);
};
