// The find window's logic: splitting the typed words, the conditions built
// from them, and the list query over a real diary.

#include "FindConditions.h"
#include "FindQuery.h"
#include "FoundEvents.h"
#include "SearchWords.h"
#include "TemplateChoice.h"
#include "TemplateTreeStore.h"
#include "TestDiary.h"
#include "../monthview/TreeRows.h"

#include <QLocale>
#include <QTest>

#include <memory>

using KeyList = QList<qint64>;

class FindLogicTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void splitWords_data();
    void splitWords();
    void likePattern_data();
    void likePattern();
    void conditionsBindEveryValue();
    void manyTemplatesStayBound();

    void list_data();
    void list();
    void listShowsEntriesAsStored();
    void templateWalk_data();
    void templateWalk();
    void readErrorIsReported();

private:
    // One diary for every case; the cases read it, none changes it.
    std::unique_ptr<TestDiary> m_diary;
};

void FindLogicTest::initTestCase()
{
    // A fixed locale makes dates come out as "09 May 2006" whatever the machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_diary = std::make_unique<TestDiary>();
    m_diary->loginDefaultUser();
    // Events 9 and 8 fall two days outside 10–20 May and stay out of range. Events 14 and 15 sit
    // just outside May, to test a whole-month search. Event 6 is private and event 10 belongs to
    // user 2, so the default searches skip both.
    const QList<FoundEventRow> rows = {
        {1, 20070509, "Dentist"},
        {2, 20070510, "Meeting with O'Brien", "room 5"},
        {3, 20070515, "doctor visit", {}, "MEETING notes"},
        {4, 20070515, "Lunch", {}, {}, 40},
        {5, 20070520, "Доктор Иванов"},
        {6, 20070521, "meeting in private", {}, {}, 0, 1, true},
        {7, 20070521, "Car service"},
        {8, 20070522, "meeting too late"},
        {9, 20070508, "meeting too early"},
        {10, 20070515, "meeting of another user", {}, {}, 0, 2},
        {11, 20070512, "Big discount", {}, {}, 41},
        {12, 20070513, "save %off today"},
        {13, 20070514, "coffee"},
        {14, 20070430, "April's first look back"},
        {15, 20070601, "June's first day"},
        {16, 20070501, "May's first day"},
        // Apart from the rest, in 2006.
        {20, 20060509, "  it's private ", "v'1", "v2", 0, 1, true, "/tmp/a b.pdf"},
        {21, 20060615, "made from 1500", {}, {}, 1500},
    };
    for (const FoundEventRow &row : rows)
        QVERIFY(writeFoundEvent(m_diary->db, row));

    // Work (F100): Meetings (F101) with Review (T103), a private sub-folder
    // (F106) with Notes (T107), and Standup (T102). Private (F104, FMEO)
    // with Secret (T105).
    const QList<TreeRow> tree = {
        treeFolder(100, "Work", 0),           treeFolder(101, "Meetings", 100),
        treeTemplate(102, "Standup", 100),    treeTemplate(103, "Review", 101),
        treeFolder(104, "Private", 0).forMyEyesOnly(), treeTemplate(105, "Secret", 104).forMyEyesOnly(),
        treeFolder(106, "Private sub", 100).forMyEyesOnly(), treeTemplate(107, "Notes", 106),
    };
    for (const TreeRow &row : tree)
        QVERIFY(insertTreeRow(m_diary->db, row));
}

// The separators shown are commas, semicolons, blanks and underscores. A word loses its digits and
// the text after them ("Room12b" gives "Room"), and single letters are dropped. Apostrophes,
// percent signs, hyphens, dots and an opening parenthesis stay in a word. At most ten words are
// kept, and tooMany is set only when an eleventh word of two or more letters follows, so a
// trailing single letter does not count.
void FindLogicTest::splitWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("tooMany");

    QTest::newRow("comma") << "doctor,meeting" << QStringList{"doctor", "meeting"} << false;
    QTest::newRow("blank") << "  doctor meeting " << QStringList{"doctor", "meeting"} << false;
    QTest::newRow("doubled separators") << "doctor,,  ,;meeting,," << QStringList{"doctor", "meeting"} << false;
    QTest::newRow("digits and one letter") << "a 2007 of Room12b" << QStringList{"of", "Room"} << false;
    QTest::newRow("apostrophe") << "O'Brien's party" << QStringList{"O'Brien's", "party"} << false;
    QTest::newRow("percent inside, underscore separates")
        << "50%off snake_case" << QStringList{"%off", "snake", "case"} << false;
    QTest::newRow("punctuation kept and split") << "(note) e-mail a.b" << QStringList{"(note", "e-mail", "a.b"}
                                                 << false;
    QTest::newRow("non-Latin") << "Ωμέγα, Привет 東京 e\u0301te"
                               << QStringList{"Ωμέγα", "Привет", "東京", "e\u0301te"} << false;
    QTest::newRow("ten words and a letter")
        << "aa bb cc dd ee ff gg hh ii jj k" << QStringList{"aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh", "ii", "jj"}
        << false;
    QTest::newRow("eleventh word")
        << "aa bb cc dd ee ff gg hh ii jj kk ll"
        << QStringList{"aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh", "ii", "jj"} << true;
    QTest::newRow("empty") << "   " << QStringList{} << false;
}

void FindLogicTest::splitWords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QFETCH(bool, tooMany);
    const SearchWords split = SearchWords::split(text);
    QCOMPARE(split.words, words);
    QCOMPARE(split.tooMany, tooMany);
}

void FindLogicTest::likePattern_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("pattern");
    // Stored text keeps apostrophes as a marker and is upper-cased in the
    // query; the pattern must be in the same form.
    QTest::newRow("apostrophe") << "o'brien" << "%O{APOSTRAPHY}BRIEN%";
    // Percent, underscore and backslash get a backslash before them, so LIKE matches them
    // literally instead of as wildcards.
    QTest::newRow("percent") << "%off" << "%\\%OFF%";
    QTest::newRow("underscore") << "a_b" << "%A\\_B%";
    QTest::newRow("backslash") << "c:\\x" << "%C:\\\\X%";
    QTest::newRow("non-Latin") << "привет" << "%ПРИВЕТ%";
}

void FindLogicTest::likePattern()
{
    QFETCH(QString, word);
    QFETCH(QString, pattern);
    QCOMPARE(SearchWords::likePattern(word), pattern);
}

// Word text never enters the SQL. Each word binds three values, giving 6 placeholders for two
// words, joined by ") AND (" when all must match. AdditionalToWords ORs the template list onto the
// words, so its 2 keys bring the parameters to 8. Two empty conditions filter on nothing.
void FindLogicTest::conditionsBindEveryValue()
{
    const SqlCondition words = FindConditions::wordCondition({"it's", "50%"}, WordMatch::All);
    QVERIFY(!words.sql.contains(QLatin1String("it")));
    QCOMPARE(words.sql.count(QLatin1Char('?')), 6);
    QCOMPARE(words.sql.count(QLatin1String(") AND (")), 1);
    QCOMPARE(words.params.size(), 6);

    const SqlCondition templates = FindConditions::templateCondition({40, 41});
    QCOMPARE(templates.sql, QStringLiteral("TemplatePK IN (?,?)"));
    QCOMPARE(templates.params, (QVariantList{40, 41}));

    const SqlCondition both = FindConditions::filter(words, templates, TreeCombine::AdditionalToWords);
    QVERIFY(both.sql.contains(QLatin1String(") OR TemplatePK IN")));
    QCOMPARE(both.params.size(), 8);
    QVERIFY(FindConditions::filter({}, {}, TreeCombine::WithWords).isEmpty());
}

void FindLogicTest::manyTemplatesStayBound()
{
    // More templates than SQLite binds in one statement still run.
    FindRequest request;
    // 2000 keys, all multiples of 3, which include 1500 (key 500). Only event 21, made from
    // template 1500, falls in June 2006, so removing that key must leave an empty result with ok
    // still true.
    for (qint64 key = 1; key <= 2000; ++key)
        request.templateKeys.append(key * 3);
    request.after = QDate(2006, 6, 1);
    request.before = QDate(2006, 6, 30);
    bool ok = false;
    const QList<FoundEntry> found = FindQuery::list(m_diary->session, request, &ok);
    QVERIFY(ok);
    QCOMPARE(found.size(), 1);
    request.templateKeys.removeAll(1500);
    QVERIFY(FindQuery::list(m_diary->session, request, &ok).isEmpty());
    QVERIFY(ok);
}

void FindLogicTest::list_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("all");
    QTest::addColumn<KeyList>("templates");
    QTest::addColumn<bool>("additional");
    QTest::addColumn<QDate>("after");
    QTest::addColumn<QDate>("before");
    QTest::addColumn<bool>("fmeoShown");
    QTest::addColumn<KeyList>("expected");

    const QDate may10(2007, 5, 10);
    const QDate may20(2007, 5, 20);
    QTest::newRow("any word, any letter case")
        << "meeting, доктор" << false << KeyList{} << false << may10 << may20 << false << KeyList{2, 3, 5};
    QTest::newRow("all words") << "meeting doctor" << true << KeyList{} << false << may10 << may20 << false
                               << KeyList{3};
    QTest::newRow("private shown") << "meeting" << false << KeyList{} << false << may10 << may20 << true
                                   << KeyList{2, 3, 6};
    QTest::newRow("tree only") << "" << false << KeyList{40} << false << may10 << may20 << false << KeyList{4};
    // With WithWords a template hit still needs a word match, so event 4 (Lunch, template 40)
    // stays out and only event 11 matches. AdditionalToWords accepts template 40 alone, which adds
    // event 4 to the "doctor" hit, event 3.
    QTest::newRow("words and tree, should have words")
        << "lunch, discount" << false << KeyList{41} << false << may10 << may20 << false << KeyList{11};
    QTest::newRow("words and tree, additional")
        << "doctor" << false << KeyList{40} << true << may10 << may20 << false << KeyList{3, 4};
    QTest::newRow("apostrophe") << "o'brien" << false << KeyList{} << false << may10 << may20 << false
                                << KeyList{2};
    QTest::newRow("percent is literal") << "%off" << false << KeyList{} << false << may10 << may20 << false
                                        << KeyList{12};
    // Searching 10–20 May also finds events on 9 and 21 May, one day beyond each date, but not 8
    // or 22 May. Results come sorted by date, then by key.
    QTest::newRow("range reaches a day beyond each date")
        << "" << false << KeyList{} << false << may10 << may20 << false << KeyList{1, 2, 11, 12, 13, 3, 4, 5, 7};
    // A range covering a whole month does not widen, so events on 30 April and 1 June stay out.
    QTest::newRow("a whole month stays in its month")
        << "first" << false << KeyList{} << false << QDate(2007, 5, 1) << QDate(2007, 5, 31) << false
        << KeyList{16};
}

void FindLogicTest::list()
{
    QFETCH(QString, text);
    QFETCH(bool, all);
    QFETCH(KeyList, templates);
    QFETCH(bool, additional);
    QFETCH(QDate, after);
    QFETCH(QDate, before);
    QFETCH(bool, fmeoShown);
    QFETCH(KeyList, expected);

    // The shared diary's session is changed per case, so each case sets fmeoShown itself rather
    // than relying on the case before it.
    m_diary->session.fmeoShown = fmeoShown;
    FindRequest request;
    // The words go through the same split as typed text, so the cases test splitting and querying
    // together.
    request.words = SearchWords::split(text).words;
    request.wordMatch = all ? WordMatch::All : WordMatch::Any;
    request.templateKeys = templates;
    request.treeCombine = additional ? TreeCombine::AdditionalToWords : TreeCombine::WithWords;
    request.after = after;
    request.before = before;
    bool ok = false;
    KeyList keys;
    for (const FoundEntry &entry : FindQuery::list(m_diary->session, request, &ok))
        keys.append(entry.eventKey);
    QVERIFY(ok);
    QCOMPARE(keys, expected);
}

void FindLogicTest::listShowsEntriesAsStored()
{
    m_diary->session.fmeoShown = true;
    FindRequest request;
    request.after = QDate(2006, 5, 10);
    // A 10 May range still finds event 20 on 9 May through the one-day widening. The entry comes
    // back with its blanks trimmed, its text unescaped and its date in locale form.
    request.before = QDate(2006, 5, 10);
    const QList<FoundEntry> found = FindQuery::list(m_diary->session, request);
    QCOMPARE(found.size(), 1);
    const FoundEntry &entry = found.first();
    QCOMPARE(entry.key(), QStringLiteral("X20"));
    QCOMPARE(entry.date, QStringLiteral("09 May 2006"));
    QCOMPARE(entry.description, QStringLiteral("it's private"));
    QCOMPARE(entry.value1, QStringLiteral("v'1"));
    QCOMPARE(entry.file, QStringLiteral("/tmp/a b.pdf"));
    QCOMPARE(entry.icon, FoundEntry::kFmeoIcon);
}

void FindLogicTest::templateWalk_data()
{
    QTest::addColumn<KeyList>("templates");
    QTest::addColumn<KeyList>("folders");
    QTest::addColumn<KeyList>("excluded");
    QTest::addColumn<bool>("fmeoShown");
    QTest::addColumn<KeyList>("expected");

    // Templates in sub-folders come before a folder's own templates. A private sub-folder is
    // walked only when private entries are shown, even though its template 107 is not itself
    // private. A ticked template comes before those found through a folder, and a template reached
    // through two ticked folders appears once.
    QTest::newRow("folder, private hidden") << KeyList{} << KeyList{100} << KeyList{} << false << KeyList{103, 102};
    QTest::newRow("folder, private shown") << KeyList{} << KeyList{100} << KeyList{} << true
                                           << KeyList{103, 107, 102};
    QTest::newRow("unticked sub-folder") << KeyList{} << KeyList{100} << KeyList{101} << false << KeyList{102};
    QTest::newRow("unticked template") << KeyList{} << KeyList{100} << KeyList{102} << false << KeyList{103};
    QTest::newRow("template and folder") << KeyList{102} << KeyList{101} << KeyList{} << false
                                         << KeyList{102, 103};
    QTest::newRow("nested ticked folders") << KeyList{} << KeyList{100, 101} << KeyList{} << false
                                           << KeyList{103, 102};
    // A hidden private folder yields an empty list that still has a value, unlike the read failure
    // in readErrorIsReported.
    QTest::newRow("private folder hidden") << KeyList{} << KeyList{104} << KeyList{} << false << KeyList{};
}

void FindLogicTest::templateWalk()
{
    QFETCH(KeyList, templates);
    QFETCH(KeyList, folders);
    QFETCH(KeyList, excluded);
    QFETCH(bool, fmeoShown);
    QFETCH(KeyList, expected);
    m_diary->session.fmeoShown = fmeoShown;
    const TemplateChoice choice{templates, folders, QSet<qint64>(excluded.begin(), excluded.end())};
    TemplateTreeStore store(m_diary->session);
    const std::optional<KeyList> keys = choice.templateKeys(store);
    QVERIFY(keys.has_value());
    QCOMPARE(*keys, expected);
}

// With the database closed, list reports failure through ok, and templateKeys returns no value at
// all rather than an empty list.
void FindLogicTest::readErrorIsReported()
{
    // Runs last: it closes the shared diary.
    m_diary->db.close();
    FindRequest request;
    request.after = QDate(2007, 5, 1);
    request.before = QDate(2007, 5, 31);
    bool ok = true;
    FindQuery::list(m_diary->session, request, &ok);
    QVERIFY(!ok);
    TemplateTreeStore store(m_diary->session);
    const TemplateChoice folder{{}, {100}, {}};
    QVERIFY(!folder.templateKeys(store).has_value());
}

QTEST_MAIN(FindLogicTest)
#include "tst_findLogic.moc"
