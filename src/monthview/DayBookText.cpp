/*
 * Assembles the RTF of a day book page from fixed control words and escaped text. head opens the
 * RTF group with the font and colour tables and writes the name, day, weekday, year and month;
 * entry adds a spacer and a paragraph for each event; markerLine serves only the measurement;
 * closing adds the filler lines, the rule and the brace that ends the group. Names, locale names
 * and event fields pass through rtfText or rtfParagraphs before they join the RTF.
 */
#include "DayBookText.h"

#include "TextHelpers.h"

namespace {

const QString kFontAndColourTables = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\deflangfe1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
    "{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f2\\fswiss\\fprq2\\fcharset0 Times New Roman;}}"
    "{\\colortbl ;\\red153\\green51\\blue0;}");

// Begins each event paragraph, also those a line break inside a
// description starts.
const QString kEntryParagraph = QStringLiteral("\\par \\margl1000\\margr1000\\cf0\\fs21\\ ");

QString ruleLine()
{
    // tabs(30) gives 30 / 4 + 1 = 8 underlined tabs in the second colour of the table.
    return QStringLiteral("\\par \\cf1\\fs21\\ul") + DayBookText::tabs(30) + QStringLiteral("\\ul\\fs21");
}

// The text followed by `blanks` blanks, cut to its first `width` characters.
QString padAndCut(const QString &text, int blanks, int width)
{
    // Example: "Ann" with 97 blanks is 100 characters, cut to 98: the name and 95 blanks. A longer
    // text is cut to `width`.
    return (text + QString(blanks, QLatin1Char(' '))).left(width);
}

// "[value]" for a value that is not blank.
QString bracketed(const QString &value)
{
    // Appending "] " and trimming drops the blanks outside the value and the added one: " 5"
    // becomes "5]", returned as "[5]"; a blank value gives an empty string.
    const QString trimmed = (value + QStringLiteral("] ")).trimmed();
    return value.trimmed().isEmpty() ? QString() : QLatin1Char('[') + trimmed;
}

} // namespace

QString DayBookText::tabs(int n)
{
    // Integer division: 0 to 3 give one tab, 2 gives 1, 12 gives 4.
    return QString(n / 4 + 1, QLatin1Char('\t'));
}

QString DayBookText::rtfText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == '\t' || u == '\r' || u == '\n' || (u >= 0x20 && u < 0x7f)) {
            out += c;
        } else {
            // Signed 16-bit, one code unit at a time (a surrogate pair gives
            // two), each followed by the one fallback character \uc1 asks for.
            out += QStringLiteral("\\u%1?").arg(qint16(u));
        }
    }
    return out;
}

QString DayBookText::rtfParagraphs(const QString &text)
{
    QString normalised = text;
    // CR LF is replaced first so that it makes one break, not two.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The paragraph control words go in after escaping, so their backslashes stay control words.
    return rtfText(normalised).replace(QLatin1Char('\n'), kEntryParagraph);
}

QString DayBookText::head(const QString &userName, const QDate &date, const QLocale &locale)
{
    QString rtf = kFontAndColourTables;
    rtf += QStringLiteral("\\viewkind4\\uc1\\pard\\nowidctl\\par");
    rtf += QStringLiteral("\\li540\\ri340\\par \\cf1\\f0\\fs20 ");
    rtf += QStringLiteral("Diary of ");
    // kNameWidth - 1 blanks always reach kNameWidth, so the name field is exactly 98 characters
    // wide.
    rtf += rtfText(padAndCut(userName, kNameWidth - 1, kNameWidth));
    rtf += QStringLiteral("\\cf0\\b\\f1\\fs20") + QStringLiteral("\\par \\par \\fs45 ");
    // Two digits, zero-padded: the 5th gives "05".
    rtf += QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    rtf += QStringLiteral("\\b00\\f0\\fs45") + tabs(2);
    rtf += QStringLiteral("\\cf1\\b\\f2\\fs28") + rtfText(locale.dayName(date.dayOfWeek(), QLocale::LongFormat))
        + QStringLiteral("\\cf0\\b00\\f0\\") + tabs(12);
    rtf += QStringLiteral("\\fs28\\cf1\\b\\f1\\fs45 ") + QString::number(date.year()) + QStringLiteral(" \\b00\\f0\\fs45");
    // The month name is padded with 11 blanks and cut to 10: "May" gives "May" and 7 blanks.
    rtf += QStringLiteral("\\par \\cf0\\b\\f2\\fs38 ")
        + rtfText(padAndCut(locale.monthName(date.month(), QLocale::LongFormat), kMonthWidth + 1, kMonthWidth))
        + QStringLiteral(" \\b0\\f0\\fs38");
    rtf += ruleLine();
    return rtf;
}

QString DayBookText::spacer()
{
    return QStringLiteral("\\par \\cf0\\ulnone\\fs21\\ ") + QString(kSpacerBlanks, QLatin1Char(' '))
        + QStringLiteral("\\ulnone\\fs21");
}

QString DayBookText::entryText(const DayBookEntry &entry)
{
    QString text = rtfParagraphs(UnescapeText(entry.description));
    text += rtfText(bracketed(UnescapeText(entry.value1)));
    text += QLatin1Char(' ');
    text += rtfText(bracketed(UnescapeText(entry.value2)));
    // A blank path adds nothing; otherwise it is shown with forward slashes.
    const QString path = entry.fileNamePath.trimmed();
    if (!path.isEmpty()) {
        QString shown = path;
        shown.replace(QLatin1Char('\\'), QLatin1Char('/'));
        text += rtfText(QStringLiteral("[File Attached: ") + shown + QLatin1Char(']'));
    }
    return text;
}

QString DayBookText::entry(const DayBookEntry &entry)
{
    return spacer() + kEntryParagraph + entryText(entry) + QStringLiteral(" \\fs21");
}

QString DayBookText::markerLine()
{
    return QStringLiteral("\\par \\cf0\\fs21\\ ") + marker() + QStringLiteral(" \\fs21");
}

QString DayBookText::closing(int markerLine)
{
    QString rtf = spacer();
    // A marker at or past kPageLines gives no filler lines.
    for (int i = 0; i < fillerLines(markerLine); ++i)
        rtf += fillerLine();
    rtf += ruleLine();
    // This brace ends the group opened by "{\rtf1" in the head.
    rtf += QStringLiteral("\\par }");
    return rtf;
}
