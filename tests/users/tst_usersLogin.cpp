/*
 * Tests for the login window (frmLogin), its preparation by PrepareLogin and the FMEO check by
 * VerifyFmeo, driven through real widgets and simulated keys and mouse events. A shared TestDiary
 * holds the database, settings, current user and session, and it records every prompt the code
 * raises together with a canned answer. init() resets that state before every row, so each case
 * starts from a first start with no stored user. Forms are usually opened through
 * openLoginWindow(), which runs PrepareLogin in the "APP" context the way the application does.
 * The verify test reaches its window only through a timer that fires inside VerifyFmeo's own event
 * loop.
 */
#include "Controls.h"
#include "LoginLogic.h"
#include "PasswordHash.h"
#include "PrepareLogin.h"
#include "TestDiary.h"
#include "frmLogin.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegion>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

namespace {

QString focusName(QWidget &window)
{
    // Returns an empty string when nothing has focus, so a comparison fails with a readable value
    // instead of dereferencing null.
    return window.focusWidget() ? window.focusWidget()->objectName() : QString();
}

void sendMouse(QWidget *target, QEvent::Type type, const QPoint &global, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // The local position is derived from the global one when the event is built. sendEvent
    // delivers it synchronously, so the form has handled it before the next call.
    QMouseEvent event(type, target->mapFromGlobal(QPointF(global)), QPointF(global), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// The corners of a control lie inside the window's shape.
bool insideShape(const QRegion &shape, const QWidget *w)
{
    // geometry() is in the parent's coordinates. It lines up with the form's mask only for
    // controls placed directly on the form. QRect's right and bottom are inclusive, so every
    // corner tested is a pixel the control covers.
    const QRect r = w->geometry();
    return shape.contains(r.topLeft()) && shape.contains(r.topRight()) && shape.contains(r.bottomLeft())
        && shape.contains(r.bottomRight());
}

frmLogin *openVerifyWindow()
{
    // The verify window is created inside VerifyFmeo, so the test has no pointer to it and looks
    // among the visible top-level windows instead. A null result leaves the caller's found flag
    // false.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<frmLogin *>(w); form && form->isVisible())
            return form;
    }
    return nullptr;
}

} // namespace

// Each private slot is one QtTest case; a slot ending in _data supplies the rows for the case of
// the same name.
class tst_usersLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void beforePreparation();
    void controls_data();
    void controls();
    void load_data();
    void load();
    void enterLogsInBuiltInUser();
    void otherLastUser();
    void loginErrors_data();
    void loginErrors();
    void escapeWithoutEdits();
    void escapeAfterEdit_data();
    void escapeAfterEdit();
    void wrongKeys_data();
    void wrongKeys();
    void settingsAndClose();
    void shapes();
    void drag_data();
    void drag();
    void verify_data();
    void verify();
    void prepareApplicationLogin_data();
    void prepareApplicationLogin();

private:
    std::unique_ptr<frmLogin> openLoginWindow();
    // Created once in initTestCase and kept for every case; init() clears only the per-case state,
    // so the user inserted there stays in the database.
    std::unique_ptr<TestDiary> m_diary;
};

void tst_usersLogin::initTestCase()
{
    // One real user besides the built-in one: "Jane", login password
    // "Secret1", FMEO password "Private1".
    m_diary = std::make_unique<TestDiary>();
    // Only key 2 is inserted here; the built-in user is expected under key 1. The two hashes bind
    // in order to UserPass and FMEOPass, which is why the FMEO password is refused at login.
    QVERIFY(m_diary->db.execute(
        QStringLiteral("INSERT INTO UserData (UserPK,UserFullName,UserName,UserPass,FMEOPass,CreateDate,"
                       "UQuestion,UAnswer) VALUES (2,'Jane Roe','Jane',?,?,20240101,'','')"),
        {HashPassword(QStringLiteral("Secret1")), HashPassword(QStringLiteral("Private1"))}));
}

// QtTest calls this before every data row, so stored last-user and built-in-password settings, the
// current user, the FMEO flag and the recorded prompts never leak between rows. Any prompt a case
// does not set up is answered "OK".
void tst_usersLogin::init()
{
    m_diary->settings.remove(QStringLiteral("LastUser"));
    m_diary->settings.remove(QStringLiteral("BuiltInPassword"));
    m_diary->user = CurrentUser();
    m_diary->session.fmeoShown = false;
    m_diary->asked.clear();
    m_diary->answerAll(QStringLiteral("OK"));
}

// QVERIFY returns from the enclosing function, which cannot happen in one that returns a value. A
// missed exposure therefore only warns, and later checks on visibility catch it.
std::unique_ptr<frmLogin> tst_usersLogin::openLoginWindow()
{
    auto form = std::make_unique<frmLogin>(m_diary->session);
    PrepareLogin(m_diary->session, *form, QStringLiteral("APP"));
    if (!QTest::qWaitForWindowExposed(form.get()))
        qWarning("login window not exposed");
    return form;
}

// A form shown without PrepareLogin shows only the loading label; the input fields and buttons
// stay hidden until preparation.
void tst_usersLogin::beforePreparation()
{
    frmLogin form(m_diary->session);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(control<QLabel>(form, "lblLoading")->isVisible());
    for (const char *name : {"txtUserName", "txtPassword", "cmdLogin", "cmdSettings", "cmdClose", "lblFeelFree"})
        QVERIFY2(!control<QWidget>(form, name)->isVisible(), name);
    QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// Expected text, tooltip and visibility of each control after preparation. The loading label must
// be hidden by then.
void tst_usersLogin::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("visible");

    QTest::newRow("txtUserName") << "txtUserName" << "Default User" << "Enter User Name" << true;
    QTest::newRow("txtPassword") << "txtPassword" << "ChronoLeaf" << "Enter Password" << true;
    QTest::newRow("lblUserName") << "lblUserName" << "User Name " << "" << true;
    QTest::newRow("lblPwd") << "lblPwd" << "Password " << "" << true;
    QTest::newRow("cmdLogin") << "cmdLogin" << "Login" << "Verify password to login to ChronoLeaf" << true;
    QTest::newRow("cmdSettings")
        << "cmdSettings" << "Settings"
        << "Press this button to open up the user login setup screen where you can retrieve forgotten passwords "
           "and create new users for ChronoLeaf"
        << true;
    QTest::newRow("cmdClose") << "cmdClose" << "Close"
                              << "Press this button to close this screen and exit chronoleaf" << true;
    QTest::newRow("lblLoading") << "lblLoading" << "Loading..." << "" << false;
    QTest::newRow("lblTitle") << "lblTitle" << "ChronoLeaf" << "" << true;
}

void tst_usersLogin::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(bool, visible);

    auto form = openLoginWindow();
    QWidget *w = control<QWidget>(*form, name.toLatin1().constData());
    // The "text" property is read generically, so labels, line edits and buttons are compared the
    // same way.
    QCOMPARE(w->property("text").toString(), text);
    QCOMPARE(w->toolTip(), toolTip);
    QCOMPARE(w->isVisible(), visible);
}

void tst_usersLogin::load_data()
{
    QTest::addColumn<QString>("lastUser"); // empty: none stored
    QTest::addColumn<QString>("builtInPassword"); // empty: the default
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("edited");

    // The last row stores a real user: the password box stays empty and the form counts as edited.
    QTest::newRow("first start") << "" << "" << "Default User" << "ChronoLeaf" << false;
    QTest::newRow("built-in user last") << "Default User" << "" << "Default User" << "ChronoLeaf" << false;
    QTest::newRow("built-in password is a setting") << "" << "Zz9 x" << "Default User" << "Zz9 x" << false;
    QTest::newRow("another user last") << "Jane" << "" << "Jane" << "" << true;
}

void tst_usersLogin::load()
{
    QFETCH(QString, lastUser);
    QFETCH(QString, builtInPassword);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, edited);

    // Settings are written before the form opens because PrepareLogin reads them while filling the
    // boxes.
    if (!lastUser.isEmpty())
        m_diary->settings.setLastUser(lastUser);
    if (!builtInPassword.isEmpty())
        m_diary->settings.setValue(QStringLiteral("BuiltInPassword"), builtInPassword);

    auto form = openLoginWindow();
    QCOMPARE(control<QLineEdit>(*form, "txtUserName")->text(), name);
    auto *passwordBox = control<QLineEdit>(*form, "txtPassword");
    QCOMPARE(passwordBox->text(), password);
    QCOMPARE(passwordBox->echoMode(), QLineEdit::Password);
    QCOMPARE(form->edited(), edited);
}

void tst_usersLogin::enterLogsInBuiltInUser()
{
    auto form = openLoginWindow();
    QSignalSpy loggedIn(form.get(), &frmLogin::loggedIn);
    // Written before the signal, so the month view can rely on it.
    QString lastUserAtSignal;
    // Connected after the spy and capturing by reference, the lambda samples the setting at the
    // moment of emission. That proves the setting was already written when the signal fired, not
    // merely by the time keyClick returns.
    connect(form.get(), &frmLogin::loggedIn, this,
            [&] { lastUserAtSignal = m_diary->settings.lastUser(); });

    // With the default name and password already filled in, Return logs in at once, with no
    // prompt.
    QTest::keyClick(control<QLineEdit>(*form, "txtUserName"), Qt::Key_Return);

    QCOMPARE(loggedIn.count(), 1);
    QCOMPARE(lastUserAtSignal, QStringLiteral("Default User"));
    QCOMPARE(m_diary->user.key, qint64(1));
    QVERIFY(!form->isVisible());
    QVERIFY(m_diary->asked.isEmpty());
}

void tst_usersLogin::otherLastUser()
{
    m_diary->settings.setLastUser(QStringLiteral("Jane"));
    auto form = openLoginWindow();
    QSignalSpy loggedIn(form.get(), &frmLogin::loggedIn);
    auto *nameBox = control<QLineEdit>(*form, "txtUserName");
    auto *passwordBox = control<QLineEdit>(*form, "txtPassword");
    QVERIFY(passwordBox->text().isEmpty());

    nameBox->setFocus();
    // With a real user and an empty password, Return only moves focus to the password box; it
    // neither logs in nor prompts.
    QTest::keyClick(nameBox, Qt::Key_Return);
    QCOMPARE(focusName(*form), QStringLiteral("txtPassword"));
    QCOMPARE(loggedIn.count(), 0);
    QVERIFY(m_diary->asked.isEmpty());

    // Blanks round the name and another letter case: the stored spelling
    // becomes "LastUser".
    nameBox->setText(QStringLiteral("  jANE  "));
    QTest::keyClicks(passwordBox, QStringLiteral("Secret1"));
    // Enter from the numeric pad submits just like Return.
    QTest::keyClick(passwordBox, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(loggedIn.count(), 1);
    // The database spelling is stored, not the typed "  jANE  ", so the name is trimmed and
    // matched without regard to case.
    QCOMPARE(m_diary->settings.lastUser(), QStringLiteral("Jane"));
    QCOMPARE(m_diary->user.key, qint64(2));
    QCOMPARE(m_diary->user.fullName, QStringLiteral("Jane Roe"));
}

void tst_usersLogin::loginErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("focus");

    // The message column holds the expected prompt number and focus holds the control that has
    // focus afterwards. Blank strings count as empty. A wrong password, another letter case, the
    // FMEO password and an unknown name all give prompt 6 and send focus back to the name box.
    QTest::newRow("no name") << "" << "Secret1" << false << 5 << "txtUserName";
    QTest::newRow("blank name") << "   " << "Secret1" << false << 5 << "txtUserName";
    QTest::newRow("no name, by Enter") << "" << "Secret1" << true << 5 << "txtUserName";
    QTest::newRow("no password") << "Jane" << "" << false << 14 << "txtPassword";
    QTest::newRow("blank password") << "Jane" << "   " << false << 14 << "txtPassword";
    QTest::newRow("wrong password") << "Jane" << "Secret2" << false << 6 << "txtUserName";
    QTest::newRow("password case differs") << "Jane" << "SECRET1" << true << 6 << "txtUserName";
    QTest::newRow("FMEO password") << "Jane" << "Private1" << false << 6 << "txtUserName";
    QTest::newRow("unknown user") << "Janet" << "Secret1" << false << 6 << "txtUserName";
}

void tst_usersLogin::loginErrors()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, byEnter);
    QFETCH(int, message);
    QFETCH(QString, focus);

    auto form = openLoginWindow();
    QSignalSpy loggedIn(form.get(), &frmLogin::loggedIn);
    control<QLineEdit>(*form, "txtUserName")->setText(name);
    control<QLineEdit>(*form, "txtPassword")->setText(password);
    auto *close = control<QPushButton>(*form, "cmdClose");
    // Focus is put on Close first, so the Return rows show that Return tries to log in even while
    // Close has focus.
    close->setFocus();
    if (byEnter)
        QTest::keyClick(close, Qt::Key_Return);
    else
        control<QPushButton>(*form, "cmdLogin")->click();

    // Exactly one prompt with only an OK button; a failed attempt keeps the window open, logs
    // nobody in and stores no last user.
    QCOMPARE(m_diary->askedNumbers(), QList<int>{message});
    QCOMPARE(m_diary->asked.first().buttons, QStringLiteral("OK"));
    QCOMPARE(focusName(*form), focus);
    QCOMPARE(loggedIn.count(), 0);
    QVERIFY(form->isVisible());
    QCOMPARE(m_diary->user.key, qint64(0));
    QVERIFY(m_diary->settings.lastUser().isEmpty());
}

void tst_usersLogin::escapeWithoutEdits()
{
    auto form = openLoginWindow();
    QSignalSpy exitRequested(form.get(), &frmLogin::exitRequested);
    // An untouched form exits on Esc at once, without asking.
    QTest::keyClick(control<QLineEdit>(*form, "txtPassword"), Qt::Key_Escape);
    QCOMPARE(exitRequested.count(), 1);
    QVERIFY(m_diary->asked.isEmpty());
}

void tst_usersLogin::escapeAfterEdit_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("ends");

    // An empty answer stands for closing the question with Esc; only "OK" ends the login. Pressing
    // Settings and loading a stored user both count as edits, just as typing does.
    QTest::newRow("typed, OK") << "typed" << "OK" << true;
    QTest::newRow("typed, NO") << "typed" << "NO" << false;
    QTest::newRow("typed, closed with Esc") << "typed" << "" << false;
    QTest::newRow("Settings pressed, OK") << "settings" << "OK" << true;
    QTest::newRow("stored user loaded, OK") << "lastUser" << "OK" << true;
}

void tst_usersLogin::escapeAfterEdit()
{
    QFETCH(QString, edit);
    QFETCH(QString, answer);
    QFETCH(bool, ends);

    if (edit == QLatin1String("lastUser"))
        m_diary->settings.setLastUser(QStringLiteral("Jane"));
    auto form = openLoginWindow();
    // A non-zero position lets the check on the question's top tell a placed question from one
    // left at 0.
    form->move(120, 240);
    QSignalSpy exitRequested(form.get(), &frmLogin::exitRequested);
    auto *nameBox = control<QLineEdit>(*form, "txtUserName");
    if (edit == QLatin1String("typed"))
        QTest::keyClick(nameBox, Qt::Key_X);
    else if (edit == QLatin1String("settings"))
        control<QPushButton>(*form, "cmdSettings")->click();
    // Set after the edit so that only the exit question gets this row's answer; the Settings click
    // itself raises no prompt.
    m_diary->answerAll(answer);

    QTest::keyClick(nameBox, Qt::Key_Escape);

    // Exactly one question, prompt 7, with OK and NO buttons, no default answer, modal and with
    // the stop box shown.
    QCOMPARE(m_diary->askedNumbers(), QList<int>{7});
    const PromptRequest &asked = m_diary->asked.first();
    QCOMPARE(asked.buttons, QStringLiteral("OKNO"));
    QCOMPARE(asked.left, 0);
    // The question sits with its lower edge on the login window's top.
    QCOMPARE(asked.top, form->y());
    QVERIFY(asked.top != 0);
    QVERIFY(asked.defaultAnswer.isEmpty());
    QVERIFY(!asked.modeless);
    QVERIFY(!asked.hideStopBox);
    QCOMPARE(asked.text, QStringLiteral("Exit ChronoLeaf Login?"));
    QCOMPARE(exitRequested.count(), ends ? 1 : 0);
    QCOMPARE(form->isVisible(), !ends);
}

void tst_usersLogin::wrongKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("wrong");

    const int keypad = int(Qt::KeypadModifier);
    // Numeric-pad *, + and /, the backquote and the tilde are refused with prompt 8. The same +
    // and / from the main keyboard and numeric-pad 5 are accepted.
    QTest::newRow("numeric-pad *") << int(Qt::Key_Asterisk) << keypad << true;
    QTest::newRow("numeric-pad +") << int(Qt::Key_Plus) << keypad << true;
    QTest::newRow("numeric-pad /") << int(Qt::Key_Slash) << keypad << true;
    QTest::newRow("`") << int(Qt::Key_QuoteLeft) << 0 << true;
    QTest::newRow("~") << int(Qt::Key_AsciiTilde) << int(Qt::ShiftModifier) << true;
    QTest::newRow("+ of the main keyboard") << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << false;
    QTest::newRow("/ of the main keyboard") << int(Qt::Key_Slash) << 0 << false;
    QTest::newRow("numeric-pad 5") << int(Qt::Key_5) << keypad << false;
}

void tst_usersLogin::wrongKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, wrong);

    auto form = openLoginWindow();
    auto *nameBox = control<QLineEdit>(*form, "txtUserName");
    nameBox->setFocus();
    // Moves the cursor to the end without selecting, so an accepted key appends to "Default User"
    // rather than replacing a selection. The text then changes exactly when the key is accepted.
    nameBox->end(false);
    QTest::keyClick(nameBox, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(m_diary->askedNumbers(), wrong ? QList<int>{8} : QList<int>{});
    // A refused key never reaches the box.
    QCOMPARE(nameBox->text() == QLatin1String("Default User"), wrong);
}

void tst_usersLogin::settingsAndClose()
{
    auto form = openLoginWindow();
    QSignalSpy account(form.get(), &frmLogin::accountWindowRequested);
    QSignalSpy exitRequested(form.get(), &frmLogin::exitRequested);
    QVERIFY(!form->edited());

    // Settings asks for the account window in "CREATE" mode and marks the form edited, but does
    // not exit.
    control<QPushButton>(*form, "cmdSettings")->click();
    QCOMPARE(account.count(), 1);
    QCOMPARE(account.first().first().toString(), QStringLiteral("CREATE"));
    QVERIFY(form->edited());
    QCOMPARE(exitRequested.count(), 0);

    // Close exits at once without the question that Esc asks after an edit.
    control<QPushButton>(*form, "cmdClose")->click();
    QCOMPARE(exitRequested.count(), 1);
    QVERIFY(m_diary->asked.isEmpty());
}

void tst_usersLogin::shapes()
{
    // 7200 x 5850 twips: the login ellipse spans (0,0)-(7200\15, 5850\16),
    // the verify ellipse (7200\104, 5850\64)-(7200\18, 5850\19).
    const QRect loginShape(QPoint(0, 0), QPoint(479, 364));
    // Worked: 7200\104 = 69 and 5850\64 = 91 give the top-left; 7200\18 = 400 and 5850\19 = 307
    // give the exclusive bottom-right, hence inclusive (399, 306). The login shape likewise ends
    // at 480 - 1 and 365 - 1.
    const QRect verifyShape(QPoint(69, 91), QPoint(399, 306));
    // Pins the constants to the arithmetic above: 7200 / 15 = 480 and 5850 / 15 = 390.
    QCOMPARE(QSize(frmLogin::kWidthTwips / 15, frmLogin::kHeightTwips / 15), QSize(480, 390));

    frmLogin form(m_diary->session);
    // Shapes are checked on a form that was never prepared or shown; setting the form up alone
    // applies the mask.
    form.setApplicationLoginForm();
    QCOMPARE(form.mask(), QRegion(loginShape, QRegion::Ellipse));
    // (2, 2) lies inside the bounding box but outside the ellipse, so the mask is really
    // elliptical and not rectangular.
    QVERIFY(!form.mask().contains(QPoint(2, 2)));
    for (const char *name : {"txtUserName", "txtPassword", "lblUserName", "lblPwd", "cmdLogin", "cmdSettings",
                             "cmdClose", "lblFeelFree", "imgTopIcon", "lblTitle"})
        QVERIFY2(insideShape(form.mask(), control<QWidget>(form, name)), name);

    // The verify shape is smaller, so the controls it hides are tested for being hidden rather
    // than for lying inside it.
    form.setVerifyForm(QStringLiteral("Jane"));
    QCOMPARE(form.mask(), QRegion(verifyShape, QRegion::Ellipse));
    for (const char *name : {"txtUserName", "txtPassword", "lblUserName", "lblPwd", "cmdLogin"})
        QVERIFY2(insideShape(form.mask(), control<QWidget>(form, name)), name);
    for (const char *name : {"cmdSettings", "cmdClose", "lblFeelFree"})
        QVERIFY2(control<QWidget>(form, name)->isHidden(), name);
}

void tst_usersLogin::drag_data()
{
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QPoint>("grab");

    // The grab point is in the handle's own coordinates, so each press lands on that control.
    QTest::newRow("top icon") << "imgTopIcon" << QPoint(10, 10);
    QTest::newRow("window picture") << "imgBkgnd" << QPoint(240, 320);
    QTest::newRow("title") << "lblTitle" << QPoint(20, 10);
}

void tst_usersLogin::drag()
{
    QFETCH(QString, handle);
    QFETCH(QPoint, grab);

    auto form = openLoginWindow();
    form->move(200, 150);
    const QPoint start = form->pos();
    QWidget *target = control<QWidget>(*form, handle.toLatin1().constData());
    const QPoint pressed = target->mapToGlobal(grab);

    // Two moves, then a release, all with the left button held. The window moves between events,
    // so the local positions shift, and the expected result holds only if the offset is measured
    // from the global press point.
    sendMouse(target, QEvent::MouseButtonPress, pressed, Qt::LeftButton, Qt::LeftButton);
    sendMouse(target, QEvent::MouseMove, pressed + QPoint(30, -20), Qt::NoButton, Qt::LeftButton);
    sendMouse(target, QEvent::MouseMove, pressed + QPoint(45, 10), Qt::NoButton, Qt::LeftButton);
    sendMouse(target, QEvent::MouseButtonRelease, pressed + QPoint(45, 10), Qt::LeftButton, Qt::NoButton);
    // The final position is start plus the last offset (45, 10), not the sum of both moves.
    QCOMPARE(form->pos(), start + QPoint(45, 10));

    // Moving with no button held leaves the window where it is.
    sendMouse(target, QEvent::MouseMove, pressed + QPoint(100, 100), Qt::NoButton, Qt::NoButton);
    QCOMPARE(form->pos(), start + QPoint(45, 10));
}

void tst_usersLogin::verify_data()
{
    // The last row's empty password with Enter shows that the built-in user passes without typing
    // anything. Esc fails without any prompt.
    QTest::addColumn<qint64>("userKey");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("action"); // "type" the password and click, "enter", "escape"
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QList<int>>("messages");
    // Forced into the read-only name box before Verify (empty: left alone).
    QTest::addColumn<QString>("forcedName");

    // The forced-name rows show that verification checks the current user's FMEO password whatever
    // the read-only name box says. "Private1" passes under "Default User", while "ChronoLeaf"
    // fails for Jane.
    QTest::newRow("right FMEO password") << qint64(2) << "Jane" << "type" << "Private1" << true << QList<int>{}
                                         << "";
    QTest::newRow("another user's name and password")
        << qint64(2) << "Jane" << "type" << "ChronoLeaf" << false << QList<int>{26, 1058} << "Default User";
    QTest::newRow("own password under another name")
        << qint64(2) << "Jane" << "type" << "Private1" << true << QList<int>{} << "Default User";
    QTest::newRow("login password") << qint64(2) << "Jane" << "type" << "Secret1" << false << QList<int>{26, 1058}
                                    << "";
    QTest::newRow("letter case differs") << qint64(2) << "Jane" << "type" << "PRIVATE1" << false
                                         << QList<int>{26, 1058} << "";
    QTest::newRow("no password") << qint64(2) << "Jane" << "type" << "" << false << QList<int>{14, 1058} << "";
    QTest::newRow("built-in user, Enter") << qint64(1) << "Default User" << "enter" << "" << true << QList<int>{}
                                          << "";
    QTest::newRow("built-in user, Esc") << qint64(1) << "Default User" << "escape" << "" << false << QList<int>{}
                                        << "";
}

void tst_usersLogin::verify()
{
    QFETCH(qint64, userKey);
    QFETCH(QString, userName);
    QFETCH(QString, action);
    QFETCH(QString, password);
    QFETCH(bool, shown);
    QFETCH(QList<int>, messages);
    QFETCH(QString, forcedName);

    // As after a login: the user is current and is "LastUser".
    m_diary->user.key = userKey;
    m_diary->user.userName = userName;
    m_diary->user.fullName = userName;
    m_diary->settings.setLastUser(userName);

    bool found = false;
    QString boxName;
    QString caption;
    QString context;
    QRegion shape;
    bool settingsHidden = false;
    bool nameLocked = false;
    bool stillOpenAfterAction = false;
    // A zero-delay timer fires only once an event loop runs, which happens inside VerifyFmeo's
    // window. The lambda records what it sees in captured locals, because a QVERIFY inside it
    // would only leave the lambda.
    QTimer::singleShot(0, this, [&] {
        frmLogin *form = openVerifyWindow();
        if (!form)
            return;
        found = true;
        boxName = control<QLineEdit>(*form, "txtUserName")->text();
        caption = control<QPushButton>(*form, "cmdLogin")->text();
        context = form->context();
        shape = form->mask();
        settingsHidden = control<QWidget>(*form, "cmdSettings")->isHidden()
            && control<QWidget>(*form, "cmdClose")->isHidden();
        auto *passwordBox = control<QLineEdit>(*form, "txtPassword");
        auto *nameBox = control<QLineEdit>(*form, "txtUserName");
        nameLocked = nameBox->isReadOnly();
        if (!forcedName.isEmpty())
            nameBox->setText(forcedName);
        if (action == QLatin1String("type")) {
            passwordBox->setText(password);
            control<QPushButton>(*form, "cmdLogin")->click();
        } else if (action == QLatin1String("enter")) {
            QTest::keyClick(passwordBox, Qt::Key_Return);
        } else {
            QTest::keyClick(passwordBox, Qt::Key_Escape);
        }
        // The cleanup below can raise more prompts, and the expected message lists include them;
        // reject() closes the window if the answer to Esc kept it open.
        stillOpenAfterAction = form->isVisible();
        // Whatever happened, leave the window the way a user would.
        if (form->isVisible())
            QTest::keyClick(passwordBox, Qt::Key_Escape);
        if (form->isVisible())
            form->reject();
    });

    // Blocks until the window closes. The lambda has run by then, and the null argument is passed
    // as in the other calls of this test.
    const bool result = VerifyFmeo(m_diary->session, nullptr);

    QVERIFY(found);
    QCOMPARE(boxName, userName);
    QCOMPARE(caption, QStringLiteral("Verify"));
    QCOMPARE(context, QStringLiteral("FMEO"));
    QCOMPARE(shape, QRegion(QRect(QPoint(69, 91), QPoint(399, 306)), QRegion::Ellipse));
    QVERIFY(settingsHidden);
    QVERIFY(nameLocked);
    // The window stays open exactly when verification failed and the action was not Esc.
    QCOMPARE(stillOpenAfterAction, !shown && action != QLatin1String("escape"));
    QCOMPARE(result, shown);
    QCOMPARE(m_diary->session.fmeoShown, shown);
    QCOMPARE(m_diary->askedNumbers(), messages);
    // A verification never changes who is logged in.
    QCOMPARE(m_diary->user.key, userKey);
    QCOMPARE(m_diary->user.userName, userName);

    // std::as_const stops the range-for from detaching the shared QList.
    for (const PromptRequest &request : std::as_const(m_diary->asked)) {
        if (request.number == 26) {
            QCOMPARE(request.buttons, QStringLiteral("OK"));
            QCOMPARE(request.defaultAnswer, QStringLiteral("OK"));
            QVERIFY(request.hideStopBox);
        } else if (request.number == 1058) {
            QCOMPARE(request.buttons, QStringLiteral("OKNO"));
            QCOMPARE(request.defaultAnswer, QStringLiteral("OK"));
            QVERIFY(request.hideStopBox);
            QCOMPARE(request.text, QStringLiteral("Exit FMEO?"));
        }
    }
}

void tst_usersLogin::prepareApplicationLogin_data()
{
    QTest::addColumn<bool>("realUser");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("accountOpened");

    // The rows combine whether a non-built-in user exists, the answer to the no-users question,
    // whether prompt 1053 is asked and whether the account callback runs. Cancel and Esc both
    // decline.
    QTest::newRow("no real users, OK") << false << "OK" << true << true;
    QTest::newRow("no real users, Cancel") << false << "Cancel" << true << false;
    QTest::newRow("no real users, Esc") << false << "" << true << false;
    QTest::newRow("a real user") << true << "OK" << false << false;
}

void tst_usersLogin::prepareApplicationLogin()
{
    QFETCH(bool, realUser);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(bool, accountOpened);

    // A fresh diary is used because the shared one already holds Jane, and the first three rows
    // need a database with no real user.
    TestDiary diary;
    diary.answerAll(answer);
    if (realUser)
        QVERIFY(diary.db.execute(QStringLiteral("INSERT INTO UserData (UserPK,UserFullName,UserName,UserPass,"
                                                "FMEOPass) VALUES (2,'Jane Roe','Jane','x','x')")));

    frmLogin form(diary.session);
    bool opened = false;
    // The callback runs only when the no-users question is answered "OK"; with a real user the
    // question is never asked.
    PrepareLogin(diary.session, form, QStringLiteral("APP"), [&] { opened = true; });

    QCOMPARE(opened, accountOpened);
    QCOMPARE(diary.askedNumbers(), asked ? QList<int>{1053} : QList<int>{});
    if (asked) {
        const PromptRequest &request = diary.asked.first();
        QCOMPARE(request.buttons, QStringLiteral("OKCancel"));
        QCOMPARE(request.defaultAnswer, QStringLiteral("OK"));
        QVERIFY(request.hideStopBox);
        QVERIFY(!request.modeless);
        QCOMPARE(request.text,
                 QStringLiteral("There are NO USERS in this installation!\n\n"
                                "Press \"OK\" to create your new login name and password\n\n"
                                "Press \"Cancel\" to continue as \"Default User\" (password is \"ChronoLeaf\")"));
    }
    // Whatever the answer, the login window is ready and in front.
    QVERIFY(form.isVisible());
    // Whatever the answer, preparation finishes in the "APP" context with the loading label gone
    // and the default name filled in.
    QCOMPARE(form.context(), QStringLiteral("APP"));
    QVERIFY(!control<QWidget>(form, "lblLoading")->isVisible());
    QVERIFY(control<QWidget>(form, "cmdSettings")->isVisible());
    QVERIFY(control<QWidget>(form, "lblFeelFree")->isVisible());
    QCOMPARE(control<QLineEdit>(form, "txtUserName")->text(), QStringLiteral("Default User"));
}

QTEST_MAIN(tst_usersLogin)
#include "tst_usersLogin.moc"
