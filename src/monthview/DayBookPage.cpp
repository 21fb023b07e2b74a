/*
 * Reads one day's diary events, builds the day book page from them through DayBookText, lays it
 * out at a fixed page width and prints it. build loads the text with a marker line and a closing
 * brace into a throwaway document, finds the line the marker lands on and picks the number of
 * filler lines from that. load and print both call preparePage, so the measurement, the screen and
 * the paper share one font and one tab stop. lineOf and lineCount force the whole layout before
 * they count lines.
 */
#include "DayBookPage.h"

#include "Database.h"
#include "RtfReader.h"
#include "Session.h"
#include "TextHelpers.h"

#include <QAbstractTextDocumentLayout>
#include <QLoggingCategory>
#include <QPagedPaintDevice>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <memory>

namespace {
Q_LOGGING_CATEGORY(lcDayBook, "chronoleaf.daybook")
const QString kFmeoFlag = QStringLiteral("Y");
} // namespace

QString DayBookPage::daySql(bool fmeoShown)
{
    // %1 is either empty or the FMEO clause, which ends in its own blank so that ORDER BY stays a
    // separate word; read binds the third parameter only in the second case.
    return QStringLiteral("SELECT PositionValue, Description,Value1,Value2,FileNamePath "
                          "FROM DailyEvents "
                          "WHERE UserPK = ? AND YYYYMMDD = ? %1"
                          "ORDER BY PositionValue, EventPK")
        .arg(fmeoShown ? QString() : QStringLiteral("AND FMEO <> ? "));
}

QList<DayBookEntry> DayBookPage::read(Session &session, const QDate &date, bool *ok)
{
    QList<DayBookEntry> entries;
    Statement query(session.db, daySql(session.fmeoShown));
    query.bind(1, session.user.key).bind(2, DayKey(date));
    // The third parameter exists only when the SQL carries the FMEO clause.
    if (!session.fmeoShown)
        query.bind(3, kFmeoFlag);
    while (query.next())
        entries.append({query.text(1), query.text(2), query.text(3), query.text(4)});
    // ok is read from the statement after the last row, so an empty list with ok true is an empty
    // day, and a list with ok false must not be shown as the day.
    if (!query.isValid())
        qCWarning(lcDayBook) << "reading the day's events failed";
    if (ok)
        *ok = query.isValid();
    return entries;
}

void DayBookPage::preparePage(QTextDocument &document)
{
    // The family list lets the font fall back to Liberation Sans where Arial is not installed.
    QFont font(QStringList{QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    QTextOption option = document.defaultTextOption();
    option.setTabStopDistance(kTabStop);
    document.setDefaultTextOption(option);
}

bool DayBookPage::load(QTextDocument &document, const QString &rtf)
{
    // Defaults are set before reading, so RTF that sets no font or tab stops of its own takes
    // these; the text width is set afterwards so the lines break at the page width.
    preparePage(document);
    const bool ok = RtfReader::read(rtf, &document);
    document.setTextWidth(kPageWidth);
    return ok;
}

int DayBookPage::lineOf(QTextDocument &document, int position)
{
    // Block layouts may have no lines until the layout has run; without this call the sums below
    // could count 0.
    document.documentLayout()->documentSize(); // finishes the layout
    const QTextBlock target = document.findBlock(position);
    int line = 0;
    // Example: blocks of 2 and 3 lines, position on the second line of the third block gives 2 + 3
    // + 1 = 5. A position past the end finds no block, so the loop sums every line.
    for (QTextBlock block = document.begin(); block.isValid() && block != target; block = block.next())
        line += block.layout()->lineCount();
    if (target.isValid()) {
        const QTextLine within = target.layout()->lineForTextPosition(position - target.position());
        if (within.isValid())
            line += within.lineNumber();
    }
    return line;
}

int DayBookPage::lineCount(QTextDocument &document)
{
    document.documentLayout()->documentSize();
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    return lines;
}

DayBookPage::Built DayBookPage::build(const QString &userName, const QDate &date,
                                      const QList<DayBookEntry> &entries, const QLocale &locale)
{
    QString rtf = DayBookText::head(userName, date, locale);
    for (const DayBookEntry &entry : entries)
        rtf += DayBookText::entry(entry);

    // Measure where the text ends. The marker is looked for from the end,
    // so an event that happens to contain it cannot move the measurement.
    QTextDocument measure;
    // The closing brace ends the RTF group that the head opens, since the real closing is not
    // added yet.
    load(measure, rtf + DayBookText::markerLine() + QStringLiteral("}"));
    const qsizetype markerAt = measure.toPlainText().lastIndexOf(DayBookText::marker());
    Built built;
    built.markerLine = markerAt < 0 ? 0 : lineOf(measure, int(markerAt));
    built.fillerLines = DayBookText::fillerLines(built.markerLine);
    // The marker line is left out of the kept text; only its measured line number decides the
    // filler.
    built.rtf = rtf + DayBookText::closing(built.markerLine);
    return built;
}

void DayBookPage::print(const QTextDocument &document, QPagedPaintDevice *device)
{
    // The copy takes the page defaults and page size, so the document on screen keeps its layout.
    std::unique_ptr<QTextDocument> copy(document.clone());
    preparePage(*copy);
    if (device->pageLayout().margins().isNull())
        device->setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    // A page as wide as the screen's and as tall as the printable area's
    // proportions: QTextDocument then scales it onto the paper unchanged.
    const qreal ratio = device->height() > 0 && device->width() > 0 ? qreal(device->height()) / device->width() : 1.4;
    copy->setPageSize(QSizeF(kPageWidth, kPageWidth * ratio));
    copy->print(device);
}
