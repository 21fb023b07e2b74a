/*
 * Tests the desktop integration: the autostart entry, the application's identity and icon, and
 * loading Qt's own translations. initTestCase points XDG_CONFIG_HOME at a private temporary folder
 * before any test touches the entry, and cleanup deletes the entry after every test, so each one
 * starts with autostart off. One test moves XDG_CONFIG_HOME elsewhere for its own run and points
 * it back at its end. The translation test must stay last because the translator it installs
 * remains in the application.
 */
#include "AppDesktop.h"
#include "AutostartEntry.h"
#include "ChronoLeafApp.h"
#include "Messages.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class AppDesktopTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

    // Gives the entry's text, or an empty string when the file cannot be opened, as after the
    // entry was removed.
    static QString readEntry()
    {
        QFile file(AutostartEntry::filePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // The variable must be set before AutostartEntry::filePath is first read; the next check
        // confirms the path follows it, so no test writes into the real user's autostart folder.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        QVERIFY(AutostartEntry::filePath().startsWith(m_config.path()));
    }

    // Runs after every test function and every data row, so a leftover entry never makes the next
    // isEnabled check true.
    void cleanup() { QFile::remove(AutostartEntry::filePath()); }

    // The "written" values are C++ literals. For example, /tmp/a\b becomes "/tmp/a\\\\b" in the
    // file: the path is quoted and its one backslash becomes four. A $ or " becomes \\$ or \\"
    // inside quotes. A % is doubled without quotes, and a blank only adds quotes.
    void execArgument_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain path") << "/usr/bin/chronoleaf" << "/usr/bin/chronoleaf";
        QTest::newRow("blank") << "/opt/Chrono Leaf/chronoleaf" << "\"/opt/Chrono Leaf/chronoleaf\"";
        QTest::newRow("dollar and quote") << "/home/a$b\"c/x" << "\"/home/a\\\\$b\\\\\"c/x\"";
        QTest::newRow("backslash") << "/tmp/a\\b" << "\"/tmp/a\\\\\\\\b\"";
        QTest::newRow("percent") << "/tmp/100%/x" << "/tmp/100%%/x";
    }
    void execArgument()
    {
        QFETCH(QString, argument);
        QFETCH(QString, written);
        QCOMPARE(AutostartEntry::execArgument(argument), written);
    }

    void autostartIsWrittenAndRemoved()
    {
        // Holds only because initTestCase and cleanup leave no entry behind.
        QVERIFY(!AutostartEntry::isEnabled());
        const QString program = QStringLiteral("/opt/Chrono Leaf/chronoleaf");
        QString error;
        QVERIFY2(AutostartEntry::setEnabled(true, program, &error), qPrintable(error));
        QVERIFY(AutostartEntry::isEnabled());
        const QString text = readEntry();
        QVERIFY(text.startsWith(QLatin1String("[Desktop Entry]\n")));
        QVERIFY(text.contains(QLatin1String("\nExec=\"/opt/Chrono Leaf/chronoleaf\"\n")));
        QVERIFY(text.contains(QLatin1String("\nIcon=org.chronoleaf.ChronoLeaf\n")));

        // The desktop's own validator accepts the entry.
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // The check is skipped when desktop-file-validate is not installed, so the test still
        // passes on machines without it.
        if (!validator.isEmpty()) {
            QProcess check;
            check.start(validator, {AutostartEntry::filePath()});
            QVERIFY(check.waitForFinished());
            // On failure, the validator's own output becomes the failure message.
            QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
        }

        // Switching off deletes the file outright rather than rewriting it. The error pointer is
        // optional here.
        QVERIFY(AutostartEntry::setEnabled(false, program));
        QVERIFY(!QFile::exists(AutostartEntry::filePath()));
        QVERIFY(!AutostartEntry::isEnabled());
        // Switching off what is already off is no failure.
        QVERIFY(AutostartEntry::setEnabled(false, program));
    }

    // An entry that holds Hidden=true is read as off even though the file exists. Setting it on
    // again must write an entry that isEnabled accepts.
    void hiddenEntryCountsAsOff()
    {
        QVERIFY(AutostartEntry::setEnabled(true, QStringLiteral("/usr/bin/chronoleaf")));
        QFile file(AutostartEntry::filePath());
        QVERIFY(file.open(QIODevice::Append));
        file.write("Hidden=true\n");
        file.close();
        QVERIFY(!AutostartEntry::isEnabled());
        // Turning it on again writes a fresh entry.
        QVERIFY(AutostartEntry::setEnabled(true, QStringLiteral("/usr/bin/chronoleaf")));
        QVERIFY(AutostartEntry::isEnabled());
    }

    void failedWriteIsReportedAndChangesNothing()
    {
        // A file where the autostart folder should be.
        QTemporaryDir config;
        // Points the config folder at a fresh temporary folder, so that a plain file named
        // autostart can take the folder's place and make the write fail.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        QFile blocker(config.filePath(QStringLiteral("autostart")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QTemporaryDir home;
        SettingsStore settings(home.filePath(QStringLiteral("settings.ini")));
        ChronoLeafApp app(settings);
        QList<PromptRequest> asked;
        // Records every prompt and answers OK, so the test can count the prompts and read their
        // number and text.
        app.session().prompts.setResponder([&asked](const PromptRequest &request) {
            asked.append(request);
            return PromptReply{QStringLiteral("OK")};
        });
        // applyAutostart returns the state in force afterwards, which stays off because the write
        // failed. Exactly one prompt reports it, and the blocking file is left as it was.
        QVERIFY(!app.applyAutostart(true));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().number, int(Msg::AutostartChangeFailed));
        QVERIFY(asked.first().text.contains(QLatin1String("autostart")));
        QVERIFY(QFileInfo(blocker.fileName()).isFile());
        // Restores the shared folder from initTestCase for the tests that follow.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }

    void applyAutostartReportsTheNewState()
    {
        QTemporaryDir home;
        SettingsStore settings(home.filePath(QStringLiteral("settings.ini")));
        ChronoLeafApp app(settings);
        // Returns true because enabling succeeded. The entry runs the current executable, which is
        // the test binary here.
        QVERIFY(app.applyAutostart(true));
        QVERIFY(readEntry().contains(QLatin1String("Exec=") + QCoreApplication::applicationFilePath()));
        // false here means autostart is now off, not that the call failed.
        QVERIFY(!app.applyAutostart(false));
        QVERIFY(!QFile::exists(AutostartEntry::filePath()));
    }

    void everyWindowShowsTheApplicationIcon()
    {
        // After applyIdentity, a new dialog with no icon of its own must still carry the
        // application icon. Each requested size must come back at full size, not smaller.
        AppDesktop::applyIdentity();
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.chronoleaf.ChronoLeaf"));
        QDialog dialog;
        const QIcon icon = dialog.windowIcon();
        QVERIFY(!icon.isNull());
        for (const int size : {16, 32, 48, 256})
            QCOMPARE(icon.pixmap(size, size).size(), QSize(size, size));
    }

    // Last: the translator stays installed.
    void qtDialogsSpeakTheUsersLanguage()
    {
        // The C locale has no Qt translation, so nothing is installed and the call returns false.
        QVERIFY(!AppDesktop::installQtTranslations(*qApp, QLocale::c()));
        QVERIFY2(AppDesktop::installQtTranslations(*qApp, QLocale(QLocale::German, QLocale::Germany)),
                 "qtbase_de.qm not found: is qt6-translations-l10n installed?");
        // The German translation proves to be loaded when Qt's file dialog text comes back
        // translated.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Suchen in:"));
    }
};

QTEST_MAIN(AppDesktopTest)
#include "tst_appDesktop.moc"
