/*
 * Startup tests that run the application object, the diary installer and the backup code against a
 * temporary folder. For each test, init makes a fresh root, points the home-folder environment
 * variable at a subfolder of it and opens a settings file beside it, so no test sees another
 * test's diary, key or backups. answerWith installs a responder that records every prompt in
 * m_asked and gives one fixed answer, so a test can check which messages were asked and in what
 * order. Most tests go through Main, which installs or opens the diary, asks its questions and
 * opens the first window. Others call the installer, startup and backup helpers directly, or run
 * the built program.
 */
#include "AppPaths.h"
#include "ChronoLeafApp.h"
#include "Database.h"
#include "DiaryBackup.h"
#include "DiaryInstaller.h"
#include "DiaryStartup.h"
#include "FilePrivacy.h"
#include "Messages.h"
#include "SettingsStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Registers the problem enum so it can serve as a column type in a data table.
Q_DECLARE_METATYPE(DiaryProblem)

class CoreStartupTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<SettingsStore> m_settings;
    QString m_home;
    QList<PromptRequest> m_asked;

    // onAsk runs while the prompt is being answered, before the reply is returned, so a test can
    // sample application state at that moment.
    void answerWith(ChronoLeafApp &app, const QString &answer, const std::function<void()> &onAsk = {})
    {
        app.session().prompts.setResponder([this, answer, onAsk](const PromptRequest &request) {
            m_asked.append(request);
            if (onAsk)
                onAsk();
            return PromptReply{answer};
        });
    }

private slots:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        // The home folder does not exist yet, so Main sees a first start unless the test creates
        // it.
        m_home = m_root->filePath(QStringLiteral("home/ChronoLeaf"));
        qputenv("CHRONOLEAF_HOME", m_home.toUtf8());
        m_settings = std::make_unique<SettingsStore>(m_root->filePath(QStringLiteral("settings.ini")));
        m_asked.clear();
    }

    void firstStartInstallsAndAsksForAUser()
    {
        ChronoLeafApp app(*m_settings);
        int yearWhenAsked = -1;
        // The first-run question is answered Cancel, and the year is sampled while that question
        // is open.
        answerWith(app, QStringLiteral("Cancel"), [&] { yearWhenAsked = app.session().currYear; });
        QVERIFY(app.Main());
        QVERIFY(!app.hasExited());
        QVERIFY(QFile::exists(m_home + QStringLiteral("/ZarkMon.sym")));
        QCOMPARE(m_settings->appPath(), m_home + QLatin1Char('/'));
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked.first().number, 1053);
        QVERIFY(m_asked.first().hideStopBox);
        // The date is fixed only after the first-run question.
        QCOMPARE(yearWhenAsked, 0);
        QCOMPARE(app.session().currYear, QDate::currentDate().year());
        QVERIFY(!app.session().fmeoShown);
        QVERIFY(app.loginWindow() && app.loginWindow()->isVisible());
    }

    void loginOpensMonthViewAndClosingEnds()
    {
        ChronoLeafApp app(*m_settings);
        answerWith(app, QStringLiteral("Cancel"));
        QVERIFY(app.Main());
        // Return on the login window logs in the built-in user. The month view appears only after
        // later events run, hence the polling check.
        QTest::keyClick(app.loginWindow(), Qt::Key_Return);
        QTRY_VERIFY(app.monthView() && app.monthView()->isVisible());
        QCOMPARE(app.session().user.userName, DiaryInstaller::builtInUserName());
        QCOMPARE(m_settings->lastUser(), DiaryInstaller::builtInUserName());
        app.monthView()->close();
        // Closing the month view ends the application.
        QVERIFY(app.hasExited());
    }

    void newInstallationIsPrivateWithAKeyOfItsOwn()
    {
        // A permissive umask must not make anything readable by others.
        const mode_t previous = ::umask(0);
        ChronoLeafApp app(*m_settings);
        answerWith(app, QStringLiteral("Cancel"));
        const bool started = app.Main();
        ::umask(previous);
        QVERIFY(started);
        const QByteArray key = m_settings->databaseKey();
        // A new installation gets a 64-byte key that differs from the legacy key, and the settings
        // file, home folder, database and repository must each be private.
        QCOMPARE(key.size(), 64);
        QVERIFY(key != SettingsStore::legacyDatabaseKey());
        for (const QString &path : {m_settings->fileName(), m_home, DatabasePath(m_home), RepositoryPath(m_home)})
            QVERIFY2(IsPrivate(path), qPrintable(path));

        // Another installation gets another key.
        QTemporaryDir other;
        SettingsStore otherSettings(other.filePath(QStringLiteral("settings.ini")));
        Database db;
        // OpenOrInstallDiary, given a fresh settings file and folder, installs straight away
        // without the application object.
        QVERIFY(OpenOrInstallDiary(db, otherSettings, other.filePath(QStringLiteral("home"))).ok);
        QVERIFY(otherSettings.databaseKey() != key);
    }

    void emptyFolderIsNewAndLeftoversGo()
    {
        // An existing but empty home folder counts as a new installation. A leftover install
        // folder beside it, with a Repository inside, must be gone after startup.
        QVERIFY(QDir().mkpath(m_home));
        const QString leftover = m_root->filePath(QStringLiteral("home/.chronoleaf-install-abc123"));
        QVERIFY(QDir().mkpath(leftover + QStringLiteral("/Repository")));
        ChronoLeafApp app(*m_settings);
        answerWith(app, QStringLiteral("Cancel"));
        QVERIFY(app.Main());
        QVERIFY(QFile::exists(DatabasePath(m_home)));
        QVERIFY(!QFileInfo::exists(leftover));
    }

    void unopenableDiaryEndsWithMessage17_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<DiaryProblem>("cause");
        QTest::newRow("locked by another copy") << "locked" << DiaryProblem::Locked;
        QTest::newRow("damaged file") << "damaged" << DiaryProblem::Damaged;
        QTest::newRow("wrong key") << "key" << DiaryProblem::WrongKey;
        QTest::newRow("folder without a diary") << "missing" << DiaryProblem::Missing;
        QTest::newRow("folder not writable") << "readonly" << DiaryProblem::NotWritable;
    }
    void unopenableDiaryEndsWithMessage17()
    {
        QFETCH(QString, fault);
        QFETCH(DiaryProblem, cause);
        // File permissions do not stop writes by the superuser, so the read-only row is skipped
        // when running as root.
        if (fault == QLatin1String("readonly") && ::geteuid() == 0)
            QSKIP("file permissions do not bind the superuser");
        {
            // The diary is created and closed again in its own scope, so in the locked row only
            // the holder below keeps it open.
            Database first;
            QVERIFY(OpenOrInstallDiary(first, *m_settings, m_home).ok);
        }
        const QString path = DatabasePath(m_home);
        Database holder;
        if (fault == QLatin1String("locked")) {
            // Opening the diary in this process with the stored key locks it against the
            // application started below.
            QVERIFY(DiaryInstaller::openDiary(holder, m_home, m_settings->databaseKey()));
        } else if (fault == QLatin1String("damaged")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Part of the file is overwritten with zero bytes from offset 100.
            file.seek(100);
            file.write(QByteArray(4000, '\0'));
        } else if (fault == QLatin1String("key")) {
            // A different stored key leaves the file intact but unopenable.
            m_settings->setValue(QStringLiteral("DatabaseKey"), QStringLiteral("another key"));
        } else if (fault == QLatin1String("readonly")) {
            // With only owner read and enter rights, nothing can be written in the folder.
            QVERIFY(QFile::setPermissions(m_home, QFile::ReadOwner | QFile::ExeOwner));
        } else {
            QVERIFY(QFile::remove(path));
        }
        QFile before(path);
        // The digest is empty when the file cannot be opened, as in the missing row, so the
        // comparison afterwards still holds there.
        const QByteArray digest = before.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(before.readAll(), QCryptographicHash::Sha256) : QByteArray();
        before.close();

        ChronoLeafApp app(*m_settings);
        answerWith(app, QStringLiteral("OK"));
        // Main answers OK to each prompt and still fails, since none of these faults is repaired
        // and no backup exists to restore.
        QVERIFY(!app.Main());
        QVERIFY(app.hasExited());
        // Write permission is given back before the checks, so the temporary folder can be cleaned
        // up even if a check fails.
        QFile::setPermissions(m_home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Message 17, then the cause in plain words; no backup to offer.
        QCOMPARE(m_asked.size(), 2);
        QCOMPARE(m_asked.first().number, 17);
        QCOMPARE(m_asked.first().buttons, QStringLiteral("OK"));
        QVERIFY(m_asked.first().hideStopBox);
        // The second prompt carries the cause, and its text must contain the installer's wording
        // for the expected problem.
        QCOMPARE(m_asked.last().number, int(Msg::DiaryOpenCause));
        QVERIFY2(m_asked.last().text.contains(DiaryInstaller::describe(cause)), qPrintable(m_asked.last().text));

        QFile after(path);
        const QByteArray digestAfter = after.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(after.readAll(), QCryptographicHash::Sha256) : QByteArray();
        // Startup leaves the diary byte for byte as it was, and a missing diary stays missing
        // instead of being installed anew.
        QCOMPARE(digestAfter, digest);
        QCOMPARE(QFile::exists(path), fault != QLatin1String("missing"));
    }

    void damagedDiaryOffersTheNewestBackup()
    {
        Database db;
        QVERIFY(OpenOrInstallDiary(db, *m_settings, m_home).ok);
        const QByteArray key = m_settings->databaseKey();
        const QString insert = QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD) VALUES (?,1,20260101)");
        // Two automatic backups are made a day apart, after one and after two events, so the newer
        // backup holds 2 events.
        QVERIFY(db.execute(insert, {1}));
        const QDateTime older(QDate(2026, 1, 1), QTime(10, 0));
        QVERIFY(!DiaryBackup::writeAutomatic(db, m_home, key, older).isEmpty());
        QVERIFY(db.execute(insert, {2}));
        QVERIFY(!DiaryBackup::writeAutomatic(db, m_home, key, older.addDays(1)).isEmpty());
        db.close();
        const QString path = DatabasePath(m_home);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(40);
        // Sixteen bytes of 0x55 written at offset 40 damage the diary after it is closed.
        file.write(QByteArray(16, '\x55'));
        file.close();
        // The lambda reopens the closed file read-only so the hash covers the damaged contents.
        const QByteArray damaged = QCryptographicHash::hash([&] { file.open(QIODevice::ReadOnly); return file.readAll(); }(),
                                                            QCryptographicHash::Sha256);
        file.close();

        {
            // Declining ends the program and changes nothing.
            ChronoLeafApp app(*m_settings);
            answerWith(app, QStringLiteral("NO"));
            QVERIFY(!app.Main());
            QCOMPARE(m_asked.size(), 2);
            QCOMPARE(m_asked.last().number, int(Msg::RestoreOffer));
            QVERIFY(m_asked.last().text.contains(DiaryInstaller::describe(DiaryProblem::Damaged)));
            // The offer names the newer backup, with 2 events, not the older one with 1.
            QVERIFY(m_asked.last().text.contains(QStringLiteral(" 2 events")));
        }
        m_asked.clear();
        ChronoLeafApp app(*m_settings);
        answerWith(app, QStringLiteral("OK"));
        QVERIFY(app.Main());
        // The first prompt comes before the offer, so the offer is the second request. Answering
        // OK restores the backup with both events.
        QCOMPARE(m_asked.value(1).number, int(Msg::RestoreOffer));
        QCOMPARE(app.session().db.selectValue(QStringLiteral("SELECT COUNT(*) FROM DailyEvents")).toInt(), 2);
        // The damaged diary is kept, byte for byte.
        const QList<BackupInfo> backups = DiaryBackup::list(m_home, key);
        // Only the entry flagged replaced is the set-aside diary. Its hash is compared with the
        // one taken right after the damage.
        const auto replaced = std::find_if(backups.cbegin(), backups.cend(), [](const BackupInfo &b) { return b.replaced; });
        QVERIFY(replaced != backups.cend());
        QFile kept(replaced->path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(QCryptographicHash::hash(kept.readAll(), QCryptographicHash::Sha256), damaged);
    }

    void legacyKeyedDiaryIsRekeyedAfterABackup_data()
    {
        QTest::addColumn<bool>("interrupted");
        QTest::newRow("first start of this version") << false;
        QTest::newRow("re-key cut off after the new key was stored") << true;
    }
    void legacyKeyedDiaryIsRekeyedAfterABackup()
    {
        QFETCH(bool, interrupted);
        const QByteArray legacy = SettingsStore::legacyDatabaseKey();
        // The diary is installed under the legacy key, with 50 events committed in one
        // transaction.
        QVERIFY(DiaryInstaller::install(m_home, legacy, QStringLiteral("ChronoLeaf")));
        {
            Database db;
            QVERIFY(DiaryInstaller::openDiary(db, m_home, legacy));
            Transaction transaction(db);
            for (int key = 1; key <= 50; ++key)
                QVERIFY(db.execute(QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD,Description) VALUES (?,1,20260101,?)"),
                                   {key, QStringLiteral("entry %1").arg(key)}));
            QVERIFY(transaction.commit());
        }
        if (interrupted)
            QVERIFY(!m_settings->newDatabaseKey().isEmpty());
        else
            m_settings->setValue(QStringLiteral("DatabaseKey"), QString::fromUtf8(legacy));

        Database db;
        const DiaryStartupResult result = OpenOrInstallDiary(db, *m_settings, m_home);
        QVERIFY(result.ok);
        // Either way startup re-keys: the key in settings is no longer the legacy one, and all 50
        // rows read back under it.
        QVERIFY(result.rekeyed);
        const QByteArray key = m_settings->databaseKey();
        QVERIFY(key != legacy);
        QCOMPARE(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM DailyEvents")).toInt(), 50);
        QCOMPARE(db.selectValue(QStringLiteral("SELECT Description FROM DailyEvents WHERE EventPK=50")).toString(),
                 QStringLiteral("entry 50"));
        db.close();
        // The verified backup is under the new key; the old key opens nothing.
        const QList<BackupInfo> backups = DiaryBackup::list(m_home, key);
        // Exactly one backup is listed under the new key; it verifies and counts 50 events.
        QCOMPARE(backups.size(), 1);
        QVERIFY(backups.first().sound);
        QCOMPARE(backups.first().eventCount, 50);
        Database probe;
        QVERIFY(!DiaryInstaller::openDiary(probe, m_home, legacy));
        QVERIFY(DiaryInstaller::openDiary(probe, m_home, key));
        probe.close();
        // The fingerprint matches the re-keyed file, so later damage is told
        // from a wrong key.
        QCOMPARE(DiaryInstaller::fingerprint(DiaryInstaller::readSalt(DatabasePath(m_home)), key),
                 m_settings->diaryFingerprint());
    }

    void backupCommandWritesAVerifiedCopy()
    {
        // The real program, with its own settings under a private config home.
        const QString config = m_root->filePath(QStringLiteral("config"));
        SettingsStore settings(config + QStringLiteral("/ChronoLeaf/ChronoLeaf.conf"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("CHRONOLEAF_HOME"), m_home);
        const QString target = m_root->filePath(QStringLiteral("out/copy.sym"));
        QVERIFY(QDir().mkpath(m_root->filePath(QStringLiteral("out"))));
        const auto run = [&](QByteArray *errors) {
            QProcess program;
            program.setProcessEnvironment(env);
            program.start(QStringLiteral(CHRONOLEAF_EXECUTABLE), {QStringLiteral("--backup"), target});
            // A timeout only warns; the exit code and the error text are still read.
            if (!program.waitForFinished(30000))
                qWarning() << program.errorString();
            *errors = program.readAllStandardError();
            return program.exitCode();
        };
        QByteArray errors;
        // With no diary yet, the command exits with code 1 and says so on standard error.
        QCOMPARE(run(&errors), 1);
        QVERIFY(errors.contains("no diary"));
        {
            Database db;
            QVERIFY(OpenOrInstallDiary(db, settings, m_home).ok);
            // Settings are flushed so the program reads the key just written. The open Database in
            // this scope still holds the diary, so the command must refuse and write no copy.
            settings.sync();
            QCOMPARE(run(&errors), 1);
            QVERIFY2(errors.contains("another running copy"), errors.constData());
            QVERIFY(!QFile::exists(target));
        }
        // Once the scope has closed the diary, the command succeeds. The copy verifies with the
        // stored key, holds no events and is private.
        QCOMPARE(run(&errors), 0);
        qint64 events = -1;
        QVERIFY(DiaryBackup::verify(target, settings.databaseKey(), &events));
        QCOMPARE(events, 0);
        QVERIFY(IsPrivate(target));
    }

    void cleanExitWritesABackup()
    {
        ChronoLeafApp app(*m_settings);
        answerWith(app, QStringLiteral("Cancel"));
        QVERIFY(app.Main());
        // Starting writes no backup; ExitProgram writes exactly one, which verifies, in a private
        // backups folder.
        QVERIFY(DiaryBackup::list(m_home, m_settings->databaseKey()).isEmpty());
        app.ExitProgram();
        const QList<BackupInfo> backups = DiaryBackup::list(m_home, m_settings->databaseKey());
        QCOMPARE(backups.size(), 1);
        QVERIFY(backups.first().sound);
        QVERIFY(IsPrivate(BackupsPath(m_home)));
    }
};

QTEST_MAIN(CoreStartupTest)
#include "tst_coreStartup.moc"
