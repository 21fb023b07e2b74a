#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

// One event of the day book, its fields as stored (escaped, Null read as
// empty).
struct DayBookEntry
{
    QString description;
    QString value1;
    QString value2;
    QString fileNamePath;
};

// The RTF text of a day book page: the owner's name, the date in large type
// and the day's events one paragraph each, closed by filler lines up to a
// page length. Building the text needs no widget; where the filler lines
// start is measured on the laid-out page (DayBookPage).
//
// Every text that comes from the user or the diary goes through rtfText,
// so no event can end the page or add formatting of its own.
class DayBookText
{
public:
    // The page is padded until the marker line reaches this line number.
    static constexpr int kPageLines = 30;
    // Blanks of the spacer paragraph before each event.
    static constexpr int kSpacerBlanks = 77;
    // The name field is always this wide, so the head line keeps its width.
    static constexpr int kNameWidth = 98;
    static constexpr int kMonthWidth = 10;

    // (n \ 4) + 1 tab characters.
    static QString tabs(int n);

    // Plain text written safely into RTF: backslash and braces escaped,
    // everything outside printable ASCII (tab aside) as \uN?.
    static QString rtfText(const QString &text);
    // Like rtfText, with each line break (CR LF, CR or LF) starting a new
    // paragraph with the event margins.
    static QString rtfParagraphs(const QString &text);

    // Font table, colour table, name, day, weekday, year, month and the
    // rule under them.
    static QString head(const QString &userName, const QDate &date, const QLocale &locale = QLocale());
    // The spacer line and the event's paragraph.
    static QString entry(const DayBookEntry &entry);
    // The event's text as the page shows it (still RTF-escaped).
    static QString entryText(const DayBookEntry &entry);

    // The measurement line appended after the events.
    static QString markerLine();
    static QString marker() { return QStringLiteral("$%15GY#"); }
    // How many filler lines a page gets when its marker sits on that line.
    static int fillerLines(int markerLine) { return markerLine < kPageLines ? kPageLines - markerLine : 0; }
    // Closing spacer, the filler lines, the closing rule and the end.
    static QString closing(int markerLine);

    static QString spacer();
    static QString fillerLine() { return QStringLiteral("\\par \\cf0\\fs21\\  "); }
};
