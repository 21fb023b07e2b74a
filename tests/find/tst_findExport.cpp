// The exports of the find window's list, checked by reading the files back.

#include "ExportChecked.h"
#include "FoundEntriesModel.h"
#include "ListExport.h"
#include "TestDiary.h"

#include <QFile>
#include <QTest>

namespace {

// Builds a list entry without a database. The date text comes from the key, so key 1 gives "11 May
// 2007" and key 2 gives "12 May 2007".
FoundEntry entry(qint64 key, const QString &description, const QString &value1 = {}, const QString &file = {})
{
    FoundEntry e;
    e.eventKey = key;
    e.date = QStringLiteral("1%1 May 2007").arg(key);
    e.description = description;
    e.value1 = value1;
    e.file = file;
    return e;
}

// Returns empty data when the file cannot be opened, so a missing export fails the content checks.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// init builds a new diary, model and exporter for each test and cleanup deletes them, so checked
// rows, recorded prompts and opened paths never carry over between tests.
class FindExportTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tableKeepsFiveColumns_data();
    void tableKeepsFiveColumns();
    void richTextHasBoldHeaderAndEscapes();
    void nothingCheckedAsksFirst_data();
    void nothingCheckedAsksFirst();
    void toggleInvertsChecks();
    void unwritableFolderIsReported();
    void unopenedFileIsReported();

private:
    TestDiary *m_diary = nullptr;
    FoundEntriesModel *m_model = nullptr;
    ExportChecked *m_export = nullptr;
    // Each path the exporter asks to open, in order.
    QStringList m_opened;
    // What the open callback reports, so a test can make opening the written file fail.
    bool m_openWorks = true;
};

void FindExportTest::init()
{
    m_diary = new TestDiary(false);
    m_model = new FoundEntriesModel;
    // The first entry has a tab in its description and a line break in a value. The second has
    // braces, a backslash and non-ASCII text for escaping. The third has only a description, which
    // leaves its later fields empty.
    m_model->setEntries({entry(1, "Meeting\twith tab", "line one\nline two", "/home/u/a.pdf"),
                         entry(2, "Fête {x} \\ done", "€5"), entry(3, "Lunch")});
    m_opened.clear();
    m_openWorks = true;
    m_export = new ExportChecked(m_diary->session, *m_model, [this](const QString &path) {
        m_opened.append(path);
        return m_openWorks;
    });
}

void FindExportTest::cleanup()
{
    // The exporter was built from the diary's session and the model, so it is deleted before them.
    delete m_export;
    delete m_model;
    delete m_diary;
}

void FindExportTest::tableKeepsFiveColumns_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("xls") << int(ListExport::Kind::Xls);
    QTest::newRow("txt") << int(ListExport::Kind::Txt);
}

// Rows 0 and 2 are checked, so only entries 1 and 3 follow the header. The tab in the description
// and the line break in the value become spaces, which keeps every line at five tab-separated
// fields.
void FindExportTest::tableKeepsFiveColumns()
{
    QFETCH(int, kind);
    m_model->setChecked(0, true);
    m_model->setChecked(2, true);
    QVERIFY(m_export->run(ListExport::Kind(kind)));
    const QString path = m_export->path(ListExport::Kind(kind));
    QCOMPARE(m_opened, QStringList{path});

    const QString text = QString::fromUtf8(readAll(path));
    // "Lunch" sits in the Event column, so three tabs follow for the empty Value 1, Value 2 and
    // File fields. The file ends with an empty line, which is why splitting on CRLF leaves two
    // empty strings at the end.
    QVERIFY(text.endsWith(QLatin1String("Lunch\t\t\t\r\n\r\n")));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("Date\tEvent\tValue 1\tValue 2\tFile Attached"));
    QCOMPARE(lines.at(1).split(QLatin1Char('\t')),
             (QStringList{"11 May 2007", "Meeting with tab", "line one line two", "", "/home/u/a.pdf"}));
    QCOMPARE(lines.at(2).split(QLatin1Char('\t')).size(), 5);
}

void FindExportTest::richTextHasBoldHeaderAndEscapes()
{
    m_model->checkAll();
    QVERIFY(m_export->run(ListExport::Kind::Doc));
    const QByteArray rtf = readAll(m_export->path(ListExport::Kind::Doc));
    QVERIFY(rtf.startsWith("{\\rtf1"));
    QVERIFY(rtf.trimmed().endsWith('}'));
    QVERIFY(rtf.contains("{\\b Date\\tab Event\\tab Value 1\\tab Value 2\\tab File Attached}\\par"));
    // One paragraph per row, the header's included.
    QCOMPARE(rtf.count("\\par\r\n"), 4);
    QVERIFY(rtf.contains("Meeting with tab\\tab line one line two\\tab \\tab /home/u/a.pdf\\par"));
    QVERIFY(rtf.contains("F\\u234?te \\{x\\} \\\\ done\\tab \\u8364?5"));
    // Braces balance once the escaped ones are left out.
    QByteArray bare = rtf;
    bare.replace("\\{", "").replace("\\}", "");
    QCOMPARE(bare.count('{'), bare.count('}'));
}

void FindExportTest::nothingCheckedAsksFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("prompt");
    QTest::newRow("xls OK") << "OK" << int(ListExport::Kind::Xls) << 1049;
    QTest::newRow("doc OK") << "OK" << int(ListExport::Kind::Doc) << 1050;
    QTest::newRow("txt Cancel") << "Cancel" << int(ListExport::Kind::Txt) << 1051;
}

// With nothing checked, run asks once with Cancel as the default. OK checks all three entries,
// writes the file and opens it. Cancel returns false and leaves nothing checked, no file written
// and nothing opened.
void FindExportTest::nothingCheckedAsksFirst()
{
    QFETCH(QString, answer);
    QFETCH(int, kind);
    QFETCH(int, prompt);
    m_diary->answerAll(answer);
    const bool ok = answer == QLatin1String("OK");
    QCOMPARE(m_export->run(ListExport::Kind(kind)), ok);
    QCOMPARE(m_diary->askedNumbers(), QList<int>{prompt});
    QCOMPARE(m_diary->asked.first().defaultAnswer, QStringLiteral("Cancel"));
    QCOMPARE(m_model->checkedCount(), ok ? 3 : 0);
    QCOMPARE(QFile::exists(m_export->path(ListExport::Kind(kind))), ok);
    QCOMPARE(m_opened.size(), ok ? 1 : 0);
}

// Toggling inverts each row's check, so with only row 1 checked, rows 0 and 2 end up checked.
void FindExportTest::toggleInvertsChecks()
{
    m_model->setChecked(1, true);
    m_model->toggleChecks();
    QCOMPARE(m_model->checkedCount(), 2);
    QVERIFY(m_model->isChecked(0) && !m_model->isChecked(1) && m_model->isChecked(2));
    m_model->setChecked(0, false);
    m_model->setChecked(2, false);
    QCOMPARE(m_model->checkedCount(), 0);
}

// Export under a plain file cannot create Book1.xls, so run returns false with one prompt naming
// the file and never tries to open it.
void FindExportTest::unwritableFolderIsReported()
{
    // The application folder is a plain file: nothing can be written in it.
    const QString notAFolder = m_diary->dir.filePath(QStringLiteral("plain"));
    QFile plain(notAFolder);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    m_diary->session.appFolder = notAFolder + QLatin1Char('/');
    m_model->checkAll();
    QVERIFY(!m_export->run(ListExport::Kind::Xls));
    QCOMPARE(m_diary->askedNumbers(), QList<int>{1120});
    QVERIFY(m_diary->asked.first().text.contains(QLatin1String("Book1.xls")));
    QVERIFY(m_opened.isEmpty());
}

// When opening fails, run still returns true, because the file was written; the failure is only
// reported through prompt 1121.
void FindExportTest::unopenedFileIsReported()
{
    m_openWorks = false;
    m_model->checkAll();
    QVERIFY(m_export->run(ListExport::Kind::Xls));
    QCOMPARE(m_diary->askedNumbers(), QList<int>{1121});
    QVERIFY(QFile::exists(m_export->path(ListExport::Kind::Xls)));
}

QTEST_MAIN(FindExportTest)
#include "tst_findExport.moc"
