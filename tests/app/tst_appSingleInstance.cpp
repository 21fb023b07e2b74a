/*
 * Tests the single-instance guard: a per-diary local socket name under XDG_RUNTIME_DIR, the
 * hand-over by which a later start asks the listening instance to come forward, recovery from a
 * leftover socket file, and the same flow between two real program processes. initTestCase sends
 * every socket into a temporary runtime folder, so the names that serverName builds land there and
 * not among the user's own.
 */
#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

class AppSingleInstanceTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;

private slots:
    void initTestCase()
    {
        // Sockets of this test live in a folder of its own.
        QVERIFY(m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    }

    void nameIsPerApplicationFolder()
    {
        // The name depends only on the diary folder, with or without a trailing slash, and lies
        // directly under the runtime folder. Different folders give different names.
        const QString a = SingleInstance::serverName(QStringLiteral("/home/ann/.local/share/ChronoLeaf/"));
        QVERIFY(a.startsWith(m_runtime.path() + QLatin1Char('/')));
        QCOMPARE(SingleInstance::serverName(QStringLiteral("/home/ann/.local/share/ChronoLeaf")), a);
        QVERIFY(SingleInstance::serverName(QStringLiteral("/tmp/other-diary/")) != a);
    }

    void secondStartReachesTheFirst()
    {
        const QString name = SingleInstance::serverName(m_runtime.filePath(QStringLiteral("diary")));
        // With nobody listening yet, handOver fails within its short wait of 200.
        QVERIFY(!SingleInstance::handOver(name, 200));
        SingleInstance first;
        QVERIFY(first.listen(name));
        QSignalSpy raised(&first, &SingleInstance::activationRequested);
        // The asking side waits for the answer, as a second process would:
        // it runs in a thread of its own while this one answers.
        std::atomic<bool> answered{false};
        {
            // handOver blocks while it waits for the answer, and that answer needs this thread's
            // event loop, which the QTRY_ macros spin. The jthread joins at the end of the block,
            // so it finishes before `answered` goes out of scope.
            std::jthread second([&] { answered = SingleInstance::handOver(name, 5000); });
            QTRY_COMPARE(raised.size(), 1);
            QTRY_VERIFY(answered);
        }
    }

    void staleSocketFileIsReplaced()
    {
        const QString name = SingleInstance::serverName(m_runtime.filePath(QStringLiteral("crashed")));
        // A plain file at the socket's path, like one a crashed copy leaves behind, must not stop
        // the next copy from listening. A second listener on the live name must still be refused.
        QFile stale(name);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        SingleInstance copy;
        QVERIFY(copy.listen(name));
        QVERIFY(copy.isListening());
        SingleInstance another;
        QVERIFY(!another.listen(name));
    }

    // Two real copies of the program on one diary: the second hands over
    // and ends at once, the first comes to the front; no message 17.
    void twoProcessesHandOver()
    {
        QTemporaryDir root;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Runs the program without a display, in folders of its own, but with the shared runtime
        // folder so that its socket appears where serverName looks. The logging rule turns on the
        // info message that contains "brought".
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("CHRONOLEAF_HOME"), root.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("chronoleaf.app.info=true"));

        QProcess first;
        first.setProcessEnvironment(env);
        first.setProcessChannelMode(QProcess::MergedChannels);
        first.start(QStringLiteral(CHRONOLEAF_PROGRAM));
        QVERIFY(first.waitForStarted());
        // Running once its socket is there (it installs the diary first).
        const QString name = SingleInstance::serverName(root.filePath(QStringLiteral("home/")));
        // The long wait covers the first copy installing its diary before it listens.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(name), 20000);

        QProcess second;
        second.setProcessEnvironment(env);
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(QStringLiteral(CHRONOLEAF_PROGRAM));
        // The second copy must end on its own, normally and with code 0, after handing over.
        QVERIFY2(second.waitForFinished(10000), "the second start did not end");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        QByteArray firstOutput;
        // readAll returns only the bytes that are new since the last call, so the output is
        // gathered across polls until the first copy logs being brought forward.
        QTRY_VERIFY_WITH_TIMEOUT((firstOutput += first.readAll()).contains("brought"), 10000);
        // The first copy must still be running after the hand-over. It is killed only to end the
        // test.
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
    }
};

QTEST_MAIN(AppSingleInstanceTest)
#include "tst_appSingleInstance.moc"
