/*
 * Runs a full ChronoLeafApp offscreen in a fresh temporary home for every test. init builds the
 * settings and the app, answers every prompt with m_answer while recording its number, runs Main,
 * creates a second account and stores four events in the current month. The helpers read what the
 * month view's per-day lists show, and switchUser checks everything that a switch must reset.
 * cleanup releases the app, the settings and the folder in that order, the reverse of how they
 * were built.
 */
#include "DiaryEvents.h"
#include "ChronoLeafApp.h"
#include "OpenEditor.h"
#include "SettingsStore.h"
#include "UserAccounts.h"
#include "frmEventsTemplates.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

// Switching user offscreen: the month view goes, the login window comes
// back, and whoever logs in next sees only their own events, with private
// entries hidden again.
class AppSwitchUserTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<SettingsStore> m_settings;
    // Built from *m_settings, so it is released first in cleanup.
    std::unique_ptr<ChronoLeafApp> m_app;
    // The reply given to every prompt. init sets it back to Cancel before each test.
    QString m_answer = QStringLiteral("Cancel");
    // The numbers of the prompts asked, in order.
    QList<int> m_asked;
    // Ann's UserPK as read back from UserData in init.
    qint64 m_annKey = 0;

    Session &session() { return m_app->session(); }

    // The date key yyyymmdd of `day` in the current month. For example, in March 2026, day 10
    // gives 2026*10000 + 3*100 + 10 = 20260310. Whether that day exists in the month is not
    // checked.
    qint64 dayKey(int day) const
    {
        const QDate today = QDate::currentDate();
        return today.year() * 10000 + today.month() * 100 + day;
    }

    // Fills the login window's fields by their object names and presses Return. It then waits
    // until the month view is showing and checks that the session took the expected user.
    void login(const QString &userName, const QString &password)
    {
        frmLogin *window = m_app->loginWindow();
        QVERIFY(window && window->isVisible());
        window->findChild<QLineEdit *>(QStringLiteral("txtUserName"))->setText(userName);
        window->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(password);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(m_app->monthView() && m_app->monthView()->isVisible());
        QCOMPARE(session().user.userName, userName);
    }

    // Lists named lstDayEntries_1 to lstDayEntries_31 are read in day order. A day with no list,
    // as in shorter months, is skipped by the null check.
    QStringList shownLines() const
    {
        QStringList lines;
        for (int day = 1; day <= 31; ++day) {
            auto *list = m_app->monthView()->findChild<QListWidget *>(QStringLiteral("lstDayEntries_%1").arg(day));
            for (int row = 0; list && row < list->count(); ++row)
                lines.append(list->item(row)->text());
        }
        return lines;
    }

    // Matches substrings, so "default" is true if either of the default user's entries is shown.
    bool shows(const QString &text) const
    {
        for (const QString &line : shownLines()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

    // Switches and waits until the old month view is gone.
    void switchUser()
    {
        // SwitchUser returns true when the switch goes ahead. The month view is deleted later, so
        // the test waits for it to go.
        QVERIFY(m_app->SwitchUser());
        QTRY_VERIFY(!m_app->monthView());
        QVERIFY(!m_app->hasExited());
        QVERIFY(m_app->loginWindow() && m_app->loginWindow()->isVisible());
        // A switch must clear the private-entry flag and the user key, so the next user starts
        // hidden and logged out.
        QVERIFY(!session().fmeoShown);
        QCOMPARE(session().user.key, 0);
        // The login window is the only window left.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                QCOMPARE(window, static_cast<QWidget *>(m_app->loginWindow()));
        }
    }

private slots:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        // The home variable must be set before the app is built, so that Main creates its diary
        // inside the temporary folder.
        qputenv("CHRONOLEAF_HOME", m_root->filePath(QStringLiteral("home")).toUtf8());
        m_settings = std::make_unique<SettingsStore>(m_root->filePath(QStringLiteral("settings.ini")));
        m_app = std::make_unique<ChronoLeafApp>(*m_settings);
        m_asked.clear();
        m_answer = QStringLiteral("Cancel");
        session().prompts.setResponder([this](const PromptRequest &request) {
            m_asked.append(request.number);
            return PromptReply{m_answer};
        });
        // Main must succeed and leave the login window showing, which login() relies on.
        QVERIFY(m_app->Main());

        UserAccounts accounts(session());
        // Both passwords are given twice and match, so account creation can succeed.
        UserAccounts::Fields ann{.fullName = QStringLiteral("Ann Example"),
                                 .userName = QStringLiteral("annie"),
                                 .newPassword = QStringLiteral("annpassword"),
                                 .repeatPassword = QStringLiteral("annpassword"),
                                 .newFmeoPassword = QStringLiteral("annsecret"),
                                 .fmeoRepeatPassword = QStringLiteral("annsecret"),
                                 .question = QStringLiteral("First pet?"),
                                 .answer = QStringLiteral("tabby cat")};
        QVERIFY(accounts.CreateLogin(ann).ok);
        m_annKey = session().db.selectValue(QStringLiteral("SELECT UserPK FROM UserData WHERE UserName = ?"),
                                            {QStringLiteral("annie")}).toLongLong();
        // The built-in user has key 1, so Ann's key must be higher.
        QVERIFY(m_annKey > 1);

        Database &db = session().db;
        // Four events with keys 9001 to 9004: the default user on day 10 and Ann on day 12, each
        // with one public entry at position 1 and one private entry at position 2.
        QVERIFY(insertEvent(db, DiaryEvent(9001, dayKey(10), 1, QStringLiteral("default public")).forUser(1)));
        QVERIFY(insertEvent(db, DiaryEvent(9002, dayKey(10), 2, QStringLiteral("default private"))
                                    .forUser(1).forMyEyesOnly()));
        QVERIFY(insertEvent(db, DiaryEvent(9003, dayKey(12), 1, QStringLiteral("ann public")).forUser(m_annKey)));
        QVERIFY(insertEvent(db, DiaryEvent(9004, dayKey(12), 2, QStringLiteral("ann private"))
                                    .forUser(m_annKey).forMyEyesOnly()));
    }

    void cleanup()
    {
        // Order matters: the app is released before the settings it was built from, and the folder
        // last.
        m_app.reset();
        m_settings.reset();
        m_root.reset();
    }

    void nextUserSeesOnlyTheirOwnEvents()
    {
        login(QStringLiteral("Default User"), m_settings->builtInPassword());
        // Private entries shown for the first user...
        session().fmeoShown = true;
        m_app->monthView()->fillDayEntries();
        QVERIFY(shows(QStringLiteral("default public")));
        QVERIFY(shows(QStringLiteral("default private")));

        switchUser();
        login(QStringLiteral("annie"), QStringLiteral("annpassword"));
        // The flag set for the previous user does not carry over to Ann.
        QVERIFY(!session().fmeoShown);
        QVERIFY(shows(QStringLiteral("ann public")));
        QVERIFY(!shows(QStringLiteral("ann private")));
        QVERIFY(!shows(QStringLiteral("default")));

        // ...and hidden again when the first user comes back.
        switchUser();
        login(QStringLiteral("Default User"), m_settings->builtInPassword());
        QVERIFY(shows(QStringLiteral("default public")));
        QVERIFY(!shows(QStringLiteral("default private")));
        // "ann " with its trailing blank matches Ann's two entries but not the user name "annie".
        QVERIFY(!shows(QStringLiteral("ann ")));

        // Closing the month view still ends the program.
        m_app->monthView()->close();
        // After a switch, the new month view still ends the program when it closes.
        QVERIFY(m_app->hasExited());
    }

    // Each row gives the reply to prompt 2, whether the switch goes ahead, and how many saved rows
    // hold the typed text.
    void editorWithChangesAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("switched");
        QTest::addColumn<int>("savedRows");
        QTest::newRow("Cancel: back to the editor") << "Cancel" << false << 0;
        QTest::newRow("NO: changes dropped") << "NO" << true << 0;
        QTest::newRow("OK: changes saved") << "OK" << true << 1;
    }
    void editorWithChangesAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(bool, switched);
        QFETCH(int, savedRows);
        login(QStringLiteral("Default User"), m_settings->builtInPassword());
        // Key 0 means the editor opens on a new event, not an existing one.
        session().currEventKey = 0;
        frmEventsTemplates *editor = OpenEditor(session(), m_app->monthView(), EditorOpener::MonthView,
                                                EditorMode::NewEvent, false);
        QVERIFY(editor && editor->isVisible());
        editor->findChild<QPlainTextEdit *>(QStringLiteral("txtMemo"))->setPlainText(QStringLiteral("typed, unsaved"));
        // The typed memo marks the editor as changed, which makes SwitchUser ask before it closes
        // it.
        QVERIFY(editor->isChanged());

        m_answer = answer;
        m_asked.clear();
        QCOMPARE(m_app->SwitchUser(), switched);
        // Each reply is preceded by exactly one prompt, number 2.
        QCOMPARE(m_asked, QList<int>{2});
        // Only the OK row saves the typed memo, found by its opening word in Description.
        const qint64 rows = session().db.selectValue(
            QStringLiteral("SELECT COUNT(*) FROM DailyEvents WHERE Description LIKE ?"), {QStringLiteral("typed%")})
                                .toLongLong();
        QCOMPARE(rows, savedRows);
        // Cancel leaves everything in place: the same editor, the month view and the same user.
        if (!switched) {
            QVERIFY(FindEditor() == editor && editor->isVisible());
            QVERIFY(m_app->monthView() && m_app->monthView()->isVisible());
            QCOMPARE(session().user.userName, QStringLiteral("Default User"));
            return;
        }
        // The editor and the month view close later, so the test waits for them. Afterwards the
        // editor-open flag must be cleared.
        QTRY_VERIFY(!FindEditor());
        QTRY_VERIFY(!m_app->monthView());
        QVERIFY(m_app->loginWindow() && m_app->loginWindow()->isVisible());
        QVERIFY(!session().editorOpen);
    }
};

QTEST_MAIN(AppSwitchUserTest)
#include "tst_appSwitchUser.moc"
