/*
 * Tests the day-book page end to end. DayBookText produces the RTF pieces (tab runs, the head,
 * each entry and the closing). DayBookPage::build joins the head, the entries and the closing,
 * adding filler lines until the marker line reaches kPageLines. RtfReader and DayBookPage::load
 * parse that RTF back into a QTextDocument, which the tests check for text, formatting, margins
 * and laid-out line counts. The last two tests read a day's events from a TestDiary database and
 * print a page to PDF, checked with pdftotext. Every test uses the same fixed locale and the same
 * day.
 */
#include "DayBookPage.h"
#include "DayBookText.h"
#include "DiaryEvents.h"
#include "RtfReader.h"
#include "TestDiary.h"

#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// A fixed locale makes the head spell "Tuesday" and "March" whatever the system locale is.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QDate kDay(2024, 3, 5); // a Tuesday

// This paragraph break is what entry() puts before an event's text, and what entryText puts in
// place of each line break in a description.
const QString kEntryParagraph = QStringLiteral("\\par \\margl1000\\margr1000\\cf0\\fs21\\ ");

// Parameters follow the DayBookEntry field order: description, value1, value2, file. Omitted ones
// stay empty.
DayBookEntry entry(const QString &description, const QString &value1 = {}, const QString &value2 = {},
                   const QString &file = {})
{
    return DayBookEntry{description, value1, value2, file};
}

// Gives entries "Event 1" to "Event count", each short enough to take one line; a count of zero
// gives an empty list.
QList<DayBookEntry> shortEvents(int count)
{
    QList<DayBookEntry> entries;
    for (int i = 1; i <= count; ++i)
        entries.append(entry(QStringLiteral("Event %1").arg(i)));
    return entries;
}

} // namespace

// Needed so that QTest::addColumn<DayBookEntry> and QFETCH can carry entries through a data table.
Q_DECLARE_METATYPE(DayBookEntry)

class tst_monthviewDayBook : public QObject
{
    Q_OBJECT

private slots:
    void tabs();
    void head();
    void nameField_data();
    void nameField();
    void entryText_data();
    void entryText();
    void fillerRule_data();
    void fillerRule();

    void reader_data();
    void reader();
    void readerMargins();
    void readerRejects_data();
    void readerRejects();
    void roundTrip();

    void padding_data();
    void padding();
    void wrappedLinesCount();
    void readsTheDay();
    void printsToPdf();
};

void tst_monthviewDayBook::tabs()
{
    QCOMPARE(DayBookText::tabs(2), QStringLiteral("\t"));
    QCOMPARE(DayBookText::tabs(12), QStringLiteral("\t\t\t\t"));
    QCOMPARE(DayBookText::tabs(30), QString(8, QLatin1Char('\t')));
}

void tst_monthviewDayBook::head()
{
    // The name field is "Ann Lee" plus 91 blanks, which is 7 + 91 = 98 characters. The day is
    // zero-padded to "05", the month name is followed by blanks, and the head ends with an
    // underlined run of eight tabs.
    const QString expected = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\deflangfe1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
        "{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f2\\fswiss\\fprq2\\fcharset0 Times New Roman;}}"
        "{\\colortbl ;\\red153\\green51\\blue0;}"
        "\\viewkind4\\uc1\\pard\\nowidctl\\par"
        "\\li540\\ri340\\par \\cf1\\f0\\fs20 "
        "Diary of ")
        + QStringLiteral("Ann Lee") + QString(91, QLatin1Char(' '))
        + QStringLiteral("\\cf0\\b\\f1\\fs20\\par \\par \\fs45 05\\b00\\f0\\fs45\t"
                         "\\cf1\\b\\f2\\fs28Tuesday\\cf0\\b00\\f0\\\t\t\t\t"
                         "\\fs28\\cf1\\b\\f1\\fs45 2024 \\b00\\f0\\fs45"
                         "\\par \\cf0\\b\\f2\\fs38 March      \\b0\\f0\\fs38"
                         "\\par \\cf1\\fs21\\ul\t\t\t\t\t\t\t\t\\ul\\fs21");
    QCOMPARE(DayBookText::head(QStringLiteral("Ann Lee"), kDay, kEnglish), expected);
}

void tst_monthviewDayBook::nameField_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("field");
    // Each expected field is the name padded with blanks or cut to 98 characters, followed by
    // \cf0. For example, "Bo" gets 96 blanks, while an empty name expects 97.
    QTest::newRow("empty: 97 blanks") << QString() << QString(97, QLatin1Char(' ')) + QStringLiteral("\\cf0");
    QTest::newRow("short: padded to 98") << QStringLiteral("Bo")
                                         << QStringLiteral("Bo") + QString(96, QLatin1Char(' ')) + QStringLiteral("\\cf0");
    QTest::newRow("long: cut at 98") << QString(120, QLatin1Char('n')) << QString(98, QLatin1Char('n')) + QStringLiteral("\\cf0");
    // Cut first, then written safely: the escape never counts as width and
    // is never cut in half.
    QTest::newRow("special characters")
        << QString(97, QLatin1Char('a')) + QStringLiteral("{}") << QString(97, QLatin1Char('a')) + QStringLiteral("\\{\\cf0");
}

void tst_monthviewDayBook::nameField()
{
    QFETCH(QString, name);
    QFETCH(QString, field);
    // The check uses contains on the whole head, so the field must follow "Diary of " directly.
    // For example, 97 'a' plus "{}" is 99 characters; the cut to 98 keeps one "{", which is
    // written as "\{".
    QVERIFY(DayBookText::head(name, kDay, kEnglish).contains(QStringLiteral("Diary of ") + field));
}

void tst_monthviewDayBook::entryText_data()
{
    QTest::addColumn<DayBookEntry>("event");
    QTest::addColumn<QString>("text");
    // Values are trimmed and bracketed after the description, and a blank-only value is dropped. A
    // trailing blank appears in the value-1-only and blank-values cases but not when both values
    // are present. A file path is trimmed, its backslashes become slashes, and it is added as
    // "[File Attached: ...]".
    QTest::newRow("value 1 only") << entry(QStringLiteral("Meeting"), QStringLiteral("Room 4"))
                                  << QStringLiteral("Meeting[Room 4] ");
    QTest::newRow("both values, trimmed") << entry(QStringLiteral("Call"), QStringLiteral(" Anna "), QStringLiteral("5 min "))
                                          << QStringLiteral("Call[Anna] [5 min]");
    QTest::newRow("blank values") << entry(QStringLiteral("Walk"), QStringLiteral("  "), QString())
                                  << QStringLiteral("Walk ");
    QTest::newRow("two lines") << entry(QStringLiteral("Line one\r\nLine two"))
                               << QStringLiteral("Line one") + kEntryParagraph + QStringLiteral("Line two ");
    QTest::newRow("bare LF") << entry(QStringLiteral("a\nb"))
                             << QStringLiteral("a") + kEntryParagraph + QStringLiteral("b ");
    QTest::newRow("Windows path") << entry(QStringLiteral("Notes"), {}, {}, QStringLiteral(" C:\\a\\b.txt "))
                                  << QStringLiteral("Notes [File Attached: C:/a/b.txt]");
    QTest::newRow("home path") << entry(QStringLiteral("Read"), {}, {}, QStringLiteral("~/notes/a.txt"))
                               << QStringLiteral("Read [File Attached: ~/notes/a.txt]");
    // The stored apostrophe marker must come back as a plain "'" in the page text.
    QTest::newRow("stored apostrophe") << entry(QStringLiteral("Tom{aPoSTrAPHY}s party"))
                                       << QStringLiteral("Tom's party ");
    // Braces and backslashes are escaped, so "\par" and "{\rtf1" stay literal text and cannot
    // start a paragraph or a group.
    QTest::newRow("RTF specials") << entry(QStringLiteral("Pay {rent} \\par now"), QStringLiteral("}{\\rtf1"))
                                  << QStringLiteral("Pay \\{rent\\} \\\\par now[\\}\\{\\\\rtf1] ");
    QTest::newRow("outside ASCII") << entry(QStringLiteral("Caf\u00e9 \u20ac5 \U0001F600"))
                                   << QStringLiteral("Caf\\u233? \\u8364?5 \\u-10179?\\u-8704? ");
}

void tst_monthviewDayBook::entryText()
{
    QFETCH(DayBookEntry, event);
    QFETCH(QString, text);
    QCOMPARE(DayBookText::entryText(event), text);
    QCOMPARE(DayBookText::entry(event),
             QStringLiteral("\\par \\cf0\\ulnone\\fs21\\ ") + QString(77, QLatin1Char(' ')) + QStringLiteral("\\ulnone\\fs21")
                 + kEntryParagraph + text + QStringLiteral(" \\fs21"));
}

void tst_monthviewDayBook::fillerRule_data()
{
    QTest::addColumn<int>("events");
    QTest::addColumn<QString>("name");
    QTest::newRow("no events") << 0 << QStringLiteral("Ann Lee");
    QTest::newRow("one event") << 1 << QStringLiteral("Ann Lee");
    QTest::newRow("40 events") << 40 << QStringLiteral("Ann Lee");
    // A 150-character name lies beyond the 98-character field, yet the page must still be exactly
    // the head, the entries and the closing.
    QTest::newRow("long name") << 1 << QString(150, QLatin1Char('w'));
}

// The page is the head, the events and the closing part, whose filler
// lines bring the marker line to 30.
void tst_monthviewDayBook::fillerRule()
{
    QFETCH(int, events);
    QFETCH(QString, name);
    const QList<DayBookEntry> entries = shortEvents(events);
    const DayBookPage::Built page = DayBookPage::build(name, kDay, entries, kEnglish);

    QString expected = DayBookText::head(name, kDay, kEnglish);
    for (const DayBookEntry &e : entries)
        expected += DayBookText::entry(e);
    // closing() depends on page.markerLine, so the expected text can only be rebuilt after build
    // has measured the page.
    expected += DayBookText::closing(page.markerLine);
    QCOMPARE(page.rtf, expected);
    QVERIFY(page.rtf.endsWith(QStringLiteral("\\ul\\fs21\\par }")));
    // Filler lines are counted as occurrences of fillerLine() in the RTF, which must match the
    // count build reports.
    QCOMPARE(page.rtf.count(DayBookText::fillerLine()), page.fillerLines);
    if (events >= 40) {
        QCOMPARE(page.fillerLines, 0);
    } else {
        QVERIFY(page.fillerLines > 0);
        QCOMPARE(page.markerLine + page.fillerLines, DayBookText::kPageLines);
    }
}

void tst_monthviewDayBook::reader_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("at");          // character probed
    QTest::addColumn<int>("bold");        // -1: not checked
    QTest::addColumn<int>("underline");   // -1: not checked
    QTest::addColumn<double>("size");     // 0: not checked
    QTest::addColumn<QString>("colour");  // "-": not checked; "": default
    QTest::addColumn<QString>("family");  // empty: not checked

    const QString table = QStringLiteral("{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                                         "{\\colortbl ;\\red153\\green51\\blue0;}");
    const QString rtf = QStringLiteral("{\\rtf1");
    // "at" is an index into the plain text, counting each paragraph break as one character.
    QTest::newRow("bold on") << rtf + QStringLiteral(" a\\b b\\b0 c}") << "abc" << 1 << 1 << -1 << 0.0 << "-" << "";
    QTest::newRow("bold off") << rtf + QStringLiteral(" a\\b b\\b0 c}") << "abc" << 2 << 0 << -1 << 0.0 << "-" << "";
    QTest::newRow("bold off as b00") << rtf + QStringLiteral("\\b x\\b00 y}") << "xy" << 1 << 0 << -1 << 0.0 << "-" << "";
    QTest::newRow("underline on") << rtf + QStringLiteral(" \\ul u\\ulnone n}") << "un" << 0 << -1 << 1 << 0.0 << "-" << "";
    QTest::newRow("ulnone") << rtf + QStringLiteral(" \\ul u\\ulnone n}") << "un" << 1 << -1 << 0 << 0.0 << "-" << "";
    QTest::newRow("ul0") << rtf + QStringLiteral(" \\ul u\\ul0 n}") << "un" << 1 << -1 << 0 << 0.0 << "-" << "";
    // \fs counts half-points, so \fs45 reads as 22.5 pt. With no \fs at all, the reader must give
    // 12 pt.
    QTest::newRow("font size") << rtf + QStringLiteral("\\fs45 big}") << "big" << 0 << -1 << -1 << 22.5 << "-" << "";
    QTest::newRow("default size") << rtf + QStringLiteral(" x}") << "x" << 0 << -1 << -1 << 12.0 << "-" << "";
    // \cf1 picks the second colour table entry, 153/51/0, which is #993300. The first entry is
    // empty, so \cf0 must leave no foreground set at all.
    QTest::newRow("colour") << rtf + table + QStringLiteral("\\cf1 x\\cf0 y}") << "xy" << 0 << -1 << -1 << 0.0 << "#993300" << "";
    QTest::newRow("default colour") << rtf + table + QStringLiteral("\\cf1 x\\cf0 y}") << "xy" << 1 << -1 << -1 << 0.0 << "" << "";
    QTest::newRow("font") << rtf + table + QStringLiteral("\\f1 t}") << "t" << 0 << -1 << -1 << 0.0 << "-" << "Times New Roman";
    // \deff0 makes font 0 (Arial) apply to text that has no \f of its own.
    QTest::newRow("default font") << QStringLiteral("{\\rtf1\\deff0") + table + QStringLiteral("t}") << "t" << 0 << -1 << -1 << 0.0 << "-" << "Arial";
    // Closing a group restores the formatting in force before it, so "y" is not bold.
    QTest::newRow("group restores") << rtf + QStringLiteral(" {\\b x}y}") << "xy" << 1 << 0 << -1 << 0.0 << "-" << "";
    QTest::newRow("unicode") << rtf + QStringLiteral("\\uc1 caf\\u233?s}") << QStringLiteral("caf\u00e9s") << 0 << -1 << -1 << 0.0 << "-" << "";
    QTest::newRow("surrogate pair") << rtf + QStringLiteral(" \\u-10179?\\u-8704?!}") << QStringLiteral("\U0001F600!") << 0 << -1 << -1 << 0.0 << "-" << "";
    // The hex escape \'e9 must read as U+00E9.
    QTest::newRow("hex byte") << rtf + QStringLiteral(" \\'e9t\\'e9}") << QStringLiteral("\u00e9t\u00e9") << 0 << -1 << -1 << 0.0 << "-" << "";
    QTest::newRow("escaped braces") << rtf + QStringLiteral(" \\{a\\}\\\\}") << "{a}\\" << 0 << -1 << -1 << 0.0 << "-" << "";
    QTest::newRow("paragraphs") << rtf + QStringLiteral(" a\\par b\\par }") << "a\nb" << 0 << -1 << -1 << 0.0 << "-" << "";
    QTest::newRow("empty paragraphs") << rtf + QStringLiteral("\\par\\par x}") << "\n\nx" << 0 << -1 << -1 << 0.0 << "-" << "";
    // A backslash followed by a blank gives a blank, and both a backslash followed by a tab and
    // \tab give a tab.
    QTest::newRow("blank and tab after backslash") << rtf + QStringLiteral(" a\\ b\\\tc\\tab d}") << "a b\tc\td" << 0 << -1 << -1 << 0.0 << "-" << "";
    // A {\* ...} destination is skipped together with its text.
    QTest::newRow("skipped destination") << rtf + QStringLiteral("{\\*\\generator Riched20;}ok}") << "ok" << 0 << -1 << -1 << 0.0 << "-" << "";
    QTest::newRow("unknown words ignored") << rtf + QStringLiteral("\\margl1000\\viewkind4 ok}") << "ok" << 0 << -1 << -1 << 0.0 << "-" << "";
}

void tst_monthviewDayBook::reader()
{
    QFETCH(QString, rtf);
    QFETCH(QString, text);
    QFETCH(int, at);
    QFETCH(int, bold);
    QFETCH(int, underline);
    QFETCH(double, size);
    QFETCH(QString, colour);
    QFETCH(QString, family);

    QTextDocument document;
    QString error;
    QVERIFY2(RtfReader::read(rtf, &document, &error), qPrintable(error));
    QCOMPARE(document.toPlainText(), text);

    QTextCursor cursor(&document);
    // charFormat returns the format of the character before the cursor, hence at + 1.
    cursor.setPosition(at + 1);
    const QTextCharFormat format = cursor.charFormat();
    if (bold >= 0)
        QCOMPARE(format.fontWeight() >= QFont::Bold, bold == 1);
    if (underline >= 0)
        QCOMPARE(format.fontUnderline(), underline == 1);
    if (size > 0)
        QCOMPARE(format.fontPointSize(), size);
    if (colour != QLatin1String("-")) {
        // An empty expected colour means the reader must set no foreground brush, not even black.
        if (colour.isEmpty())
            QVERIFY(!format.hasProperty(QTextFormat::ForegroundBrush));
        else
            QCOMPARE(format.foreground().color().name(), colour);
    }
    if (!family.isEmpty())
        QCOMPARE(format.fontFamilies().toStringList().value(0), family);
}

void tst_monthviewDayBook::readerMargins()
{
    QTextDocument document;
    // \li and \ri carry over \par into the next paragraphs until \pard resets them, so only b and
    // c are indented. Twips are divided by 15: 540 gives 36 and 340 gives about 22.67.
    QVERIFY(RtfReader::read(QStringLiteral("{\\rtf1\\pard a\\par \\li540\\ri340 b\\par c\\par\\pard d}"), &document));
    QCOMPARE(document.blockCount(), 4);
    const QList<qreal> left{0, 36, 36, 0};
    const QList<qreal> right{0, 340 / 15.0, 340 / 15.0, 0};
    int i = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++i) {
        QCOMPARE(block.blockFormat().leftMargin(), left.at(i));
        QCOMPARE(block.blockFormat().rightMargin(), right.at(i));
    }
}

void tst_monthviewDayBook::readerRejects_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::newRow("not RTF") << QStringLiteral("plain text");
    // A group left open at the end must fail and fill in the error text.
    QTest::newRow("unclosed group") << QStringLiteral("{\\rtf1 {\\b a}");
}

void tst_monthviewDayBook::readerRejects()
{
    QFETCH(QString, rtf);
    QTextDocument document;
    QString error;
    QVERIFY(!RtfReader::read(rtf, &document, &error));
    QVERIFY(!error.isEmpty());
}

// The page reads back as the text the user sees, with its formatting, and
// no event text escapes its paragraph.
void tst_monthviewDayBook::roundTrip()
{
    // The second entry carries RTF control words, braces and a CRLF. The CRLF splits it into two
    // paragraphs, while the rest must stay plain text.
    const QList<DayBookEntry> entries{
        entry(QStringLiteral("Meeting"), QStringLiteral("Room 4")),
        entry(QStringLiteral("Pay {rent} \\par\\b0 }{ now\r\nthen caf\u00e9")),
        entry(QStringLiteral("Notes"), {}, {}, QStringLiteral("C:\\a\\b.txt")),
    };
    const DayBookPage::Built page = DayBookPage::build(QStringLiteral("Ann Lee"), kDay, entries, kEnglish);
    QTextDocument document;
    QVERIFY(DayBookPage::load(document, page.rtf));

    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        paragraphs.append(block.text());
    QCOMPARE(paragraphs.value(2), QStringLiteral("Diary of Ann Lee") + QString(91, QLatin1Char(' ')));
    QCOMPARE(paragraphs.value(4), QStringLiteral("05\tTuesday\t\t\t\t2024 "));
    QCOMPARE(paragraphs.value(5), QStringLiteral("March      "));
    QCOMPARE(paragraphs.value(6), QString(8, QLatin1Char('\t')));
    QCOMPARE(paragraphs.value(8), QStringLiteral(" Meeting[Room 4]  "));
    QCOMPARE(paragraphs.value(10), QStringLiteral(" Pay {rent} \\par\\b0 }{ now"));
    QCOMPARE(paragraphs.value(11), QStringLiteral(" then caf\u00e9  "));
    QCOMPARE(paragraphs.value(13), QStringLiteral(" Notes [File Attached: C:/a/b.txt] "));
    // Each filler line reads back as a paragraph of exactly two blanks.
    QCOMPARE(paragraphs.count(QStringLiteral("  ")), page.fillerLines);

    // The escaped "\b0" stayed text: the entry is not bold, the head's
    // name is brown Arial 10 pt and the day is large and bold.
    const auto formatAt = [&document](int block, int offset) {
        QTextCursor cursor(document.findBlockByNumber(block));
        // The offset is counted from the block start; the +1 again reads the character at that
        // offset.
        cursor.setPosition(cursor.position() + offset + 1);
        return cursor.charFormat();
    };
    QCOMPARE(formatAt(10, 5).fontWeight(), int(QFont::Normal));
    QCOMPARE(formatAt(2, 0).foreground().color(), QColor(153, 51, 0));
    QCOMPARE(formatAt(2, 0).fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    QCOMPARE(formatAt(2, 0).fontPointSize(), 10.0);
    QCOMPARE(formatAt(4, 0).fontPointSize(), 22.5);
    QCOMPARE(formatAt(4, 0).fontWeight(), int(QFont::Bold));
    // The tab rule under the head is underlined, but entry text is not.
    QVERIFY(formatAt(6, 0).fontUnderline());
    QVERIFY(!formatAt(8, 2).fontUnderline());
}

void tst_monthviewDayBook::padding_data()
{
    QTest::addColumn<int>("events");
    QTest::newRow("empty day") << 0;
    QTest::newRow("one event") << 1;
    QTest::newRow("eleven events") << 11;
    QTest::newRow("40 events") << 40;
}

// Short days fill the page to line 30 (the closing rule follows on 31);
// long days run on without filler lines.
void tst_monthviewDayBook::padding()
{
    QFETCH(int, events);
    const DayBookPage::Built page = DayBookPage::build(QStringLiteral("Ann Lee"), kDay, shortEvents(events), kEnglish);
    QTextDocument document;
    QVERIFY(DayBookPage::load(document, page.rtf));
    const int lines = DayBookPage::lineCount(document);
    // Head of 7 lines, two lines per event.
    QCOMPARE(page.markerLine, 7 + 2 * events);
    if (page.markerLine < DayBookText::kPageLines) {
        // The laid-out count is two lines more than the padded total or the marker line. For
        // example, 40 events give 87 + 2 = 89.
        QCOMPARE(lines, DayBookText::kPageLines + 2);
    } else {
        QCOMPARE(page.fillerLines, 0);
        QCOMPARE(lines, page.markerLine + 2);
    }
}

// The measurement counts lines as laid out, so a long description that
// wraps takes filler lines away.
void tst_monthviewDayBook::wrappedLinesCount()
{
    // Sixty words make a description about 300 characters long, long enough to wrap onto several
    // laid-out lines.
    const QString longText = QStringList(60, QStringLiteral("word")).join(QLatin1Char(' '));
    const DayBookPage::Built shortPage = DayBookPage::build(QStringLiteral("A"), kDay, shortEvents(1), kEnglish);
    const DayBookPage::Built longPage = DayBookPage::build(QStringLiteral("A"), kDay, {entry(longText)}, kEnglish);
    QVERIFY2(longPage.markerLine > shortPage.markerLine,
             qPrintable(QStringLiteral("%1 / %2").arg(longPage.markerLine).arg(shortPage.markerLine)));
    // Build measures the wrapped lines, so the filler shrinks by the same amount and the total
    // still reaches kPageLines.
    QCOMPARE(longPage.markerLine + longPage.fillerLines, DayBookText::kPageLines);
}

void tst_monthviewDayBook::readsTheDay()
{
    TestDiary diary;
    diary.loginDefaultUser();
    QVERIFY(insertEvent(diary.db, DiaryEvent(1, 20240305, 2, QStringLiteral("Second"))));
    // Key 2 has position 1, so it must come first: entries are ordered by PositionValue, not by
    // key.
    QVERIFY(insertEvent(diary.db, DiaryEvent(2, 20240305, 1, QStringLiteral("First")).withValues(QStringLiteral("v1"), QStringLiteral("v2")).withFile(QStringLiteral("/tmp/f"))));
    QVERIFY(insertEvent(diary.db, DiaryEvent(3, 20240305, 3, QStringLiteral("Private")).forMyEyesOnly()));
    QVERIFY(insertEvent(diary.db, DiaryEvent(4, 20240305, 4, QStringLiteral("Other user")).forUser(2)));
    // The FMEO event, the event of user 2 and the event of the next day must all be left out of
    // the first read.
    QVERIFY(insertEvent(diary.db, DiaryEvent(5, 20240306, 1, QStringLiteral("Next day"))));

    bool ok = false;
    QList<DayBookEntry> entries = DayBookPage::read(diary.session, kDay, &ok);
    QVERIFY(ok);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).description, QStringLiteral("First"));
    QCOMPARE(entries.at(0).value1, QStringLiteral("v1"));
    QCOMPARE(entries.at(0).value2, QStringLiteral("v2"));
    QCOMPARE(entries.at(0).fileNamePath, QStringLiteral("/tmp/f"));
    QCOMPARE(entries.at(1).description, QStringLiteral("Second"));

    // Once FMEO events are shown, the private event joins as the third entry, at position 3.
    diary.session.fmeoShown = true;
    entries = DayBookPage::read(diary.session, kDay, &ok);
    QVERIFY(ok);
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(2).description, QStringLiteral("Private"));

    // A read error is reported, not taken for an empty day.
    diary.db.close();
    DayBookPage::read(diary.session, kDay, &ok);
    QVERIFY(!ok);
}

void tst_monthviewDayBook::printsToPdf()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The test fails, rather than skips, when pdftotext is not on the path.
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils, scripts/install-deps) is needed");

    const QList<DayBookEntry> entries{
        entry(QStringLiteral("Meeting"), QStringLiteral("Room 4")),
        entry(QStringLiteral("Dentist"), {}, {}, QStringLiteral("~/notes/a.txt")),
    };
    const DayBookPage::Built page = DayBookPage::build(QStringLiteral("Ann Lee"), kDay, entries, kEnglish);
    QTextDocument document;
    QVERIFY(DayBookPage::load(document, page.rtf));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("day.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        DayBookPage::print(document, &writer);
    }
    QProcess process;
    // -layout keeps each page line on one text line, so "Meeting[Room 4]" is found whole; "-"
    // sends the text to standard output.
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("Diary of Ann Lee")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Meeting[Room 4]")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Dentist [File Attached: ~/notes/a.txt]")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Tuesday")));
    QVERIFY(text.contains(QStringLiteral("March")));
    // One page: the padded day fits on one sheet.
    QCOMPARE(text.count(QLatin1Char('\f')), 1);
}

QTEST_MAIN(tst_monthviewDayBook)
#include "tst_monthviewDayBook.moc"
