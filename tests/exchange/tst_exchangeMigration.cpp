// The diary's version migration, on a diary file made by the first version
// of the program (fixtures/diary-version1.sym, key "fixture-key").

#include "Database.h"
#include "DiaryInstaller.h"
#include "Schema.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The key passed to every open of a fixture copy, whether raw or through DiaryInstaller.
const QByteArray kFixtureKey = "fixture-key";
// The tables compared before and after migration. dump walks them in this order, so the order
// fixes the layout of a dump.
const QStringList kTables{QStringLiteral("DailyEvents"), QStringLiteral("Templates"), QStringLiteral("Folders"),
                          QStringLiteral("UserData"),    QStringLiteral("CalSetup"),  QStringLiteral("CalEntry")};

QStringList columnsOf(Database &db, const QString &table)
{
    QStringList names;
    for (const QVariantList &row : db.selectRows(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        names.append(row.value(1).toString());
    return names;
}

// Every row of every table, read through the given columns.
QList<QVariantList> dump(Database &db, const QMap<QString, QStringList> &columns)
{
    QList<QVariantList> rows;
    for (const QString &table : kTables) {
        // Only the columns recorded before migration are selected, so columns added by the
        // migration stay out of the dump. A dump taken after migration then equals the old one
        // only if no old value changed. ORDER BY 1 sorts on the first listed column, which keeps
        // row order from depending on how rows are stored.
        const auto tableRows = db.selectRows(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(columns.value(table).join(u','), table));
        // A one-element row holding the table name marks where each table starts, so rows moving
        // between tables or a table losing all its rows both change the comparison.
        rows.append(QVariantList{table});
        rows += tableRows;
    }
    return rows;
}

// Returns the SHA-256 of the whole file, or an empty array when it cannot be opened. Comparing two
// hashes shows that a refused diary's bytes stayed the same.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class ExchangeMigrationTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Each test gets its own folder holding a new copy of the fixture, so a test that changes its
    // diary cannot affect another. The old target is removed first because QFile::copy will not
    // overwrite a file. The copy is then made readable and writable by its owner, so writes to it
    // can succeed whatever permissions the fixture file has.
    QString freshCopy(const QString &name)
    {
        const QString folder = m_dir.filePath(name);
        QDir().mkpath(folder);
        const QString target = DatabasePathIn(folder);
        QFile::remove(target);
        if (!QFile::copy(QStringLiteral(CHRONOLEAF_EXCHANGE_FIXTURES "/diary-version1.sym"), target))
            qFatal("cannot copy the fixture");
        QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return folder;
    }

    // The fixture copy and every raw open use this path, so they all work on the same file in the
    // folder.
    static QString DatabasePathIn(const QString &folder) { return folder + QStringLiteral("/ZarkMon.sym"); }

private slots:
    // The version-1 file is read directly to record its columns and rows. It is then opened
    // through DiaryInstaller, which migrates it, and the old rows must come back unchanged while
    // the new columns are filled. Each Database lives in its own block, so it is closed before the
    // next one opens the file.
    void firstVersionDiaryIsMigratedWithoutLoss()
    {
        const QString folder = freshCopy(QStringLiteral("migrate"));
        QMap<QString, QStringList> columns;
        QList<QVariantList> before;
        {
            Database raw;
            QVERIFY(raw.open(DatabasePathIn(folder), kFixtureKey));
            // A plain open must not migrate, so the file still reports version 1 here.
            QCOMPARE(raw.userVersion(), 1);
            for (const QString &table : kTables)
                columns.insert(table, columnsOf(raw, table));
            before = dump(raw, columns);
        }
        // Six separator rows come from the table names alone, so a larger count proves that real
        // rows are being compared.
        QVERIFY(before.size() > kTables.size());

        QStringList uids;
        {
            Database db;
            QString error;
            QVERIFY2(DiaryInstaller::openDiary(db, folder, kFixtureKey, &error), qPrintable(error));
            QCOMPARE(db.userVersion(), kSchemaVersion);
            QCOMPARE(dump(db, columns), before);
            for (const QVariantList &row : db.selectRows(
                     QStringLiteral("SELECT EventUID, LastModified, OF_Ordinal FROM DailyEvents ORDER BY EventPK"))) {
                QVERIFY(!row.value(0).toString().isEmpty());
                QVERIFY(row.value(1).toLongLong() > 0);
                QVERIFY(row.value(2).isNull());
                uids.append(row.value(0).toString());
            }
            // The fixture holds three events. The set drops duplicates, so a size of 3 also shows
            // that the UIDs are distinct.
            QCOMPARE(uids.size(), 3);
            QCOMPARE(QSet<QString>(uids.begin(), uids.end()).size(), 3);
            QCOMPARE(db.selectValue(QStringLiteral("SELECT OrdinalCount FROM CalEntry")).toInt(), 0);

            // Writers that know nothing of the new columns still leave
            // every event with a UID and a current stamp.
            QVERIFY(db.execute(QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD) VALUES (9,1,20100101)")));
            // An insert that names no EventUID must still come out with a UID.
            QVERIFY(!db.selectValue(QStringLiteral("SELECT EventUID FROM DailyEvents WHERE EventPK=9")).toString().isEmpty());
            // Setting LastModified explicitly keeps the given value (5). Changing only Description
            // moves the stamp above 5, so just updates that do not set the stamp themselves
            // refresh it.
            QVERIFY(db.execute(QStringLiteral("UPDATE DailyEvents SET LastModified=5 WHERE EventPK=1")));
            QCOMPARE(db.selectValue(QStringLiteral("SELECT LastModified FROM DailyEvents WHERE EventPK=1")).toInt(), 5);
            QVERIFY(db.execute(QStringLiteral("UPDATE DailyEvents SET Description='x' WHERE EventPK=1")));
            QVERIFY(db.selectValue(QStringLiteral("SELECT LastModified FROM DailyEvents WHERE EventPK=1")).toLongLong() > 5);
            // A UID is unique within a user's diary.
            QVERIFY(!db.execute(QStringLiteral("UPDATE DailyEvents SET EventUID=? WHERE EventPK=2"), {uids[0]}));
        }
        // Opening again migrates nothing and keeps the UIDs.
        Database again;
        // A new connection after the first was closed; the migration stamped the version, so
        // nothing is left to migrate.
        QVERIFY(DiaryInstaller::openDiary(again, folder, kFixtureKey));
        QCOMPARE(MigrateSchema(again), MigrationResult::UpToDate);
        // uids was filled in EventPK order, so uids[2] belongs to EventPK 3.
        QCOMPARE(again.selectValue(QStringLiteral("SELECT EventUID FROM DailyEvents WHERE EventPK=3")).toString(), uids[2]);
    }

    // Stamps the copy one version above kSchemaVersion. openDiary must then refuse it with
    // NewerVersion and an error text, leave db closed and leave the file's bytes unchanged.
    void newerDiaryIsRefusedUntouched()
    {
        const QString folder = freshCopy(QStringLiteral("newer"));
        {
            Database raw;
            QVERIFY(raw.open(DatabasePathIn(folder), kFixtureKey));
            QVERIFY(raw.executeScript(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion + 1)));
        }
        // The hash is taken after raw is closed, so it covers the file as the version change left
        // it.
        const QByteArray hash = fileHash(DatabasePathIn(folder));
        Database db;
        QString error;
        DiaryProblem problem = DiaryProblem::None;
        QVERIFY(!DiaryInstaller::openDiary(db, folder, kFixtureKey, &error, &problem));
        QCOMPARE(problem, DiaryProblem::NewerVersion);
        QVERIFY(!error.isEmpty());
        QVERIFY(!db.isOpen());
        QCOMPARE(fileHash(DatabasePathIn(folder)), hash);
    }

    // A LastModified column added in advance makes a later migration step fail. The checks
    // afterwards show the earlier steps were undone too: the version is still 1 and neither
    // EventUID nor OrdinalCount exists.
    void failedStepRollsBackTheWholeMigration()
    {
        const QString folder = freshCopy(QStringLiteral("failing"));
        {
            Database raw;
            QVERIFY(raw.open(DatabasePathIn(folder), kFixtureKey));
            // A later step (the second ALTER) collides with this column.
            QVERIFY(raw.executeScript(QStringLiteral("ALTER TABLE DailyEvents ADD COLUMN LastModified TEXT")));
        }
        Database db;
        DiaryProblem problem = DiaryProblem::None;
        // The error text is optional; nullptr asks for only the problem code.
        QVERIFY(!DiaryInstaller::openDiary(db, folder, kFixtureKey, nullptr, &problem));
        // The failure must not be reported as a newer diary.
        QVERIFY(problem != DiaryProblem::NewerVersion);
        Database raw;
        QVERIFY(raw.open(DatabasePathIn(folder), kFixtureKey));
        QCOMPARE(raw.userVersion(), 1);
        QVERIFY(!columnsOf(raw, QStringLiteral("DailyEvents")).contains(QStringLiteral("EventUID")));
        QVERIFY(!columnsOf(raw, QStringLiteral("CalEntry")).contains(QStringLiteral("OrdinalCount")));
    }
};

QTEST_GUILESS_MAIN(ExchangeMigrationTest)
#include "tst_exchangeMigration.moc"
