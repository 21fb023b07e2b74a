// The command-line route, run as a process: `chronoleaf --due DATE --user NAME`
// with the password on standard input.

#include "Database.h"
#include "DiaryInstaller.h"
#include "ReminderFixture.h"
#include "SettingsStore.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class tst_eventsDueCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void run_data();
    void run();
    void lockedDiary();

private:
    // exitCode stays -1 when the process times out or does not exit normally, a value no data row
    // expects.
    struct Outcome
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Outcome due(const QStringList &arguments, const QByteArray &input);

    QTemporaryDir m_dir;
    QString m_appFolder;
    QByteArray m_key;
};

void tst_eventsDueCommand::initTestCase()
{
    // The process finds its settings under XDG_CONFIG_HOME and its diary in
    // CHRONOLEAF_HOME; both are this test's own.
    m_appFolder = m_dir.filePath(QStringLiteral("ChronoLeaf/"));
    // The settings file supplies the database key and the built-in password used to install the
    // diary; sync writes it to disk so the child process reads the same values.
    SettingsStore settings(m_dir.filePath(QStringLiteral("config/ChronoLeaf/ChronoLeaf.conf")));
    m_key = settings.databaseKey();
    const QString password = settings.builtInPassword();
    settings.sync();
    QVERIFY(DiaryInstaller::install(m_appFolder, m_key, password));

    Database db;
    QVERIFY(DiaryInstaller::openDiary(db, m_appFolder, m_key));
    // Event 1 reminds three days ahead, event 2 has repeat choice 10 and a CR LF in Value2, event
    // 3 is marked FMEO Y, and event 4 belongs to user 2.
    QVERIFY(insertReminderEvent(db, {1, QDate(2009, 5, 10), 0, "3", "1", "N", "Dentist", "", "", 1}));
    QVERIFY(insertReminderEvent(db, {2, QDate(2009, 4, 30), 10, {}, "1", "N", "Gym", "7pm", "bring\r\ntowel", 1}));
    QVERIFY(insertReminderEvent(db, {3, QDate(2009, 5, 7), 0, {}, "1", "Y", "Private", "", "", 1}));
    QVERIFY(insertReminderEvent(db, {4, QDate(2009, 5, 7), 0, {}, "1", "N", "Not mine", "", "", 2}));
}

// Runs the built executable with the given arguments and writes input to its standard input.
// Closing the write channel lets the process finish reading the password. Returns a default
// Outcome if it has not finished within 60 seconds.
tst_eventsDueCommand::Outcome tst_eventsDueCommand::due(const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CHRONOLEAF_HOME"), m_appFolder);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    // With the display variables removed, the process runs without any graphical session, as it
    // would from a shell or a scheduled job.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(CHRONOLEAF_EXECUTABLE), arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

void tst_eventsDueCommand::run_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("errContains");

    const QStringList user{"--user", "default user"};
    // Events 1 and 2 are printed as date, tab, then description and values joined by blanks, with
    // the CR LF turned into one blank. The FMEO Y event and user 2's event are left out.
    QTest::newRow("right password") << QStringList{"--due", "2009-05-07"} + user << QByteArray("ChronoLeaf\n") << 0
                                    << "2009-05-10\tDentist\n2009-04-30\tGym 7pm bring towel\n" << QString();
    // Input without a trailing newline is still read as the whole password; nothing due means exit
    // 0 with empty output.
    QTest::newRow("nothing due") << QStringList{"--due", "2009-05-08"} + user << QByteArray("ChronoLeaf") << 0
                                 << QString() << QString();
    // Password matching is case-sensitive: the input that differs only in case fails login with
    // exit code 1.
    QTest::newRow("wrong password") << QStringList{"--due", "2009-05-07"} + user << QByteArray("chronoleaf\n") << 1
                                    << QString() << "Login failed";
    QTest::newRow("unknown user") << QStringList{"--due", "2009-05-07", "--user", "nobody"}
                                  << QByteArray("ChronoLeaf\n") << 1 << QString() << "Login failed";
    // Argument errors exit with 2 and login failures with 1, each with a message on standard
    // error.
    QTest::newRow("bad date") << QStringList{"--due", "2009-13-07"} + user << QByteArray("ChronoLeaf\n") << 2
                              << QString() << "not a date";
    // With no --user option the run is an argument error whose message names the missing option.
    QTest::newRow("no user") << QStringList{"--due"} << QByteArray("ChronoLeaf\n") << 2 << QString() << "--user";
}

void tst_eventsDueCommand::run()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, errContains);

    const Outcome outcome = due(arguments, input);
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(outcome.out, out);
    // An empty expected fragment means standard error must be entirely empty; otherwise it must
    // contain the fragment.
    if (errContains.isEmpty())
        QVERIFY2(outcome.err.isEmpty(), qPrintable(outcome.err));
    else
        QVERIFY2(outcome.err.contains(errContains), qPrintable(outcome.err));
}

void tst_eventsDueCommand::lockedDiary()
{
    Database db;
    QVERIFY(DiaryInstaller::openDiary(db, m_appFolder, m_key));
    // This test's own open connection holds the diary, so the child process cannot open it and
    // exits with 1 before printing anything.
    const Outcome outcome = due({"--due", "2009-05-07", "--user", "Default User"}, "ChronoLeaf\n");
    QCOMPARE(outcome.exitCode, 1);
    QVERIFY(outcome.out.isEmpty());
    QVERIFY2(outcome.err.contains(QStringLiteral("cannot be opened")), qPrintable(outcome.err));
}

QTEST_GUILESS_MAIN(tst_eventsDueCommand)
#include "tst_eventsDueCommand.moc"
