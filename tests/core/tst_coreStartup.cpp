#include "AppPaths.h"
#include "ChronoLeafApp.h"
#include "Database.h"
#include "DiaryInstaller.h"
#include "SettingsStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class CoreStartupTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<SettingsStore> m_settings;
    QString m_home;
    QList<PromptRequest> m_asked;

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
        m_home = m_root->filePath(QStringLiteral("home/ChronoLeaf"));
        qputenv("CHRONOLEAF_HOME", m_home.toUtf8());
        m_settings = std::make_unique<SettingsStore>(m_root->filePath(QStringLiteral("settings.ini")));
        m_asked.clear();
    }

    void firstStartInstallsAndAsksForAUser()
    {
        ChronoLeafApp app(*m_settings);
        int yearWhenAsked = -1;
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
        QTest::keyClick(app.loginWindow(), Qt::Key_Return);
        QTRY_VERIFY(app.monthView() && app.monthView()->isVisible());
        QCOMPARE(app.session().user.userName, DiaryInstaller::builtInUserName());
        QCOMPARE(m_settings->lastUser(), DiaryInstaller::builtInUserName());
        app.monthView()->close();
        QVERIFY(app.hasExited());
    }

    void unopenableDiaryEndsWithMessage17_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("locked by another copy") << "locked";
        QTest::newRow("damaged file") << "damaged";
        QTest::newRow("wrong key") << "key";
        QTest::newRow("folder without a diary") << "missing";
    }
    void unopenableDiaryEndsWithMessage17()
    {
        QFETCH(QString, fault);
        QVERIFY(DiaryInstaller::install(m_home, m_settings->databaseKey(), QStringLiteral("ChronoLeaf")));
        const QString path = DatabasePath(m_home);
        Database holder;
        if (fault == QLatin1String("locked")) {
            QVERIFY(DiaryInstaller::openDiary(holder, m_home, m_settings->databaseKey()));
        } else if (fault == QLatin1String("damaged")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.seek(100);
            file.write(QByteArray(4000, '\0'));
        } else if (fault == QLatin1String("key")) {
            m_settings->setValue(QStringLiteral("DatabaseKey"), QStringLiteral("another key"));
        } else {
            QVERIFY(QFile::remove(path));
        }
        QFile before(path);
        const QByteArray digest = before.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(before.readAll(), QCryptographicHash::Sha256) : QByteArray();
        before.close();

        ChronoLeafApp app(*m_settings);
        answerWith(app, QStringLiteral("OK"));
        QVERIFY(!app.Main());
        QVERIFY(app.hasExited());
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked.first().number, 17);
        QCOMPARE(m_asked.first().buttons, QStringLiteral("OK"));
        QVERIFY(m_asked.first().hideStopBox);

        QFile after(path);
        const QByteArray digestAfter = after.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(after.readAll(), QCryptographicHash::Sha256) : QByteArray();
        QCOMPARE(digestAfter, digest);
        QCOMPARE(QFile::exists(path), fault != QLatin1String("missing"));
    }
};

QTEST_MAIN(CoreStartupTest)
#include "tst_coreStartup.moc"
