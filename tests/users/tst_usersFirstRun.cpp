/*
 * Drives a first start of the program end to end, with settings and home folder placed under a
 * temporary folder. Main is expected to open the account window modally in FIRSTRUN mode, and a
 * polling timer fills it in, creates a login and closes it. Every prompt is answered OK and its
 * number recorded. Afterwards the test checks the saved last user and creation date, then logs in
 * through the login window and expects the month view with the new user current.
 */
#include "ChronoLeafApp.h"
#include "SettingsStore.h"
#include "TextHelpers.h"
#include "frmLogin.h"
#include "frmUser.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Returns the first visible account window among the top-level widgets, or null while none is open
// yet.
frmUser *openAccountWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<frmUser *>(w); form && form->isVisible())
            return form;
    }
    return nullptr;
}

void setBox(QWidget *window, const char *name, const QString &text)
{
    // A box that is not found is skipped without failing the test.
    if (auto *box = window->findChild<QLineEdit *>(QString::fromLatin1(name)))
        box->setText(text);
}

} // namespace

class tst_usersFirstRun : public QObject
{
    Q_OBJECT

private slots:
    void firstRunToLoggedInUser();
};

void tst_usersFirstRun::firstRunToLoggedInUser()
{
    // The temporary folder, and everything written under it, is removed when dir goes out of
    // scope.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder that does not exist yet: the program installs it.
    qputenv("CHRONOLEAF_HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    SettingsStore settings(dir.filePath(QStringLiteral("settings.ini")));
    ChronoLeafApp app(settings);

    QList<int> asked;
    // Each prompt gets OK with its stop box untouched, so no dialog waits for input; only the
    // numbers are kept for the checks below.
    app.session().prompts.setResponder([&asked](const PromptRequest &request) {
        asked.append(request.number);
        return PromptReply{QStringLiteral("OK"), StopBoxChange::Untouched};
    });

    // The account window is shown modally from inside Main: fill it in,
    // create the login and close it, as a user would.
    QString mode;
    bool createEnabled = false;
    bool othersDisabled = false;
    bool wasModal = false;
    int attempts = 0;
    // Main blocks while the modal window runs, and the timer fires inside that window's event loop
    // to fill the form. It polls every 20 ms and gives up after 500 tries, about 10 seconds.
    QTimer driver;
    driver.setInterval(20);
    connect(&driver, &QTimer::timeout, this, [&] {
        frmUser *form = openAccountWindow();
        if (!form) {
            if (++attempts > 500)
                driver.stop();
            return;
        }
        driver.stop();
        mode = form->mode();
        wasModal = form->isModal() || QApplication::activeModalWidget() == form;
        auto *create = form->findChild<QPushButton *>(QStringLiteral("cmdCreateLogin"));
        createEnabled = create && create->isEnabled();
        // Starts true and turns false if any of the three buttons is missing or enabled; on first
        // run only creating a login should be possible.
        othersDisabled = true;
        for (const char *name : {"cmdChange", "cmdForgetPwd", "cmdResetPassword"}) {
            auto *b = form->findChild<QPushButton *>(QString::fromLatin1(name));
            othersDisabled = othersDisabled && b && !b->isEnabled();
        }
        setBox(form, "txtFullName", QStringLiteral("Zoë O'Hara"));
        setBox(form, "txtUserName", QStringLiteral("zoe.h"));
        setBox(form, "txtNewPassword", QStringLiteral("Login#1"));
        setBox(form, "txtRepeatPassword", QStringLiteral("Login#1"));
        setBox(form, "txtFMEONewPassword", QStringLiteral("Private#1"));
        setBox(form, "txtFMEORepeatPassword", QStringLiteral("Private#1"));
        setBox(form, "txtQuestion", QStringLiteral("Favourite animal?"));
        setBox(form, "txtAnswer", QStringLiteral("Blue whale"));
        if (create)
            create->click();
        form->close();
    });
    driver.start();

    QVERIFY(app.Main());
    // Stops the timer in case the window never appeared.
    driver.stop();

    QCOMPARE(mode, QStringLiteral("FIRSTRUN"));
    QVERIFY(wasModal);
    QVERIFY(createEnabled);
    QVERIFY(othersDisabled);
    // Message 1053 must be the first prompt and 1017 must appear somewhere; the order of any
    // others is not checked.
    QCOMPARE(asked.mid(0, 1), QList<int>{1053});
    QVERIFY(asked.contains(1017));
    QCOMPARE(settings.lastUser(), QStringLiteral("zoe.h"));
    // The creation date must be stored as the DayKey of today's date.
    QCOMPARE(app.session().db.selectValue(QStringLiteral("SELECT CreateDate FROM UserData WHERE UserName = ?"),
                                          {QStringLiteral("zoe.h")})
                 .toLongLong(),
             DayKey(QDate::currentDate()));

    // The login window offers the new login with an empty password box.
    frmLogin *login = app.loginWindow();
    QVERIFY(login);
    auto *name = login->findChild<QLineEdit *>(QStringLiteral("txtUserName"));
    auto *password = login->findChild<QLineEdit *>(QStringLiteral("txtPassword"));
    QCOMPARE(name->text(), QStringLiteral("zoe.h"));
    QVERIFY(password->text().isEmpty());

    // Logging in with the new password must open the month view and make the typed login the
    // current user, with the unescaped full name.
    password->setText(QStringLiteral("Login#1"));
    login->findChild<QPushButton *>(QStringLiteral("cmdLogin"))->click();
    QVERIFY(app.monthView());
    QCOMPARE(app.session().user.userName, QStringLiteral("zoe.h"));
    QCOMPARE(app.session().user.fullName, QStringLiteral("Zoë O'Hara"));
    app.ExitProgram();
}

QTEST_MAIN(tst_usersFirstRun)
#include "tst_usersFirstRun.moc"
