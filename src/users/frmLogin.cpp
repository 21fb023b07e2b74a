/*
 * A frameless, always-on-top dialog cut to an ellipse that serves both the application login and
 * the FMEO verify check, with m_context saying which. Construction builds every control, hides all
 * but the loading label and fills the boxes. A caller must then choose a form with
 * setApplicationLoginForm or setVerifyForm, which show the controls and recut the shape. Keys
 * reach handleKey both through an event filter on the boxes and buttons and through the dialog's
 * own key handler, so Escape, Enter and refused keys act the same wherever the focus is.
 */
#include "frmLogin.h"

#include "DiaryInstaller.h"
#include "LoginArt.h"
#include "LoginLogic.h"
#include "Messages.h"
#include "Session.h"
#include "SettingsStore.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegion>

namespace {

// Used only to turn the window size, given in twips, into pixels.
constexpr int kTwipsPerPixel = 15;

// Control places in pixels. The boxes and the Login button lie inside the
// smaller verify ellipse as well, so both forms share them.
const QRect kTopIconRect(216, 14, 48, 48);
const QRect kTitleRect(120, 62, 240, 36);
const QRect kVerifyTitleRect(120, 110, 240, 32);
constexpr int kTitlePixels = 26;
constexpr int kVerifyTitlePixels = 21;
const QRect kLoadingRect(140, 168, 200, 30);
const QRect kUserLabelRect(100, 150, 84, 24);
const QRect kUserBoxRect(186, 150, 190, 24);
const QRect kPasswordLabelRect(100, 182, 84, 24);
const QRect kPasswordBoxRect(186, 182, 190, 24);
const QRect kLoginButtonRect(105, 220, 80, 28);
const QRect kSettingsButtonRect(200, 220, 80, 28);
const QRect kCloseButtonRect(295, 220, 80, 28);
const QRect kFeelFreeRect(95, 258, 290, 40);
// Only a size is given, because setVerifyForm centres this button under the verify ellipse.
const QSize kVerifyButtonSize(80, 28);

// Set on the dialog, so it reaches every label, box and button built below.
const char *const kStyle = R"CSS(
QLabel { color: #1d3d22; background: transparent; }
QLineEdit {
    background: white; color: #1d3d22;
    border: 1px solid #2f5e36; border-radius: 4px; padding: 1px 4px;
}
QLineEdit:focus { border: 2px solid #2f5e36; }
QPushButton {
    background: #4f9a4c; color: white; font-weight: bold;
    border: 1px solid #2f5e36; border-radius: 7px; padding: 3px 8px;
}
QPushButton:hover { background: #5fae5b; }
QPushButton:pressed { background: #3d7d3b; }
QPushButton:focus { border: 2px solid #1d3d22; }
)CSS";

// The window owns the label as its parent; the object name lets it be found by name.
QLabel *makeLabel(QWidget *parent, const char *name, const QRect &rect)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(rect);
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QRect &rect, const QString &caption,
                        const QString &toolTip)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(rect);
    button->setToolTip(toolTip);
    // Enter belongs to the window (it logs in or moves to the password box),
    // never to whichever button happens to be the default.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

// Without a frame there is no title bar to drag by, so the mouse handlers move the window.
// m_context stays APP until a form is chosen.
frmLogin::frmLogin(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_session(session)
    , m_context(LoginLogic::appContext())
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(tr("ChronoLeaf"));
    setFixedSize(kWidthTwips / kTwipsPerPixel, kHeightTwips / kTwipsPerPixel);
    setStyleSheet(QString::fromLatin1(kStyle));
    // buildControls must come first, because load writes into the boxes it creates.
    buildControls();
    load();
}

// A QRect built from two points includes both, so trimming one pixel at the right and bottom
// leaves a width of exactly kWidthTwips / 15 pixels; verifyEllipse trims the same way.
QRect frmLogin::loginEllipse()
{
    return QRect(QPoint(0, 0), QPoint(kWidthTwips / 15, kHeightTwips / 16)).adjusted(0, 0, -1, -1);
}

QRect frmLogin::verifyEllipse()
{
    return QRect(QPoint(kWidthTwips / 104, kHeightTwips / 64), QPoint(kWidthTwips / 18, kHeightTwips / 19))
        .adjusted(0, 0, -1, -1);
}

void frmLogin::buildControls()
{
    // Created first, so every other control lies above it.
    m_imgBkgnd = makeLabel(this, "imgBkgnd", rect());

    m_imgTopIcon = makeLabel(this, "imgTopIcon", kTopIconRect);
    m_imgTopIcon->setPixmap(LoginArt::topIcon(kTopIconRect.width()));
    // The move cursor marks the icon as a handle; the dragging itself is done by the window's
    // mouse handlers.
    m_imgTopIcon->setCursor(Qt::SizeAllCursor);

    m_lblTitle = makeLabel(this, "lblTitle", kTitleRect);
    m_lblTitle->setText(tr("ChronoLeaf"));
    m_lblTitle->setAlignment(Qt::AlignCenter);
    QFont titleFont(QStringLiteral("Serif"));
    titleFont.setPixelSize(kTitlePixels);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    m_lblTitle->setFont(titleFont);

    m_lblLoading = makeLabel(this, "lblLoading", kLoadingRect);
    m_lblLoading->setText(tr("Loading..."));
    m_lblLoading->setAlignment(Qt::AlignCenter);
    QFont loadingFont = m_lblLoading->font();
    loadingFont.setPixelSize(16);
    loadingFont.setBold(true);
    m_lblLoading->setFont(loadingFont);

    m_lblUserName = makeLabel(this, "lblUserName", kUserLabelRect);
    m_lblUserName->setText(tr("User Name "));
    m_lblUserName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblPwd = makeLabel(this, "lblPwd", kPasswordLabelRect);
    m_lblPwd->setText(tr("Password "));
    m_lblPwd->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont labelFont = m_lblUserName->font();
    labelFont.setBold(true);
    m_lblUserName->setFont(labelFont);
    m_lblPwd->setFont(labelFont);

    // The design values: the built-in user and its password (a setting).
    m_txtUserName = new QLineEdit(DiaryInstaller::builtInUserName(), this);
    m_txtUserName->setObjectName(QStringLiteral("txtUserName"));
    m_txtUserName->setGeometry(kUserBoxRect);
    m_txtUserName->setToolTip(tr("Enter User Name"));
    m_txtPassword = new QLineEdit(m_session.settings.builtInPassword(), this);
    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    m_txtPassword->setGeometry(kPasswordBoxRect);
    m_txtPassword->setToolTip(tr("Enter Password"));
    m_txtPassword->setEchoMode(QLineEdit::Password);

    m_cmdLogin = makeButton(this, "cmdLogin", kLoginButtonRect, tr("Login"),
                            tr("Press this button after entering user name and password to login to ChronoLeaf"));
    m_cmdSettings = makeButton(this, "cmdSettings", kSettingsButtonRect, tr("Settings"),
                               tr("Press this button to open up the user login setup screen where you can retrieve "
                                  "forgotten passwords and create new users for ChronoLeaf"));
    m_cmdClose = makeButton(this, "cmdClose", kCloseButtonRect, tr("Close"),
                            tr("Press this button to close this screen and exit chronoleaf"));

    m_lblFeelFree = makeLabel(this, "lblFeelFree", kFeelFreeRect);
    m_lblFeelFree->setText(tr("Feel free to create a login of your own: press \"Settings\"."));
    m_lblFeelFree->setAlignment(Qt::AlignCenter);
    m_lblFeelFree->setWordWrap(true);
    QFont noticeFont = m_lblFeelFree->font();
    noticeFont.setItalic(true);
    m_lblFeelFree->setFont(noticeFont);

    // Until a form is prepared only "Loading..." shows.
    for (QWidget *w : {static_cast<QWidget *>(m_lblUserName), static_cast<QWidget *>(m_lblPwd),
                       static_cast<QWidget *>(m_txtUserName), static_cast<QWidget *>(m_txtPassword),
                       static_cast<QWidget *>(m_cmdLogin), static_cast<QWidget *>(m_cmdSettings),
                       static_cast<QWidget *>(m_cmdClose), static_cast<QWidget *>(m_lblFeelFree)})
        w->hide();

    setTabOrder(m_txtUserName, m_txtPassword);
    setTabOrder(m_txtPassword, m_cmdLogin);
    setTabOrder(m_cmdLogin, m_cmdSettings);
    setTabOrder(m_cmdSettings, m_cmdClose);

    // The window sees every key before the focused control.
    for (QWidget *w : {static_cast<QWidget *>(m_txtUserName), static_cast<QWidget *>(m_txtPassword),
                       static_cast<QWidget *>(m_cmdLogin), static_cast<QWidget *>(m_cmdSettings),
                       static_cast<QWidget *>(m_cmdClose)})
        w->installEventFilter(this);

    // Connected after the design values, so only later changes count.
    connect(m_txtUserName, &QLineEdit::textChanged, this, [this] { m_edited = true; });
    connect(m_txtPassword, &QLineEdit::textChanged, this, [this] { m_edited = true; });
    connect(m_cmdLogin, &QPushButton::clicked, this, &frmLogin::login);
    connect(m_cmdSettings, &QPushButton::clicked, this, &frmLogin::settingsPressed);
    // Close emits exitRequested straight away, without the question Escape asks after an edit.
    connect(m_cmdClose, &QPushButton::clicked, this, &frmLogin::exitRequested);
}

void frmLogin::load()
{
    // The boxes already hold the design values, so the edited flag is set here only when the last
    // user or its offered password differs from them.
    applyShape(loginEllipse());
    const QString name = LoginLogic::initialUserName(m_session.settings);
    setBoxText(m_txtUserName, name);
    setBoxText(m_txtPassword, LoginLogic::initialPassword(name, m_session.settings));
}

// Shows what both forms share and hides the APP-only controls. setApplicationLoginForm shows those
// again afterwards, so this must run first in either setter.
void frmLogin::prepareCommon()
{
    m_lblLoading->hide();
    m_lblUserName->show();
    m_lblPwd->show();
    m_txtUserName->show();
    m_txtPassword->show();
    m_cmdLogin->show();
    m_cmdSettings->hide();
    m_cmdClose->hide();
    m_lblFeelFree->hide();
}

void frmLogin::setApplicationLoginForm()
{
    prepareCommon();
    m_context = LoginLogic::appContext();
    // Undoes the read-only name and the moved button that an earlier verify form may have left.
    m_txtUserName->setReadOnly(false);
    m_cmdLogin->setText(tr("Login"));
    m_cmdLogin->setToolTip(tr("Verify password to login to ChronoLeaf"));
    m_cmdLogin->setGeometry(kLoginButtonRect);
    setTitlePlace(kTitleRect, kTitlePixels);
    m_cmdSettings->show();
    m_cmdClose->show();
    m_lblFeelFree->show();
    applyShape(loginEllipse());
    focusFirstEmptyBox();
}

void frmLogin::setVerifyForm(const QString &userName)
{
    prepareCommon();
    m_context = LoginLogic::fmeoContext();
    m_cmdLogin->setText(tr("Verify"));
    m_cmdLogin->setToolTip(tr("Verify password to open \"For My Eyes Only\" entries, Press Escape to cancel"));
    // The check is the logged-in user's own; the name only shows whose.
    setBoxText(m_txtUserName, userName);
    m_txtUserName->setReadOnly(true);
    setBoxText(m_txtPassword, LoginLogic::initialPassword(userName, m_session.settings));
    const QRect shape = verifyEllipse();
    // Example: if the ellipse's centre x were 240, the 80-pixel-wide button would start at 200
    // (240 - 40), on the Login button's row.
    QRect button(QPoint(0, kLoginButtonRect.top()), kVerifyButtonSize);
    button.moveLeft(shape.center().x() - kVerifyButtonSize.width() / 2);
    m_cmdLogin->setGeometry(button);
    // The smaller shape cuts the title's usual place off.
    setTitlePlace(kVerifyTitleRect, kVerifyTitlePixels);
    applyShape(shape);
    focusFirstEmptyBox();
}

void frmLogin::setTitlePlace(const QRect &place, int pixelSize)
{
    m_lblTitle->setGeometry(place);
    QFont font = m_lblTitle->font();
    font.setPixelSize(pixelSize);
    m_lblTitle->setFont(font);
}

// The window is neither drawn nor clickable outside the ellipse; the background picture is drawn
// for the same ellipse, so its edge matches the cut.
void frmLogin::applyShape(const QRect &ellipse)
{
    setMask(QRegion(ellipse, QRegion::Ellipse));
    m_imgBkgnd->setPixmap(LoginArt::background(size(), ellipse));
}

void frmLogin::setBoxText(QLineEdit *box, const QString &text)
{
    // Only a real change counts as an edit.
    if (box->text() != text)
        box->setText(text);
}

void frmLogin::focusFirstEmptyBox()
{
    // A name of blanks counts as empty. Selecting the offered password lets the first key typed
    // replace it.
    if (m_txtUserName->text().trimmed().isEmpty()) {
        m_txtUserName->setFocus();
    } else {
        m_txtPassword->setFocus();
        m_txtPassword->selectAll();
    }
}

void frmLogin::login()
{
    // The lambda limits the WaitCursor to the check itself, so the busy cursor is gone before
    // report shows a message.
    const LoginLogic::Outcome outcome = [this] {
        WaitCursor wait;
        return LoginLogic::check(m_session, m_context, m_txtUserName->text(), m_txtPassword->text());
    }();
    LoginLogic::report(m_session, outcome);

    switch (outcome) {
    case LoginLogic::Outcome::MissingName:
    case LoginLogic::Outcome::LoginFailed:
        m_txtUserName->setFocus();
        break;
    case LoginLogic::Outcome::MissingPassword:
        m_txtPassword->setFocus();
        break;
    case LoginLogic::Outcome::LoggedIn:
        // accept comes before the signal, so the dialog is already closed with Accepted when
        // loggedIn is received.
        accept();
        emit loggedIn();
        break;
    case LoginLogic::Outcome::NoUsers:
        emit accountWindowRequested(QStringLiteral("CREATE"));
        break;
    case LoginLogic::Outcome::Verified:
        accept();
        break;
    case LoginLogic::Outcome::VerifyFailed:
    // report has already shown the message, and the focus stays where it was.
    case LoginLogic::Outcome::ReadFailed:
        break;
    }
}

void frmLogin::showCreatedUser(const QString &userName)
{
    // The new login name goes in and the password box is emptied; the focus moves there only when
    // that box is visible.
    setBoxText(m_txtUserName, userName.trimmed());
    setBoxText(m_txtPassword, QString());
    if (m_txtPassword->isVisible())
        m_txtPassword->setFocus();
}

void frmLogin::settingsPressed()
{
    // Counted as an edit, so a later Escape asks before exiting even if no box changed.
    m_edited = true;
    emit accountWindowRequested(QStringLiteral("CREATE"));
}

bool frmLogin::handleKey(QKeyEvent *event)
{
    // Returning true stops the key here, before the focused control and before QDialog's own
    // handling, which would otherwise reject the dialog on Escape by itself.
    switch (event->key()) {
    case Qt::Key_Escape:
        escapePressed();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enterPressed();
        return true;
    default:
        break;
    }
    if (LoginLogic::isWrongKey(event->key(), event->modifiers())) {
        m_session.ShowPrompt(Prompt{Msg::WrongKey});
        return true;
    }
    return false;
}

void frmLogin::escapePressed()
{
    if (!m_edited) {
        // The verify form only cancels: it never ends the program.
        if (m_context == LoginLogic::fmeoContext())
            reject();
        else
            emit exitRequested();
        return;
    }
    // y() is the window's top, so the APP question sits with its lower edge at the login window's
    // top edge.
    if (!LoginLogic::confirmExit(m_session, m_context, y()))
        return;
    reject();
    // Without the login window the program would have no window left.
    if (m_context == LoginLogic::appContext())
        emit exitRequested();
}

void frmLogin::enterPressed()
{
    if (LoginLogic::enterMovesToPassword(m_txtUserName->text(), m_txtPassword->text())) {
        m_txtPassword->setFocus();
        return;
    }
    // isVisibleTo keeps Enter from logging in while only Loading... shows, before any form is
    // chosen.
    if (m_cmdLogin->isVisibleTo(this))
        login();
}

bool frmLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    // Keys that handleKey does not take go on to the control as usual.
    return QDialog::eventFilter(watched, event);
}

void frmLogin::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

void frmLogin::mousePressEvent(QMouseEvent *event)
{
    // Presses on the pictures and labels reach the window too, so the top
    // icon and the background both drag it.
    if (event->button() == Qt::LeftButton)
        m_dragOrigin = event->globalPosition().toPoint();
    QDialog::mousePressEvent(event);
}

void frmLogin::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons().testFlag(Qt::LeftButton)) {
        const QPoint now = event->globalPosition().toPoint();
        // Moves by the distance since the last event, then takes the new point as the origin.
        // Example: origin (100, 100) and pointer at (105, 98) move the window 5 right and 2 up.
        move(pos() + (now - m_dragOrigin));
        m_dragOrigin = now;
    }
    QDialog::mouseMoveEvent(event);
}

void frmLogin::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragOrigin = event->globalPosition().toPoint();
    QDialog::mouseReleaseEvent(event);
}

void frmLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // On every show, after Qt's own handling, the window is raised and activated so that it also
    // takes the keyboard focus.
    raise();
    activateWindow();
}
