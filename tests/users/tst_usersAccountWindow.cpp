/*
 * Exercises the user account window in its first-run, creation and change modes, and its link to
 * the login window. Most tests share one lazily built diary holding a second user with known
 * passwords, question and answer. Before each test or data row, init clears recorded prompts,
 * answers OK to any new prompt and resets the current user. Tests that write accounts build a
 * diary of their own, so the shared database keeps its two rows. Controls are fetched by object
 * name, and help and warnings are checked through the prompt numbers the diary records, while the
 * mode passed to refreshForm decides which buttons, old-password boxes and editable fields the
 * window offers.
 */
#include "Authenticator.h"
#include "Controls.h"
#include "PasswordHash.h"
#include "TestDiary.h"
#include "TextHelpers.h"
#include "UserAccounts.h"
#include "frmLogin.h"
#include "frmUser.h"
#include "frmUserAlert.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>

#include <memory>

namespace {

// Typed lookups of the window's controls by object name.
QLineEdit *box(QWidget &window, const char *name)
{
    return control<QLineEdit>(window, QString::fromLatin1(name));
}

QPushButton *button(QWidget &window, const char *name)
{
    return control<QPushButton>(window, QString::fromLatin1(name));
}

// Object name of the widget that holds keyboard focus, or an empty string when no widget has
// focus.
QString focusName()
{
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// Jane: login "Jane", password "Secret1", FMEO password "Private1",
// question "First pet's name?", answer "Rex the dog".
void storeJane(Database &db)
{
    // Stores the user under key 2, with both passwords and the answer hashed and the full name
    // escaped. A failed insert ends only this helper, and QtTest records the failure.
    QVERIFY(db.execute(QStringLiteral("INSERT INTO UserData (UserPK,UserFullName,UserName,UserPass,FMEOPass,"
                                      "CreateDate,UQuestion,UAnswer) VALUES (2,?,'Jane',?,?,20240101,?,?)"),
                       {EscapeText(QStringLiteral("Jane O'Brien")), HashPassword(QStringLiteral("Secret1")),
                        HashPassword(QStringLiteral("Private1")), QStringLiteral("First pet's name?"),
                        UserAccounts::HashAnswer(QStringLiteral("Rex the dog"))}));
}

void logInJane(TestDiary &diary)
{
    // Sets the session's current user in memory as key 2 without authenticating. The question
    // shown later can only come from the row that storeJane wrote.
    diary.user.key = 2;
    diary.user.userName = QStringLiteral("Jane");
    diary.user.fullName = QStringLiteral("Jane O'Brien");
}

// In change mode the login name box is read-only and is left untouched, so userName may be empty
// there. Each password and its repeat get the same value, so the pair always matches.
void fillNewValues(QWidget &w, const QString &fullName, const QString &userName)
{
    box(w, "txtFullName")->setText(fullName);
    if (!box(w, "txtUserName")->isReadOnly())
        box(w, "txtUserName")->setText(userName);
    box(w, "txtNewPassword")->setText(QStringLiteral("Login#1"));
    box(w, "txtRepeatPassword")->setText(QStringLiteral("Login#1"));
    box(w, "txtFMEONewPassword")->setText(QStringLiteral("Private#1"));
    box(w, "txtFMEORepeatPassword")->setText(QStringLiteral("Private#1"));
    box(w, "txtQuestion")->setText(QStringLiteral("Favourite animal?"));
    box(w, "txtAnswer")->setText(QStringLiteral("Blue whale"));
}

} // namespace

class tst_usersAccountWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void window();
    void controls_data();
    void controls();
    void modes_data();
    void modes();
    void changeFormShowsCurrentUser();
    void fieldOrder_data();
    void fieldOrder();
    void labelHelp_data();
    void labelHelp();
    void fmeoUserNameFollows();
    void refusedCreateFocusesTheField();
    void createThenLogIn();
    void forgetAndReset();
    void change_data();
    void change();

private:
    TestDiary &diary();
    std::unique_ptr<TestDiary> m_diary;
};

// Created on first use and kept for the whole test case, with the second user stored only once;
// cleanupTestCase releases it.
TestDiary &tst_usersAccountWindow::diary()
{
    if (!m_diary) {
        m_diary = std::make_unique<TestDiary>();
        storeJane(m_diary->db);
    }
    return *m_diary;
}

void tst_usersAccountWindow::init()
{
    // Runs before each test function and each data row, so prompts, replies and the current user
    // never carry over between them.
    diary().asked.clear();
    diary().answerAll(QStringLiteral("OK"));
    diary().user = CurrentUser();
}

void tst_usersAccountWindow::cleanupTestCase()
{
    m_diary.reset();
}

void tst_usersAccountWindow::window()
{
    // Each password box must hide its input and each plain box must not. The FMEO user name box
    // must be read-only, and the image label must hold a picture.
    frmUser w(diary().session);
    QCOMPARE(w.windowTitle(), QStringLiteral("ChronoLeaf Login"));
    QVERIFY(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    for (const char *name : {"txtPassword", "txtFMEOPasssword", "txtNewPassword", "txtFMEONewPassword",
                             "txtRepeatPassword", "txtFMEORepeatPassword"})
        QVERIFY2(box(w, name)->echoMode() == QLineEdit::Password, name);
    for (const char *name : {"txtFullName", "txtUserName", "txtFMEOUsername", "txtQuestion", "txtAnswer"})
        QVERIFY2(box(w, name)->echoMode() == QLineEdit::Normal, name);
    QVERIFY(box(w, "txtFMEOUsername")->isReadOnly());
    QVERIFY(!control<QLabel>(w, QStringLiteral("imgFEMO"))->pixmap().isNull());
}

void tst_usersAccountWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");

    // Captions are compared exactly, so their leading and trailing spaces are part of the expected
    // value; labels carry no tooltip.
    QTest::newRow("lblUserFN") << "lblUserFN" << " Your Full Name " << "";
    QTest::newRow("lblMainLogin") << "lblMainLogin" << "ChronoLeaf Main Login" << "";
    QTest::newRow("lblFMEO") << "lblFMEO" << "For My Eyes Only Login" << "";
    QTest::newRow("lblUserN") << "lblUserN" << " User Name" << "";
    QTest::newRow("lblFMEOUN") << "lblFMEOUN" << " User Name" << "";
    QTest::newRow("lblP") << "lblP" << " Old Password" << "";
    QTest::newRow("lblFMEOP") << "lblFMEOP" << " Old Password" << "";
    QTest::newRow("lblNP") << "lblNP" << " New Password " << "";
    QTest::newRow("lblFMEONP") << "lblFMEONP" << " New Password " << "";
    QTest::newRow("lblRP") << "lblRP" << " Repeat Password " << "";
    QTest::newRow("lblFMEORP") << "lblFMEORP" << " Repeat Password " << "";
    QTest::newRow("lblQ") << "lblQ" << " Question " << "";
    QTest::newRow("lblA") << "lblA" << " Answer " << "";
    QTest::newRow("fraLoginDetails") << "fraLoginDetails" << "Login Details"
                                     << "Enter the login details of the user in this box";
    QTest::newRow("Frame3") << "Frame3" << "Password Reminder"
                            << "Enter the password reminder question in this feild";
    QTest::newRow("cmdCreateLogin") << "cmdCreateLogin" << "Create Login" << "Create New User";
    QTest::newRow("cmdChange") << "cmdChange" << "Change Login" << "Change Passwords, Full Name, Question or Answer";
    QTest::newRow("cmdForgetPwd") << "cmdForgetPwd" << "Forget Password" << "Reset passwords";
    QTest::newRow("cmdResetPassword") << "cmdResetPassword" << "Reset Password" << "Reset passwords";
}

void tst_usersAccountWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);

    frmUser w(diary().session);
    QWidget *c = control<QWidget>(w, name);
    QString text;
    // Reads the caption from whichever property the widget's type has; a widget of any other type
    // gives an empty caption.
    if (auto *label = qobject_cast<QLabel *>(c))
        text = label->text();
    else if (auto *frame = qobject_cast<QGroupBox *>(c))
        text = frame->title();
    else if (auto *push = qobject_cast<QPushButton *>(c))
        text = push->text();
    QCOMPARE(text, caption);
    QCOMPARE(c->toolTip(), toolTip);
}

void tst_usersAccountWindow::modes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("change");
    QTest::addColumn<bool>("forget");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("oldPasswords");

    // Columns: the mode string, the enabled state of the four buttons, and whether the
    // old-password boxes and their labels are shown. Forgetting a password is offered only in the
    // mode used when the window is opened from the login window.
    QTest::newRow("first run") << "FIRSTRUN" << true << false << false << false << false;
    QTest::newRow("from the login window") << "CREATE" << true << false << true << false << false;
    QTest::newRow("from the month view") << "CHANGE" << false << true << false << false << true;
}

void tst_usersAccountWindow::modes()
{
    QFETCH(QString, mode);
    QFETCH(bool, create);
    QFETCH(bool, change);
    QFETCH(bool, forget);
    QFETCH(bool, reset);
    QFETCH(bool, oldPasswords);

    logInJane(diary());
    frmUser w(diary().session);
    // Whatever the window showed before, the mode decides.
    w.refreshForm(QStringLiteral("CHANGE"));
    w.refreshForm(QStringLiteral("CREATE"));
    w.refreshForm(mode);
    // The window is shown and exposed first, because isVisible is false for children of a hidden
    // window.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QCOMPARE(w.mode(), mode);
    QCOMPARE(button(w, "cmdCreateLogin")->isEnabled(), create);
    QCOMPARE(button(w, "cmdChange")->isEnabled(), change);
    QCOMPARE(button(w, "cmdForgetPwd")->isEnabled(), forget);
    QCOMPARE(button(w, "cmdResetPassword")->isEnabled(), reset);
    for (const char *name : {"txtPassword", "lblP", "txtFMEOPasssword", "lblFMEOP"})
        QVERIFY2(control<QWidget>(w, QString::fromLatin1(name))->isVisible() == oldPasswords, name);
    // The login name is locked exactly when changing.
    QCOMPARE(box(w, "txtUserName")->isReadOnly(), change);
    // Opening the window asks nothing.
    QVERIFY(diary().asked.isEmpty());
}

void tst_usersAccountWindow::changeFormShowsCurrentUser()
{
    // Full name and login name come from the current user, and the question comes from the stored
    // row; the FMEO user name copies the login name.
    logInJane(diary());
    frmUser w(diary().session);
    w.refreshForm(QStringLiteral("CHANGE"));
    QCOMPARE(box(w, "txtFullName")->text(), QStringLiteral("Jane O'Brien"));
    QCOMPARE(box(w, "txtUserName")->text(), QStringLiteral("Jane"));
    QCOMPARE(box(w, "txtFMEOUsername")->text(), QStringLiteral("Jane"));
    QCOMPARE(box(w, "txtQuestion")->text(), QStringLiteral("First pet's name?"));
    for (const char *name : {"txtPassword", "txtFMEOPasssword", "txtNewPassword", "txtAnswer"})
        QVERIFY2(box(w, name)->text().isEmpty(), name);
    // Typing cannot put another login name there.
    QTest::keyClicks(box(w, "txtUserName"), QStringLiteral("xyz"));
    QCOMPARE(box(w, "txtUserName")->text(), QStringLiteral("Jane"));
}

void tst_usersAccountWindow::fieldOrder_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QList<int>>("help");

    // Expected focus after each key press, starting from the full name box. The FMEO user name
    // never takes keyboard focus, and the old-password boxes appear only when changing.
    const QStringList createOrder{"txtUserName",        "txtNewPassword", "txtRepeatPassword",
                                  "txtFMEONewPassword", "txtFMEORepeatPassword", "txtQuestion",
                                  "txtAnswer",          "cmdCreateLogin"};
    // One help prompt number per box entered. Entering the button shows none, so each list is one
    // entry shorter than its order. For example, when creating, the first press lands on
    // txtUserName and shows 34, and both repeat-password boxes show 40.
    const QList<int> createHelp{34, 38, 40, 39, 40, 41, 42};
    const QStringList changeOrder{"txtUserName",        "txtPassword",           "txtNewPassword",
                                  "txtRepeatPassword",  "txtFMEOPasssword",      "txtFMEONewPassword",
                                  "txtFMEORepeatPassword", "txtQuestion",        "txtAnswer",
                                  "cmdChange"};
    const QList<int> changeHelp{35, 36, 38, 40, 37, 39, 40, 41, 42};

    QTest::newRow("Tab, creating") << "CREATE" << int(Qt::Key_Tab) << createOrder << createHelp;
    QTest::newRow("Enter, creating") << "CREATE" << int(Qt::Key_Return) << createOrder << createHelp;
    // Return, keypad Enter and Tab all move focus on to the next box.
    QTest::newRow("Enter on the pad, first run") << "FIRSTRUN" << int(Qt::Key_Enter) << createOrder << createHelp;
    QTest::newRow("Tab, changing") << "CHANGE" << int(Qt::Key_Tab) << changeOrder << changeHelp;
    QTest::newRow("Enter, changing") << "CHANGE" << int(Qt::Key_Return) << changeOrder << changeHelp;
}

void tst_usersAccountWindow::fieldOrder()
{
    QFETCH(QString, mode);
    QFETCH(int, key);
    QFETCH(QStringList, order);
    QFETCH(QList<int>, help);

    logInJane(diary());
    frmUser w(diary().session);
    w.refreshForm(mode);
    // Filled in, so that Enter could create or change if it pressed a button.
    fillNewValues(w, QStringLiteral("Sam Carter"), QStringLiteral("sam.c"));
    box(w, "txtPassword")->setText(QStringLiteral("Secret1"));
    box(w, "txtFMEOPasssword")->setText(QStringLiteral("Private1"));
    w.show();
    // Waits for the window to become active, since keyboard focus only goes to an active window.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    box(w, "txtFullName")->setFocus();
    QCOMPARE(focusName(), QStringLiteral("txtFullName"));
    // Lets the focus change settle before the prompts are cleared, so whatever the full name box
    // showed on entry does not count.
    QCoreApplication::processEvents();
    diary().asked.clear();

    QStringList visited;
    for (int i = 0; i < order.size(); ++i) {
        // Each press goes to whichever widget holds focus now. Processing events lets the focus
        // move and its help prompt happen before the name is read.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCoreApplication::processEvents();
        visited.append(focusName());
    }
    QCOMPARE(visited, order);
    // Entering each box showed its help; nothing else was asked or done.
    QCOMPARE(diary().askedNumbers(), help);
    QVERIFY(w.isVisible());
    // There are still two stored users, so Enter on the last box moved focus without creating an
    // account.
    QCOMPARE(diary().db.selectValue(QStringLiteral("SELECT COUNT(*) FROM UserData")).toInt(), 2);
}

void tst_usersAccountWindow::labelHelp_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("help");

    // Each row gives the mode, the control clicked and the help prompt it should show. The user
    // name label shows 34 when creating and 35 when changing, and the image and the read-only FMEO
    // user name box share numbers with their labels.
    const QString create = QStringLiteral("CREATE");
    const QString change = QStringLiteral("CHANGE");
    QTest::newRow("lblUserFN") << create << "lblUserFN" << 31;
    QTest::newRow("lblMainLogin") << create << "lblMainLogin" << 32;
    QTest::newRow("lblFMEO") << create << "lblFMEO" << 33;
    QTest::newRow("imgFEMO") << create << "imgFEMO" << 33;
    QTest::newRow("lblUserN creating") << create << "lblUserN" << 34;
    QTest::newRow("lblUserN changing") << change << "lblUserN" << 35;
    QTest::newRow("lblFMEOUN") << create << "lblFMEOUN" << 35;
    QTest::newRow("lblP") << change << "lblP" << 36;
    QTest::newRow("lblFMEOP") << change << "lblFMEOP" << 37;
    QTest::newRow("lblNP") << create << "lblNP" << 38;
    QTest::newRow("lblFMEONP") << create << "lblFMEONP" << 39;
    QTest::newRow("lblRP") << create << "lblRP" << 40;
    QTest::newRow("lblFMEORP") << create << "lblFMEORP" << 40;
    QTest::newRow("lblQ") << create << "lblQ" << 41;
    QTest::newRow("lblA") << create << "lblA" << 42;
    QTest::newRow("txtFMEOUsername clicked") << create << "txtFMEOUsername" << 35;
}

void tst_usersAccountWindow::labelHelp()
{
    QFETCH(QString, mode);
    QFETCH(QString, name);
    QFETCH(int, help);

    logInJane(diary());
    frmUser w(diary().session);
    w.refreshForm(mode);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    diary().asked.clear();
    QWidget *target = control<QWidget>(w, name);
    // Clicks near the top-left corner, which falls inside even a narrow label.
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, 4));
    QCoreApplication::processEvents();
    QCOMPARE(diary().askedNumbers(), QList<int>{help});
    const PromptRequest &request = diary().asked.first();
    // Help offers only OK and leaves the stop box shown.
    QCOMPARE(request.buttons, QStringLiteral("OK"));
    QVERIFY(!request.hideStopBox);
    // Placed beside the window, not centred over its fields.
    QCOMPARE(QPoint(request.left, request.top),
             UserAccounts::helpPlace(w.frameGeometry(), frmUserAlert::standardSize(),
                                     w.screen()->availableGeometry()));
    // Rules out a prompt placed at the origin, where unset coordinates would put it.
    QVERIFY(request.left != 0 || request.top != 0);
}

void tst_usersAccountWindow::fmeoUserNameFollows()
{
    frmUser w(diary().session);
    w.refreshForm(QStringLiteral("CREATE"));
    // The FMEO user name copies the login name keystroke by keystroke, quotes and spaces included.
    QTest::keyClicks(box(w, "txtUserName"), QStringLiteral("Zoe 'Z'"));
    QCOMPARE(box(w, "txtFMEOUsername")->text(), QStringLiteral("Zoe 'Z'"));
    // Click focus only, which is why Tab never stops on this box in fieldOrder.
    QVERIFY(box(w, "txtFMEOUsername")->focusPolicy() == Qt::ClickFocus);
}

void tst_usersAccountWindow::refusedCreateFocusesTheField()
{
    frmUser w(diary().session);
    w.refreshForm(QStringLiteral("CREATE"));
    // This login name differs from the stored user's only in letter case, and the create is
    // refused.
    fillNewValues(w, QStringLiteral("Sam Carter"), QStringLiteral("JANE"));
    QSignalSpy created(&w, &frmUser::userCreated);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    button(w, "cmdCreateLogin")->click();
    QCoreApplication::processEvents();
    QCOMPARE(focusName(), QStringLiteral("txtUserName"));
    // The focus the program sets shows no help of its own.
    QCOMPARE(diary().askedNumbers(), QList<int>{1019});
    // No userCreated signal follows the refusal.
    QCOMPARE(created.count(), 0);
}

void tst_usersAccountWindow::createThenLogIn()
{
    // Uses a fresh diary, because this test stores a new account that the shared diary must not
    // keep.
    TestDiary diary;
    frmLogin login(diary.session);
    login.setApplicationLoginForm();
    frmUser w(diary.session);
    w.refreshForm(QStringLiteral("FIRSTRUN"));
    connect(&w, &frmUser::userCreated, &login, &frmLogin::showCreatedUser);
    QSignalSpy created(&w, &frmUser::userCreated);
    QSignalSpy loggedIn(&login, &frmLogin::loggedIn);

    // The padding around the login name is trimmed before the name is stored and announced.
    fillNewValues(w, QStringLiteral("Sam O'Carter"), QStringLiteral("  sam.c  "));
    button(w, "cmdCreateLogin")->click();

    QCOMPARE(created.count(), 1);
    QCOMPARE(created.first().first().toString(), QStringLiteral("sam.c"));
    // Only prompt 1017 is shown. The new name also becomes the last user in the settings and fills
    // the login window's name box, while its password box stays empty.
    QCOMPARE(diary.askedNumbers(), QList<int>{1017});
    QCOMPARE(diary.settings.lastUser(), QStringLiteral("sam.c"));
    QCOMPARE(box(login, "txtUserName")->text(), QStringLiteral("sam.c"));
    QVERIFY(box(login, "txtPassword")->text().isEmpty());

    // The password set by fillNewValues logs the new user in, and the full name comes back with
    // its apostrophe intact.
    box(login, "txtPassword")->setText(QStringLiteral("Login#1"));
    button(login, "cmdLogin")->click();
    QCOMPARE(loggedIn.count(), 1);
    QCOMPARE(diary.user.userName, QStringLiteral("sam.c"));
    QCOMPARE(diary.user.fullName, QStringLiteral("Sam O'Carter"));
}

void tst_usersAccountWindow::forgetAndReset()
{
    // Uses a fresh diary, because resetting rewrites the stored user's password.
    TestDiary diary;
    storeJane(diary.db);
    frmUser w(diary.session);
    w.refreshForm(QStringLiteral("CREATE"));

    // A lower-case fragment of the stored full name is enough to find the account. Prompt 1030
    // then fills the form from the stored row, and only Reset stays enabled.
    box(w, "txtFullName")->setText(QStringLiteral("o'brien"));
    button(w, "cmdForgetPwd")->click();
    QCOMPARE(diary.askedNumbers(), QList<int>{1030});
    QCOMPARE(box(w, "txtFullName")->text(), QStringLiteral("Jane O'Brien"));
    QCOMPARE(box(w, "txtUserName")->text(), QStringLiteral("Jane"));
    QCOMPARE(box(w, "txtQuestion")->text(), QStringLiteral("First pet's name?"));
    QVERIFY(button(w, "cmdResetPassword")->isEnabled());
    for (const char *name : {"cmdForgetPwd", "cmdChange", "cmdCreateLogin"})
        QVERIFY2(!button(w, name)->isEnabled(), name);

    // A part of the answer is not enough; the button stays for another try.
    box(w, "txtAnswer")->setText(QStringLiteral("rex"));
    button(w, "cmdResetPassword")->click();
    QCOMPARE(diary.askedNumbers(), (QList<int>{1030, 1036}));
    QVERIFY(button(w, "cmdResetPassword")->isEnabled());

    // The stored answer's words, in another order and letter case, are accepted with prompt 1034,
    // after which the button is disabled.
    box(w, "txtAnswer")->setText(QStringLiteral("THE DOG REX"));
    button(w, "cmdResetPassword")->click();
    QCOMPARE(diary.askedNumbers(), (QList<int>{1030, 1036, 1034}));
    QVERIFY(!button(w, "cmdResetPassword")->isEnabled());
    // The login password becomes the built-in one from settings, while the FMEO password keeps its
    // old value; the lower-case login name is accepted for both.
    QCOMPARE(Authenticate(diary.session, QStringLiteral("jane"), diary.settings.builtInPassword(),
                          QStringLiteral("APP")),
             AuthResult::Authenticated);
    QCOMPARE(Authenticate(diary.session, QStringLiteral("jane"), QStringLiteral("Private1"), QStringLiteral("FMEO")),
             AuthResult::Authenticated);
}

void tst_usersAccountWindow::change_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("OK closes the window") << "OK" << true;
    QTest::newRow("Cancel keeps it") << "Cancel" << false;
}

void tst_usersAccountWindow::change()
{
    QFETCH(QString, answer);
    QFETCH(bool, closes);

    // Uses a fresh diary, because a change rewrites the stored user.
    TestDiary diary;
    storeJane(diary.db);
    logInJane(diary);
    // This reply goes to every prompt, including the final one.
    diary.answerAll(answer);
    frmUser w(diary.session);
    w.refreshForm(QStringLiteral("CHANGE"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The empty login name is ignored, because that box is read-only in change mode.
    fillNewValues(w, QStringLiteral("Jane O'Brien-Smith"), QString());

    // The login password as the old FMEO password is refused.
    box(w, "txtPassword")->setText(QStringLiteral("Secret1"));
    box(w, "txtFMEOPasssword")->setText(QStringLiteral("Secret1"));
    // Prompt 1026 is shown and the window stays open.
    button(w, "cmdChange")->click();
    QCOMPARE(diary.askedNumbers(), QList<int>{1026});
    QVERIFY(w.isVisible());

    box(w, "txtFMEOPasssword")->setText(QStringLiteral("Private1"));
    button(w, "cmdChange")->click();
    // After prompt 1063, the reply only decides whether the window closes. With either reply the
    // session keeps key 2 and takes the new full name, and the new login password authenticates.
    QCOMPARE(diary.askedNumbers(), (QList<int>{1026, 1063}));
    QCOMPARE(w.isVisible(), !closes);
    QCOMPARE(diary.user.key, qint64(2));
    QCOMPARE(diary.user.fullName, QStringLiteral("Jane O'Brien-Smith"));
    QCOMPARE(Authenticate(diary.session, QStringLiteral("Jane"), QStringLiteral("Login#1"), QStringLiteral("APP")),
             AuthResult::Authenticated);
}

// Builds the application and runs every private slot; the .moc include is needed because the
// Q_OBJECT test class is declared in this file.
QTEST_MAIN(tst_usersAccountWindow)
#include "tst_usersAccountWindow.moc"
