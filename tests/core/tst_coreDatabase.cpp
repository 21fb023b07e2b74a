/*
 * Tests the encrypted diary database layer with Qt Test. It covers key allocation, reads that stop
 * on a damaged page rather than at the end, removal of unused Repository copies, bound text and
 * type affinity, schema defaults, failed statements, installation, refusal of bad diaries, backups
 * and their retention, crash safety and single-process locking. initTestCase builds one shared
 * fixture diary with 3000 events and 1024-byte pages, and records the root page of two tables so
 * damage cases can flip bytes inside a known page of a copy. The executable is also its own helper
 * child: main sends --write-loop and --try-open to code that other tests start through QProcess.
 * Most tests build a fresh TestDiary per case and share no state.
 */
#include "AppPaths.h"
#include "Database.h"
#include "DiaryBackup.h"
#include "DiaryInstaller.h"
#include "FilePrivacy.h"
#include "PasswordHash.h"
#include "RepositoryCopies.h"
#include "Schema.h"
#include "Session.h"
#include "TestDiary.h"
#include "TextHelpers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <sqlcipher/sqlite3.h>

#include <csignal>
#include <cstdio>
#include <sys/types.h>

// Registers DiaryProblem as a metatype, which QTest::addColumn and QFETCH need before they can
// carry its values in data rows.
Q_DECLARE_METATYPE(DiaryProblem)

namespace {

// Returns the SHA-256 of the whole file, or an empty array when the file cannot be opened. Two
// unreadable states therefore compare equal, which lets the before/after check hold for the
// missing-file and folder cases.
QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Tries to open the diary from a second process, as a second copy of the
// program would; its exit code says whether the open succeeded.
int openFromOtherProcess(const QString &folder, const QByteArray &key)
{
    QProcess child;
    // The key goes over as a command-line argument, and main reads it back as raw bytes.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--try-open"), folder, QString::fromUtf8(key)});
    // A child still running after 30 s gives -1, which matches neither 0 nor 3, so the caller's
    // comparison fails instead of hanging.
    if (!child.waitForFinished(30000))
        return -1;
    return child.exitCode();
}

} // namespace

// Inserts count events with consecutive keys for user 1 on one day; firstKey 21 and count 5 give
// keys 21 to 25. A failing QVERIFY here only leaves this helper, and the test is marked failed
// when its own function returns.
void insertEvents(Database &db, qint64 firstKey, int count)
{
    for (qint64 key = firstKey; key < firstKey + count; ++key) {
        QVERIFY(db.execute(QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD,Description) "
                                          "VALUES (?,1,20070305,?)"),
                           {key, QStringLiteral("event %1").arg(key)}));
    }
}

class CoreDatabaseTest : public QObject
{
    Q_OBJECT

    // One diary with enough rows that the events span many pages, made
    // once: key derivation is slow, and damage cases copy it.
    QTemporaryDir m_fixture;
    // Table name to its rootpage from sqlite_master, a 1-based page number. The damage cases turn
    // it into a byte offset using the 1024-byte page size checked at the end of initTestCase.
    QHash<QString, int> m_rootPage;
    // Fingerprint of the fixture's salt under the right key, handed to openDiary in
    // badDiariesAreRefusedAndKept along with the key being tried.
    QString m_fingerprint;

private slots:
    // Runs once before every test; the damage cases copy the file it builds rather than writing to
    // it.
    void initTestCase()
    {
        const QString folder = m_fixture.filePath(QStringLiteral("big/"));
        QVERIFY(DiaryInstaller::install(folder, "right", QStringLiteral("ChronoLeaf")));
        m_fingerprint = DiaryInstaller::fingerprint(DiaryInstaller::readSalt(DatabasePath(folder)), "right");
        Database db;
        QVERIFY(DiaryInstaller::openDiary(db, folder, "right"));
        {
            // All 3000 inserts share one transaction, so they are written by a single commit.
            Transaction transaction(db);
            // 3000 rows of 100-character descriptions cannot fit on one 1024-byte page, so
            // DailyEvents spans many pages.
            for (int i = 1; i <= 3000; ++i)
                QVERIFY(db.execute(QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD,Description) "
                                                  "VALUES (?,1,20070305,?)"),
                                   {i, QString(100, QLatin1Char('d'))}));
            QVERIFY(transaction.commit());
        }
        // Root pages are read after the inserts because the table data is final at this point.
        for (const QString &table : {QStringLiteral("DailyEvents"), QStringLiteral("UserData")})
            m_rootPage.insert(table, db.selectValue(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name=?"),
                                                    {table}).toInt());
        // The offset arithmetic (page - 1) * 1024 in badDiariesAreRefusedAndKept holds only if the
        // page size is 1024.
        QCOMPARE(db.selectValue(QStringLiteral("PRAGMA page_size")).toInt(), 1024);
    }

    // Traces NewKey: an empty table gives 1, and keys 57 and 12 give 58. Deleting 12 still gives
    // 58, because only the maximum counts. Deleting 57 empties the table, so the next key is 1
    // again.
    void newKeyIsMaxPlusOne()
    {
        TestDiary diary;
        QCOMPARE(diary.db.NewKey(QStringLiteral("EventPK"), QStringLiteral("DailyEvents")), 1);
        const QString insert = QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD) VALUES (?,1,20070305)");
        QVERIFY(diary.db.execute(insert, {57}));
        QVERIFY(diary.db.execute(insert, {12}));
        QCOMPARE(diary.db.NewKey(QStringLiteral("EventPK"), QStringLiteral("DailyEvents")), 58);
        // A gap below the largest key is not reused; deleting the largest is.
        QVERIFY(diary.session.DeleteEvent(12));
        QCOMPARE(diary.db.NewKey(QStringLiteral("EventPK"), QStringLiteral("DailyEvents")), 58);
        // Making the deleted event the current one checks that DeleteEvent resets currEventKey to
        // 0.
        diary.session.currEventKey = 57;
        QVERIFY(diary.session.DeleteEvent(57));
        QCOMPARE(diary.session.currEventKey, 0);
        QCOMPARE(diary.db.NewKey(QStringLiteral("EventPK"), QStringLiteral("DailyEvents")), 1);
    }

    // Reading to the end and failing to read both stop next(); only
    // failed() tells them apart, and every reading helper passes it on.
    void readErrorIsNotTheEnd_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("failed");

        const QString users = QStringLiteral("SELECT UserPK,UserName FROM UserData WHERE UserPK > 0");
        const QString none = QStringLiteral("SELECT UserPK,UserName FROM UserData WHERE UserPK > 99");
        // A fresh diary holds exactly one user with UserPK > 0, so reading to the end yields 1 row
        // with no failure.
        QTest::newRow("rows to the end") << users << false << 1 << false;
        QTest::newRow("no rows") << none << false << 0 << false;
        // A damaged page stops next() at once, like an empty result, but failed() must be true.
        QTest::newRow("damaged page") << users << true << 0 << true;
        // Even a condition that would match nothing must report the read error, because the
        // damaged page is still read.
        QTest::newRow("damaged page, condition matches nothing") << none << true << 0 << true;
        // A statement that cannot be prepared also makes next() return false, with failed() set
        // and a non-empty error.
        QTest::newRow("statement that cannot be prepared") << QStringLiteral("SELECT Nothing FROM Nowhere") << false
                                                           << 0 << true;
    }
    void readErrorIsNotTheEnd()
    {
        QFETCH(QString, sql);
        QFETCH(bool, damaged);
        QFETCH(int, rows);
        QFETCH(bool, failed);

        TestDiary diary;
        if (damaged)
            diary.damageTable(QStringLiteral("UserData"));

        // Counts the rows next() yields, then checks that failed() and error() agree with the
        // expected outcome.
        Statement statement(diary.db, sql);
        int read = 0;
        while (statement.next())
            ++read;
        QCOMPARE(read, rows);
        QCOMPARE(statement.failed(), failed);
        QCOMPARE(statement.error().isEmpty(), !failed);

        // selectValue and selectRows report through the out-flag whether the read succeeded. An
        // error must clear it even though the return value looks like an empty result.
        bool valueOk = !failed;
        diary.db.selectValue(sql, {}, &valueOk);
        QCOMPARE(valueOk, !failed);
        bool rowsOk = !failed;
        QCOMPARE(diary.db.selectRows(sql, {}, &rowsOk).size(), rows);
        QCOMPARE(rowsOk, !failed);
        // No key is made up past a table that cannot be read.
        QCOMPARE(diary.db.NewKey(QStringLiteral("UserPK"), QStringLiteral("UserData")), damaged ? 0 : 2);
    }

    // A copy goes once nothing names it; nothing else is ever removed.
    void unusedCopiesRemoved_data()
    {
        QTest::addColumn<QString>("file");       // relative to the application folder
        QTest::addColumn<QString>("namedBy");    // "event", "template", "" (nothing)
        QTest::addColumn<bool>("deleteEvent");   // through Session::DeleteEvent
        QTest::addColumn<bool>("removed");

        // Only event 1 names the file, and deleting it leaves no name, so the copy goes.
        QTest::newRow("copy of the deleted event") << "Repository/a.txt" << "" << true << true;
        QTest::newRow("copy another event names") << "Repository/a.txt" << "event" << true << false;
        QTest::newRow("copy a template names") << "Repository/a.txt" << "template" << true << false;
        // The file sits in the application folder but outside Repository, so it stays even with no
        // name left.
        QTest::newRow("file outside the Repository") << "a.txt" << "" << true << false;
        // The ".." path leads out of Repository to the same kind of file as the row above, so it
        // stays.
        QTest::newRow("path leaving the Repository") << "Repository/../a.txt" << "" << true << false;
        // Here the name is cleared by an UPDATE and removeIfUnused is called directly instead of
        // through DeleteEvent.
        QTest::newRow("unnamed copy") << "Repository/a.txt" << "" << false << true;
        QTest::newRow("named copy") << "Repository/a.txt" << "event" << false << false;
    }
    void unusedCopiesRemoved()
    {
        QFETCH(QString, file);
        QFETCH(QString, namedBy);
        QFETCH(bool, deleteEvent);
        QFETCH(bool, removed);

        TestDiary diary;
        // Repository must exist before a file can be created inside it; the paths with "a.txt" or
        // ".." use folders that exist already.
        QVERIFY(QDir().mkpath(RepositoryPath(diary.session.appFolder)));
        const QString path = diary.session.appFolder + file;
        QFile made(path);
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.close();
        const QString insert = QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD,FileNamePath) "
                                              "VALUES (?,1,20090505,?)");
        // Event 1 names the file by its full path, the same string removeIfUnused receives later.
        QVERIFY(diary.db.execute(insert, {1, path}));
        if (namedBy == QLatin1String("event"))
            QVERIFY(diary.db.execute(insert, {2, path}));
        if (namedBy == QLatin1String("template"))
            QVERIFY(diary.db.execute(QStringLiteral("INSERT INTO Templates (TempPK,UserPK,FolderPK,FileNamePath) "
                                                    "VALUES (99,1,1,?)"),
                                     {path}));

        if (deleteEvent) {
            QVERIFY(diary.session.DeleteEvent(1));
        } else {
            QVERIFY(diary.db.execute(QStringLiteral("UPDATE DailyEvents SET FileNamePath='' WHERE EventPK=1")));
            // removeIfUnused returns true for both the unnamed and the named case, so true means
            // the check ran, not that the file was deleted.
            QVERIFY(RepositoryCopies::removeIfUnused(diary.db, diary.session.appFolder, path));
        }
        // The file's existence afterwards is the only measure of whether it was removed.
        QCOMPARE(QFileInfo::exists(path), !removed);
    }

    // Once DailyEvents cannot be read, removeIfUnused cannot show the path is unnamed. It must
    // return false and leave the file in place.
    void unreadableRowsKeepCopies()
    {
        TestDiary diary;
        QVERIFY(QDir().mkpath(RepositoryPath(diary.session.appFolder)));
        const QString path = RepositoryPath(diary.session.appFolder) + QStringLiteral("a.txt");
        QFile made(path);
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.close();
        QVERIFY(diary.db.execute(QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD,FileNamePath) "
                                                "VALUES (1,1,20090505,?)"),
                                 {path}));
        diary.damageTable(QStringLiteral("DailyEvents"));
        QVERIFY(!RepositoryCopies::removeIfUnused(diary.db, diary.session.appFolder, path));
        QVERIFY(QFileInfo::exists(path));
    }

    void boundTextRoundTrips_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("apostrophes") << "O'Brien's 'quote'";
        QTest::newRow("sql-looking") << "x'); DROP TABLE DailyEvents; --";
        QTest::newRow("percent and quotes") << "100% \"sure\" *wild*";
        QTest::newRow("line breaks") << "first\r\nsecond\nthird";
        QTest::newRow("non-Latin") << "Grüße, 日記, Ελληνικά, עברית";
        QTest::newRow("long") << QString(5000, QLatin1Char('x'));
    }
    // Stores EscapeText(text) as a bound parameter, then checks the stored form has no apostrophe
    // and that UnescapeText restores the text.
    void boundTextRoundTrips()
    {
        QFETCH(QString, text);
        TestDiary diary;
        QVERIFY(diary.db.execute(
            QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD,Description) VALUES (1,1,20070305,?)"),
            {EscapeText(text)}));
        const QString stored = diary.db.selectValue(QStringLiteral("SELECT Description FROM DailyEvents")).toString();
        QVERIFY(!stored.contains(QLatin1Char('\'')));
        // The result is compared with text.trimmed(), so leading and trailing whitespace is not
        // kept; "first\r\nsecond\nthird" has none at its ends and comes back whole.
        QCOMPARE(UnescapeText(stored), text.trimmed());
        // A single row afterwards shows the SQL-looking text was stored as data, not run as a
        // statement.
        QCOMPARE(diary.db.selectValue(QStringLiteral("SELECT COUNT(*) FROM DailyEvents")).toInt(), 1);
    }

    // The text "22" is bound to EventIcon and read back with typeof as "integer". This relies on
    // the column's affinity converting well-formed numeric text on insert.
    void quotedNumberIsStoredAsNumber()
    {
        TestDiary diary;
        QVERIFY(diary.db.execute(QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD,EventIcon) "
                                                "VALUES (1,1,20070305,?)"),
                                 {QStringLiteral("22")}));
        QCOMPARE(diary.db.selectValue(QStringLiteral("SELECT typeof(EventIcon) FROM DailyEvents")).toString(),
                 QStringLiteral("integer"));
    }

    // EventPK alone decides uniqueness: key 1 on another day is refused, while changing the day
    // and position of the existing row is allowed.
    void eventKeysStayUnique()
    {
        TestDiary diary;
        const QString insert = QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD,PositionValue) VALUES (?,1,?,?)");
        // QVariant() binds SQL NULL for PositionValue.
        QVERIFY(diary.db.execute(insert, {1, 20070305, QVariant()}));
        // The same key on another day is still a duplicate.
        QVERIFY(!diary.db.execute(insert, {1, 20080101, 2}));
        QVERIFY(diary.db.execute(QStringLiteral("UPDATE DailyEvents SET YYYYMMDD=20090101, PositionValue=3 WHERE EventPK=1")));
        QCOMPARE(diary.db.selectValue(QStringLiteral("SELECT COUNT(*) FROM DailyEvents")).toInt(), 1);
    }

    // UCASE is not one of SQLite's built-in functions, so this also checks the connection provides
    // it. The mapping is full Unicode: "ß" becomes "SS", making the result longer than the input,
    // and NULL stays NULL.
    void ucaseIsUnicode()
    {
        TestDiary diary;
        QCOMPARE(diary.db.selectValue(QStringLiteral("SELECT UCASE(?)"), {QStringLiteral("straße ñandú ωmega")}).toString(),
                 QStringLiteral("STRASSE ÑANDÚ ΩMEGA"));
        QVERIFY(diary.db.selectValue(QStringLiteral("SELECT UCASE(NULL)")).isNull());
    }

    // Inserts rows that name only their keys, then reads back the column defaults the schema fills
    // in. It also checks that user_version matches kSchemaVersion.
    void fmeoAndPriorityDefaults()
    {
        TestDiary diary;
        QVERIFY(diary.db.execute(QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD) VALUES (1,1,20070305)")));
        QVERIFY(diary.db.execute(QStringLiteral("INSERT INTO CalSetup (CalSetupPK,UserPK,Priority) VALUES (1,1,1)")));
        QVERIFY(diary.db.execute(QStringLiteral("INSERT INTO CalEntry (CalEntryPK,CalSetupPK) VALUES (1,1)")));
        QCOMPARE(diary.db.selectValue(QStringLiteral("SELECT FMEO FROM DailyEvents")).toString(), QStringLiteral("N"));
        const QVariantList setup = diary.db.selectRows(QStringLiteral("SELECT CalSetupName, Applied, FMEO FROM CalSetup")).value(0);
        QCOMPARE(setup, (QVariantList{QStringLiteral("New Calendar scheme"), QStringLiteral("N"), QStringLiteral("N")}));
        QCOMPARE(diary.db.selectValue(QStringLiteral("SELECT EntryPriority FROM CalEntry")).toInt(), 0);
        QCOMPARE(diary.db.userVersion(), kSchemaVersion);
    }

    void failedStatementChangesNothing()
    {
        TestDiary diary;
        QVERIFY(diary.db.execute(QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD) VALUES (1,1,20070305)")));
        // A duplicate key fails and leaves the stored row as it was.
        QVERIFY(!diary.db.execute(QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD) VALUES (1,2,20080101)")));
        // The failed insert leaves its message in lastError.
        QVERIFY(!diary.db.lastError().isEmpty());
        {
            Transaction transaction(diary.db);
            QVERIFY(diary.db.execute(QStringLiteral("UPDATE DailyEvents SET Description='changed'")));
            // The table does not exist, so this statement fails inside the open transaction.
            QVERIFY(!diary.db.execute(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)")));
            // commit reports failure once a statement inside the transaction has failed. The
            // earlier UPDATE is undone too, as the NULL Description below shows.
            QVERIFY(!transaction.commit());
        }
        QVERIFY(diary.db.selectValue(QStringLiteral("SELECT Description FROM DailyEvents")).isNull());
        QCOMPARE(diary.db.selectValue(QStringLiteral("SELECT YYYYMMDD FROM DailyEvents")).toInt(), 20070305);
        // The connection is usable afterwards.
        QVERIFY(diary.db.execute(QStringLiteral("UPDATE DailyEvents SET Description='ok'")));
    }

    void installBuildsTheFolder()
    {
        QTemporaryDir root;
        // Neither "home" nor the final folder exists yet, so install has to create the whole path.
        const QString folder = root.filePath(QStringLiteral("home/ChronoLeaf")) + QLatin1Char('/');
        QVERIFY(DiaryInstaller::needsInstall(folder));
        QVERIFY(DiaryInstaller::install(folder, "k1", QStringLiteral("ChronoLeaf")));
        QVERIFY(!DiaryInstaller::needsInstall(folder));
        QVERIFY(QDir(RepositoryPath(folder)).exists());
        // Nothing of the staging folder is left beside it.
        QCOMPARE(QDir(root.filePath(QStringLiteral("home"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("ChronoLeaf")});

        Database db;
        QVERIFY(DiaryInstaller::openDiary(db, folder, "k1"));
        const QVariantList user = db.selectRows(QStringLiteral("SELECT UserPK, UserName, UserPass FROM UserData")).value(0);
        QCOMPARE(user.value(1).toString(), DiaryInstaller::builtInUserName());
        // The stored password is a hash checked with VerifyPassword, and the check is
        // case-sensitive.
        QVERIFY(VerifyPassword(user.value(2).toString(), QStringLiteral("ChronoLeaf")));
        QVERIFY(!VerifyPassword(user.value(2).toString(), QStringLiteral("chronoleaf")));
        // The starter tree: a shared folder and a protected samples root
        // holding templates whose key equals their node's key.
        QCOMPARE(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM Folders WHERE FolderParent=0 AND UserPK=-1")).toInt(), 2);
        QCOMPARE(db.selectValue(QStringLiteral("SELECT KeyPrefix FROM Folders WHERE FolderName='Samples'")).toString(),
                 QStringLiteral("Q"));
        // The join pairs each template with the folder whose FolderPK equals its TempPK. It
        // requires that folder to have prefix 'T' and to sit under the template's own FolderPK.
        QVERIFY(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM Templates t JOIN Folders f ON f.FolderPK=t.TempPK "
                                              "WHERE f.KeyPrefix='T' AND f.FolderParent=t.FolderPK")).toInt() >= 4);

        // An existing folder is never installed over.
        QVERIFY(!DiaryInstaller::install(folder, "k1", QStringLiteral("ChronoLeaf")));
    }

    void badDiariesAreRefusedAndKept_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<DiaryProblem>("cause");
        QTest::newRow("wrong key") << "key" << DiaryProblem::WrongKey;
        QTest::newRow("truncated") << "truncate" << DiaryProblem::Damaged;
        QTest::newRow("garbage") << "garbage" << DiaryProblem::Damaged;
        QTest::newRow("empty file") << "empty" << DiaryProblem::Damaged;
        QTest::newRow("missing file") << "missing" << DiaryProblem::Missing;
        QTest::newRow("bytes flipped in the header") << "header" << DiaryProblem::Damaged;
        QTest::newRow("bytes flipped in an events page") << "DailyEvents" << DiaryProblem::Damaged;
        QTest::newRow("bytes flipped in the users page") << "UserData" << DiaryProblem::Damaged;
        QTest::newRow("plain text") << "text" << DiaryProblem::Damaged;
        QTest::newRow("unencrypted SQLite file") << "plain" << DiaryProblem::Damaged;
        QTest::newRow("a folder") << "folder" << DiaryProblem::Damaged;
    }
    void badDiariesAreRefusedAndKept()
    {
        QFETCH(QString, damage);
        QFETCH(DiaryProblem, cause);
        // Each data row starts from an empty "bad/" folder holding a fresh copy of the fixture
        // file.
        const QString folder = m_fixture.filePath(QStringLiteral("bad/"));
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QString path = DatabasePath(folder);
        QVERIFY(QFile::copy(m_fixture.filePath(QStringLiteral("big/ZarkMon.sym")), path));
        // Gives the owner read and write on the copy before the damage steps below write to it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QFile file(path);
        // Inverts 16 bytes in place at offset, leaving the file the same size.
        const auto flipAt = [&](qint64 offset) {
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.seek(offset);
            QByteArray bytes = file.read(16);
            for (char &c : bytes)
                c = char(~c);
            file.seek(offset);
            file.write(bytes);
            file.close();
        };
        if (damage == QLatin1String("truncate")) {
            QVERIFY(file.resize(file.size() / 2));
        } else if (damage == QLatin1String("garbage")) {
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(8192, 'z'));
            file.close();
        } else if (damage == QLatin1String("empty")) {
            QVERIFY(file.resize(0));
        } else if (damage == QLatin1String("missing")) {
            QVERIFY(file.remove());
        } else if (damage == QLatin1String("header")) {
            // Offset 40 lies inside the first page.
            flipAt(40);
        } else if (damage == QLatin1String("DailyEvents") || damage == QLatin1String("UserData")) {
            // With root page 5, for example, the offset is (5 - 1) * 1024 + 300 = 4396, which is
            // 300 bytes into that table's root page of the copy.
            flipAt((m_rootPage.value(damage) - 1) * 1024 + 300);
        } else if (damage == QLatin1String("text")) {
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("Dear diary,\nthis is not a database.\n").repeated(100));
            file.close();
        } else if (damage == QLatin1String("plain")) {
            // Writes an unencrypted SQLite file that has a UserData table and user_version 1,
            // opened with the plain sqlite3 API.
            QVERIFY(file.remove());
            sqlite3 *plain = nullptr;
            QCOMPARE(sqlite3_open(path.toUtf8().constData(), &plain), SQLITE_OK);
            QCOMPARE(sqlite3_exec(plain, "CREATE TABLE UserData (UserPK INTEGER); PRAGMA user_version = 1;", nullptr,
                                  nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(plain);
        } else if (damage == QLatin1String("folder")) {
            QVERIFY(file.remove());
            // A directory now sits where the database file is expected.
            QVERIFY(QDir().mkdir(path));
        }
        // For the missing and folder cases the digest is empty both before and after, so the final
        // comparison still holds.
        const QByteArray before = fileDigest(path);
        // Only the "key" row uses a wrong key; every other row opens with the key the fixture was
        // made with.
        const QByteArray key = damage == QLatin1String("key") ? "wrong" : "right";

        Database db;
        QString error;
        DiaryProblem problem = DiaryProblem::None;
        // openDiary must fail, leave the connection closed, give a message and the expected
        // DiaryProblem, and change nothing on disk.
        QVERIFY(!DiaryInstaller::openDiary(db, folder, key, &error, &problem, m_fingerprint));
        QVERIFY(!db.isOpen());
        QVERIFY(!error.isEmpty());
        QCOMPARE(problem, cause);
        QVERIFY(!DiaryInstaller::describe(problem).isEmpty());
        QCOMPARE(fileDigest(path), before);
        QCOMPARE(QFile::exists(path), damage != QLatin1String("missing"));
    }

    void backupAndRestoreRoundTrip()
    {
        TestDiary diary;
        insertEvents(diary.db, 1, 20);
        // A fixed moment makes the backup file name predictable: the name carries the date and the
        // time to the second.
        const QDateTime taken(QDate(2026, 3, 5), QTime(21, 15, 0));
        QString error;
        const QString backup = DiaryBackup::writeAutomatic(diary.db, diary.session.appFolder, "test-key", taken, &error);
        QVERIFY2(!backup.isEmpty(), qPrintable(error));
        QCOMPARE(QFileInfo(backup).fileName(), QStringLiteral("ZarkMon-2026-03-05-211500.sym"));
        // Both the backup file and the backups folder must pass IsPrivate.
        QVERIFY(IsPrivate(backup));
        QVERIFY(IsPrivate(BackupsPath(diary.session.appFolder)));
        // Not a copy of the live file: a snapshot of its own, under the key.
        QVERIFY(fileDigest(backup) != fileDigest(diary.session.databasePath));
        // One day after the backup another is due; one hour after, none is.
        QVERIFY(DiaryBackup::isDue(diary.session.appFolder, taken.addDays(1)));
        QVERIFY(!DiaryBackup::isDue(diary.session.appFolder, taken.addSecs(3600)));

        // Five rows are added after the backup, so the backup holds 20 events and the live diary
        // 25.
        insertEvents(diary.db, 21, 5);
        const QList<BackupInfo> listed = DiaryBackup::list(diary.session.appFolder, "test-key");
        QCOMPARE(listed.size(), 1);
        QVERIFY(listed.first().sound);
        QCOMPARE(listed.first().eventCount, 20);
        QCOMPARE(listed.first().taken, taken);

        const QDateTime restoredAt = taken.addDays(2);
        // Restoring the backup brings the live count back to 20 and keeps the connection open.
        QVERIFY2(DiaryBackup::restore(diary.db, diary.session.appFolder, backup, "test-key", restoredAt, &error),
                 qPrintable(error));
        QVERIFY(diary.db.isOpen());
        QCOMPARE(diary.db.selectValue(QStringLiteral("SELECT COUNT(*) FROM DailyEvents")).toInt(), 20);
        // The replaced diary is kept, with the rows written after the backup.
        const QList<BackupInfo> after = DiaryBackup::list(diary.session.appFolder, "test-key");
        // The list now holds the original backup and the replaced diary, with the replaced one
        // first and holding all 25 events.
        QCOMPARE(after.size(), 2);
        QVERIFY(after.first().replaced);
        QCOMPARE(after.first().eventCount, 25);
        QVERIFY(IsPrivate(diary.session.databasePath));
        // A backup that does not open with the key is refused; nothing changes.
        QVERIFY(!DiaryBackup::restore(diary.db, diary.session.appFolder, backup, "other-key", restoredAt, &error));
        QCOMPARE(diary.db.selectValue(QStringLiteral("SELECT COUNT(*) FROM DailyEvents")).toInt(), 20);
    }

    // Round r inserts 7r events from key 100r: keys 100–106, then 200–213, 300–320 and 400–427.
    // The running counts are 7, 21, 42 and 70, and each backup must hold exactly the count at its
    // moment.
    void backupsTakenBetweenWritesMatchTheirMoment()
    {
        TestDiary diary;
        QDateTime at(QDate(2026, 1, 1), QTime(8, 0));
        for (int round = 1; round <= 4; ++round) {
            insertEvents(diary.db, round * 100, 7 * round);
            const qint64 rows = diary.db.selectValue(QStringLiteral("SELECT COUNT(*) FROM DailyEvents")).toLongLong();
            at = at.addDays(1);
            const QString backup = DiaryBackup::writeAutomatic(diary.db, diary.session.appFolder, "test-key", at);
            QVERIFY(!backup.isEmpty());
            qint64 count = -1;
            QVERIFY(DiaryBackup::verify(backup, "test-key", &count));
            QCOMPARE(count, rows);
        }
        // The diary stays usable and locked to this process throughout.
        QVERIFY(diary.db.execute(QStringLiteral("DELETE FROM DailyEvents")));
    }

    void retentionKeepsSevenDaysAndFourWeeks()
    {
        QTemporaryDir root;
        const QString folder = root.path() + QLatin1Char('/');
        QVERIFY(QDir().mkpath(BackupsPath(folder)));
        // Three backups a day for 60 days, and a diary a restore replaced.
        const QDateTime first(QDate(2026, 1, 1), QTime(9, 0));
        for (int day = 0; day < 60; ++day) {
            for (int hour : {9, 13, 18})
                QVERIFY(MakePrivateFile(BackupsPath(folder) + DiaryBackup::automaticName(first.addDays(day).addSecs((hour - 9) * 3600))));
        }
        const QString replaced = BackupsPath(folder) + DiaryBackup::replacedName(first);
        QVERIFY(MakePrivateFile(replaced));
        // After prune, the replaced diary must still be there; removeOne checks that and drops it
        // from the comparison.
        DiaryBackup::prune(folder);
        QStringList left = QDir(BackupsPath(folder)).entryList(QDir::Files, QDir::Name);
        QVERIFY(left.removeOne(QFileInfo(replaced).fileName()));
        // 1 March 2026 (the last day, a Sunday) back to 23 February are the
        // days; the weeks add the newest backup of the two weeks before.
        QStringList expected;
        // first is 09:00, so adding 9 hours gives 18:00. The kept daily backup of each of days 53
        // to 59 is the newest one, at 18:00.
        for (int day = 59; day >= 53; --day)
            expected.append(DiaryBackup::automaticName(first.addDays(day).addSecs(9 * 3600)));
        // Beyond the seven days, the 18:00 backups of days 52, 45 and 38 stay, one for each
        // earlier week.
        expected.append(DiaryBackup::automaticName(QDateTime(QDate(2026, 2, 22), QTime(18, 0))));
        expected.append(DiaryBackup::automaticName(QDateTime(QDate(2026, 2, 15), QTime(18, 0))));
        expected.append(DiaryBackup::automaticName(QDateTime(QDate(2026, 2, 8), QTime(18, 0))));
        // The listing is sorted by name, so the expected names are sorted the same way.
        expected.sort();
        QCOMPARE(left, expected);
    }

    void killedWriterLosesNoCommittedRow()
    {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("crash/"));
        QVERIFY(DiaryInstaller::install(folder, "k", QStringLiteral("ChronoLeaf")));
        auto *random = QRandomGenerator::global();
        qint64 next = 1;
        const int rounds = 6;
        for (int round = 0; round < rounds; ++round) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--write-loop"), folder, QStringLiteral("k"), QString::number(next)});
            QVERIFY(child.waitForStarted());
            // Killed at a random moment once it is writing.
            QVERIFY(child.waitForReadyRead(20000));
            // bounded(10, 200) picks a wait of 10 to 199 ms, so the kill lands at a different
            // point in the write loop each round.
            QTest::qWait(int(random->bounded(10, 200)));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
            qint64 committed = 0;
            // The last non-empty line holds the highest key whose commit was reported.
            for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
                if (!line.isEmpty())
                    committed = line.toLongLong();
            }
            QVERIFY2(committed >= next - 1, "the child reported no progress");

            Database db;
            QVERIFY(DiaryInstaller::openDiary(db, folder, "k"));
            QCOMPARE(db.selectValue(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            // Every reported key is there, and at most the one commit that
            // was cut off before its report.
            QVERIFY(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM DailyEvents WHERE EventPK > ?"), {committed})
                        .toLongLong() <= 1);
            const qint64 present = db.selectValue(QStringLiteral("SELECT COUNT(*) FROM DailyEvents WHERE EventPK <= ?"),
                                                  {committed}).toLongLong();
            // Keys run contiguously from 1 across rounds, so the count at or below committed must
            // equal committed itself.
            QCOMPARE(present, committed);
            // The next round starts from max + 1, which steps over an unreported committed row
            // instead of inserting its key again.
            next = db.NewKey(QStringLiteral("EventPK"), QStringLiteral("DailyEvents"));
            QVERIFY(next >= committed + 1);
        }
    }

    void secondProcessCannotOpen()
    {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("diary/"));
        QVERIFY(DiaryInstaller::install(folder, "k", QStringLiteral("ChronoLeaf")));
        // Exit code 0 means the other process could open the diary and read a user row; 3 means it
        // could not.
        QCOMPARE(openFromOtherProcess(folder, "k"), 0);
        {
            Database db;
            QVERIFY(DiaryInstaller::openDiary(db, folder, "k"));
            QCOMPARE(openFromOtherProcess(folder, "k"), 3);
            // The lock survives reads and writes of this process.
            QVERIFY(db.execute(QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD) VALUES (1,1,20070305)")));
            QCOMPARE(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM DailyEvents")).toInt(), 1);
            QCOMPARE(openFromOtherProcess(folder, "k"), 3);
        }
        // Once db leaves scope, the lock is released and another process can open the diary again.
        QCOMPARE(openFromOtherProcess(folder, "k"), 0);
    }
};

// The child of the crash test: writes one event per transaction and
// reports each key on standard output once its commit returned.
int writeLoop(const QString &folder, const QByteArray &key, qint64 next)
{
    Database db;
    if (!DiaryInstaller::openDiary(db, folder, key))
        return 3;
    for (qint64 k = next;; ++k) {
        Transaction transaction(db);
        // Each transaction inserts an event and updates the user row, so a commit writes to two
        // tables at once.
        if (!db.execute(QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD,Description) VALUES (?,1,?,?)"),
                        {k, 20070305 + k % 20, QString(200, QLatin1Char('w'))})
            || !db.execute(QStringLiteral("UPDATE UserData SET UQuestion=? WHERE UserPK=1"), {QString::number(k)})
            || !transaction.commit())
            return 4;
        std::printf("%lld\n", static_cast<long long>(k));
        // The flush pushes each line out at once, so the parent sees every finished commit even if
        // the kill follows right after.
        std::fflush(stdout);
    }
}

int main(int argc, char *argv[])
{
    // Child mode for killedWriterLosesNoCommittedRow: folder, key and the first event key follow
    // the flag.
    if (argc == 5 && qstrcmp(argv[1], "--write-loop") == 0) {
        QCoreApplication app(argc, argv);
        return writeLoop(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]), QByteArray(argv[4]).toLongLong());
    }
    // Child mode for openFromOtherProcess: success requires both the open and a read of at least
    // one UserData row.
    if (argc == 4 && qstrcmp(argv[1], "--try-open") == 0) {
        QCoreApplication app(argc, argv);
        Database db;
        const bool ok = DiaryInstaller::openDiary(db, QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]))
            && db.selectValue(QStringLiteral("SELECT COUNT(*) FROM UserData")).toInt() >= 1;
        return ok ? 0 : 3;
    }
    // With no helper flag the binary runs the test class, passing the arguments on to QTest.
    QCoreApplication app(argc, argv);
    CoreDatabaseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_coreDatabase.moc"
