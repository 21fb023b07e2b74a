/*
 * Builds and runs the user account window from fixed pixel places: full name across the top, main
 * and FMEO login columns, reminder question and answer, and four buttons. refreshForm empties the
 * boxes and sets, per mode, which old-password boxes show, whether the user name is locked and
 * which buttons work. Each button action gathers the boxes through fields(), hands them to the
 * UserAccounts member and, on a failed check, moves the focus to the box that check names. Every
 * label and box is registered with a help number and filtered here, so label clicks and focus the
 * user moves in call ShowFieldHelp. setVisible raises m_opening while showing so the focus given
 * on opening is not taken as the user's.
 */
#include "frmUser.h"

#include "Session.h"
#include "frmUserAlert.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>

namespace {

// Places in pixels. The window holds the full name across the top, the
// main login (left) and the FMEO login (right) side by side below it, the
// reminder question and answer, and the four buttons in a row.
const QSize kWindowSize(560, 392);
const QRect kLoginDetailsRect(10, 8, 540, 232);
// This and the places down to kFmeoTitleRect, and the leftLabel to rightBox rows, are children of
// the Login Details group box, so they count from its corner, not the window's.
const QRect kFullNameLabelRect(12, 26, 130, 24);
const QRect kFullNameBoxRect(146, 26, 380, 24);
constexpr int kLeftLabelX = 12;
constexpr int kLeftBoxX = 136;
constexpr int kRightLabelX = 276;
constexpr int kRightBoxX = 400;
constexpr int kLabelWidth = 122;
constexpr int kBoxWidth = 126;
constexpr int kRowHeight = 24;
constexpr int kTitleY = 66;
constexpr int kFirstRowY = 102;
// Rows sit 31 pixels apart: row 3 starts at 102 + 3 × 31 = 195 and ends at 219, inside the
// 232-pixel-high group box.
constexpr int kRowStep = 31;
const QRect kMainLoginTitleRect(kLeftLabelX, kTitleY, 250, kRowHeight);
// Raised by 6 so the 32-pixel picture (60 to 92) sits about centred on the 24-pixel title row (66
// to 90); the FMEO title starts 38 pixels to the right, past the picture and a gap.
const QRect kFmeoPictureRect(kRightLabelX, kTitleY - 6, 32, 32);
const QRect kFmeoTitleRect(kRightLabelX + 38, kTitleY, 212, kRowHeight);
const QRect kReminderRect(10, 248, 540, 92);
// Question and answer places count from the Password Reminder group box's corner.
const QRect kQuestionLabelRect(12, 26, 100, 24);
const QRect kQuestionBoxRect(116, 26, 410, 24);
const QRect kAnswerLabelRect(12, 58, 100, 24);
const QRect kAnswerBoxRect(116, 58, 410, 24);
// Buttons run from 352 to 382, inside the window's 392-pixel height.
constexpr int kButtonY = 352;
constexpr int kButtonWidth = 125;
constexpr int kButtonHeight = 30;

QRect leftLabel(int row) { return QRect(kLeftLabelX, kFirstRowY + row * kRowStep, kLabelWidth, kRowHeight); }
QRect leftBox(int row) { return QRect(kLeftBoxX, kFirstRowY + row * kRowStep, kBoxWidth, kRowHeight); }
QRect rightLabel(int row) { return QRect(kRightLabelX, kFirstRowY + row * kRowStep, kLabelWidth, kRowHeight); }
QRect rightBox(int row) { return QRect(kRightBoxX, kFirstRowY + row * kRowStep, kBoxWidth, kRowHeight); }
QRect buttonRect(int index)
{
    // Buttons stand 13 pixels apart: index 3 starts at 10 + 3 × 138 = 424 and ends at 549, inside
    // the 560-pixel width.
    return QRect(10 + index * (kButtonWidth + 13), kButtonY, kButtonWidth, kButtonHeight);
}

// The grey look of boxes that cannot be typed into: the FMEO user name always, the main user name
// in change mode.
const char *const kLockedStyle = "QLineEdit { background: #e4e4e4; color: #555555; }";

// The FMEO section's picture: a closed eye behind a small padlock.
QPixmap fmeoPicture(int size)
{
    // Drawn on a transparent square so the group box shows around the shapes; every coordinate is
    // a fraction of `size`, so any size scales the same drawing.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPainterPath eye;
    eye.moveTo(0.08 * s, 0.42 * s);
    eye.quadTo(0.5 * s, 0.05 * s, 0.92 * s, 0.42 * s);
    eye.quadTo(0.5 * s, 0.79 * s, 0.08 * s, 0.42 * s);
    // Line widths scale too: at the 32-pixel size used here the eye's outline is 2 pixels wide.
    p.setPen(QPen(QColor(0x2f, 0x5e, 0x36), s / 16));
    p.setBrush(QColor(0xe8, 0xf3, 0xe4));
    p.drawPath(eye);
    p.setBrush(QColor(0x2f, 0x5e, 0x36));
    p.drawEllipse(QPointF(0.5 * s, 0.42 * s), 0.11 * s, 0.11 * s);
    // The padlock.
    p.setBrush(QColor(0xc8, 0x9b, 0x2c));
    p.setPen(QPen(QColor(0x6b, 0x4e, 0x12), s / 24));
    p.drawRoundedRect(QRectF(0.56 * s, 0.62 * s, 0.36 * s, 0.3 * s), s / 20, s / 20);
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree, so 180 * 16 draws the upper half, the shackle
    // rising above the padlock's body.
    p.drawArc(QRectF(0.62 * s, 0.48 * s, 0.24 * s, 0.28 * s), 0, 180 * 16);
    return pixmap;
}

// Qt::OtherFocusReason, which focusField and plain setFocus calls give, is therefore left out, as
// is a window becoming active.
bool helpWantedForFocus(Qt::FocusReason reason)
{
    // Only the user's own moves: the program's setFocus after a message and
    // the return from a message window would otherwise show the help again.
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
        || reason == Qt::ShortcutFocusReason;
}

} // namespace

// The size is fixed because every control has a hard pixel place; the UserAccounts member is built
// on the same session.
frmUser::frmUser(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_session(session)
    , m_accounts(session)
{
    setObjectName(QStringLiteral("frmUser"));
    setWindowTitle(tr("ChronoLeaf Login"));
    setFixedSize(kWindowSize);
    buildControls();
    // Starts in create mode, so the window has a working form before any opener calls refreshForm.
    refreshForm(createMode());
}

// Each box is filtered by this window so Enter and focus-in reach eventFilter, and its help number
// is recorded; registering one control twice keeps only the last number.
QLineEdit *frmUser::addBox(QWidget *parent, const char *name, const QRect &rect, bool password, int help)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(rect);
    if (password)
        box->setEchoMode(QLineEdit::Password);
    box->installEventFilter(this);
    m_help.insert(box, help);
    return box;
}

// Labels are filtered so a left click on one shows its help; the picture label takes this path as
// well.
QLabel *frmUser::addLabel(QWidget *parent, const char *name, const QRect &rect, const QString &caption, int help)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(rect);
    label->installEventFilter(this);
    m_help.insert(label, help);
    return label;
}

QPushButton *frmUser::addButton(const char *name, const QRect &rect, const QString &caption, const QString &toolTip)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(rect);
    button->setToolTip(toolTip);
    // Enter in a box moves to the next field; it must never press a button
    // that merely happens to be the dialog's default.
    button->setDefault(false);
    button->setAutoDefault(false);
    return button;
}

void frmUser::buildControls()
{
    m_fraLoginDetails = new QGroupBox(tr("Login Details"), this);
    m_fraLoginDetails->setObjectName(QStringLiteral("fraLoginDetails"));
    m_fraLoginDetails->setGeometry(kLoginDetailsRect);
    m_fraLoginDetails->setToolTip(tr("Enter the login details of the user in this box"));

    QWidget *details = m_fraLoginDetails;
    m_lblUserFN = addLabel(details, "lblUserFN", kFullNameLabelRect, tr(" Your Full Name "), 31);
    m_txtFullName = addBox(details, "txtFullName", kFullNameBoxRect, false, 31);

    m_lblMainLogin = addLabel(details, "lblMainLogin", kMainLoginTitleRect, tr("ChronoLeaf Main Login"), 32);
    // The picture shares help 33 with the FMEO title beside it, so clicking either shows the same
    // text.
    m_imgFEMO = addLabel(details, "imgFEMO", kFmeoPictureRect, QString(), 33);
    m_imgFEMO->setPixmap(fmeoPicture(kFmeoPictureRect.width()));
    m_lblFMEO = addLabel(details, "lblFMEO", kFmeoTitleRect, tr("For My Eyes Only Login"), 33);
    QFont titleFont = m_lblMainLogin->font();
    titleFont.setBold(true);
    m_lblMainLogin->setFont(titleFont);
    m_lblFMEO->setFont(titleFont);

    m_lblUserN = addLabel(details, "lblUserN", leftLabel(0), tr(" User Name"), 34);
    m_txtUserName = addBox(details, "txtUserName", leftBox(0), false, 34);
    m_lblP = addLabel(details, "lblP", leftLabel(1), tr(" Old Password"), 36);
    m_txtPassword = addBox(details, "txtPassword", leftBox(1), true, 36);
    m_lblNP = addLabel(details, "lblNP", leftLabel(2), tr(" New Password "), 38);
    m_txtNewPassword = addBox(details, "txtNewPassword", leftBox(2), true, 38);
    // Both Repeat Password rows, left and right, share help 40.
    m_lblRP = addLabel(details, "lblRP", leftLabel(3), tr(" Repeat Password "), 40);
    m_txtRepeatPassword = addBox(details, "txtRepeatPassword", leftBox(3), true, 40);

    m_lblFMEOUN = addLabel(details, "lblFMEOUN", rightLabel(0), tr(" User Name"), 35);
    m_txtFMEOUsername = addBox(details, "txtFMEOUsername", rightBox(0), false, 35);
    // Always the login name above; it can be clicked for its help but is
    // neither typed into nor part of the Tab order.
    m_txtFMEOUsername->setReadOnly(true);
    // Click focus raises FocusIn with the mouse reason, so clicking this read-only box still shows
    // its help 35.
    m_txtFMEOUsername->setFocusPolicy(Qt::ClickFocus);
    m_txtFMEOUsername->setStyleSheet(QString::fromLatin1(kLockedStyle));
    m_lblFMEOP = addLabel(details, "lblFMEOP", rightLabel(1), tr(" Old Password"), 37);
    m_txtFMEOPasssword = addBox(details, "txtFMEOPasssword", rightBox(1), true, 37);
    m_lblFMEONP = addLabel(details, "lblFMEONP", rightLabel(2), tr(" New Password "), 39);
    m_txtFMEONewPassword = addBox(details, "txtFMEONewPassword", rightBox(2), true, 39);
    m_lblFMEORP = addLabel(details, "lblFMEORP", rightLabel(3), tr(" Repeat Password "), 40);
    m_txtFMEORepeatPassword = addBox(details, "txtFMEORepeatPassword", rightBox(3), true, 40);

    m_frame3 = new QGroupBox(tr("Password Reminder"), this);
    m_frame3->setObjectName(QStringLiteral("Frame3"));
    m_frame3->setGeometry(kReminderRect);
    m_frame3->setToolTip(tr("Enter the password reminder question in this feild"));
    m_lblQ = addLabel(m_frame3, "lblQ", kQuestionLabelRect, tr(" Question "), 41);
    m_txtQuestion = addBox(m_frame3, "txtQuestion", kQuestionBoxRect, false, 41);
    m_lblA = addLabel(m_frame3, "lblA", kAnswerLabelRect, tr(" Answer "), 42);
    m_txtAnswer = addBox(m_frame3, "txtAnswer", kAnswerBoxRect, false, 42);

    m_cmdCreateLogin = addButton("cmdCreateLogin", buttonRect(0), tr("Create Login"), tr("Create New User"));
    m_cmdChange = addButton("cmdChange", buttonRect(1), tr("Change Login"),
                            tr("Change Passwords, Full Name, Question or Answer"));
    m_cmdForgetPwd = addButton("cmdForgetPwd", buttonRect(2), tr("Forget Password"), tr("Reset passwords"));
    m_cmdResetPassword = addButton("cmdResetPassword", buttonRect(3), tr("Reset Password"), tr("Reset passwords"));

    // Tab runs down the left column, then the right, then the reminder and the buttons; Qt's focus
    // chain passes over hidden old-password boxes, and the FMEO user name is left out.
    QWidget *order[] = {m_txtFullName,      m_txtUserName,        m_txtPassword,          m_txtNewPassword,
                        m_txtRepeatPassword, m_txtFMEOPasssword,   m_txtFMEONewPassword,   m_txtFMEORepeatPassword,
                        m_txtQuestion,       m_txtAnswer,          m_cmdCreateLogin,       m_cmdChange,
                        m_cmdForgetPwd,      m_cmdResetPassword};
    // Links each widget to the one before it: 14 widgets, 13 links.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Keeps the FMEO user name equal to the login name on every change, including clear() and
    // setText from refreshForm and showFound.
    connect(m_txtUserName, &QLineEdit::textChanged, m_txtFMEOUsername, &QLineEdit::setText);
    connect(m_cmdCreateLogin, &QPushButton::clicked, this, &frmUser::createLogin);
    connect(m_cmdChange, &QPushButton::clicked, this, &frmUser::changeLogin);
    connect(m_cmdForgetPwd, &QPushButton::clicked, this, &frmUser::forgetPassword);
    connect(m_cmdResetPassword, &QPushButton::clicked, this, &frmUser::resetPassword);
}

void frmUser::refreshForm(const QString &mode)
{
    const bool change = mode == changeMode();
    // Any mode but CHANGE or FIRSTRUN, the empty string included, is stored as CREATE.
    m_mode = change || mode == firstRunMode() ? mode : createMode();

    for (QLineEdit *box : {m_txtFullName, m_txtUserName, m_txtPassword, m_txtFMEOPasssword, m_txtNewPassword,
                           m_txtFMEONewPassword, m_txtRepeatPassword, m_txtFMEORepeatPassword, m_txtQuestion,
                           m_txtAnswer})
        box->clear();

    // Old-password boxes show only for a change; in the other modes fields() therefore sends them
    // empty.
    setOldPasswordsVisible(change);
    setUserNameLocked(change);
    if (change) {
        // Prepared for the logged-in user, whose login name cannot change.
        if (const std::optional<UserAccounts::FoundUser> user = m_accounts.currentUserDetails()) {
            m_txtFullName->setText(user->fullName);
            m_txtUserName->setText(user->userName);
            // The answer box is left empty here.
            m_txtQuestion->setText(user->question);
        } else {
            // Without stored details the session's names are used and the question stays empty.
            m_txtFullName->setText(m_session.user.fullName);
            m_txtUserName->setText(m_session.user.userName);
        }
        setButtons(false, true, false, false);
        m_txtPassword->setFocus();
    } else if (m_mode == firstRunMode()) {
        // First run allows only Create Login; create mode also offers Forget Password.
        setButtons(true, false, false, false);
        m_txtFullName->setFocus();
    } else {
        setButtons(true, false, true, false);
        m_txtFullName->setFocus();
    }
}

void frmUser::setOldPasswordsVisible(bool visible)
{
    for (QWidget *w : {static_cast<QWidget *>(m_txtPassword), static_cast<QWidget *>(m_lblP),
                       static_cast<QWidget *>(m_txtFMEOPasssword), static_cast<QWidget *>(m_lblFMEOP)})
        w->setVisible(visible);
}

void frmUser::setUserNameLocked(bool locked)
{
    m_txtUserName->setReadOnly(locked);
    // A read-only box can still take focus, so its help still shows; unlocking drops the grey
    // style back to the default.
    m_txtUserName->setStyleSheet(locked ? QString::fromLatin1(kLockedStyle) : QString());
}

void frmUser::setButtons(bool create, bool change, bool forget, bool reset)
{
    m_cmdCreateLogin->setEnabled(create);
    m_cmdChange->setEnabled(change);
    m_cmdForgetPwd->setEnabled(forget);
    m_cmdResetPassword->setEnabled(reset);
}

int frmUser::helpNumberOf(const QObject *control) const
{
    // Opened for a change, the login name is fixed to the logged-in user.
    if (m_mode == changeMode() && (control == m_txtUserName || control == m_lblUserN))
        return 35;
    return m_help.value(control, 0);
}

void frmUser::ShowFieldHelp(const QString &helpNumber)
{
    // Beside the window, never over the box the user is typing into.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QPoint place = available.isValid()
        ? UserAccounts::helpPlace(frameGeometry(), frmUserAlert::standardSize(), available)
        : QPoint();
    // The text is trimmed and read as a number; text that is not a number reads as 0.
    m_accounts.ShowFieldHelp(helpNumber.trimmed().toInt(), place);
}

UserAccounts::Fields frmUser::fields() const
{
    UserAccounts::Fields f;
    f.fullName = m_txtFullName->text();
    f.userName = m_txtUserName->text();
    // Boxes hidden by the opener take no part.
    f.oldPassword = m_txtPassword->isVisibleTo(this) ? m_txtPassword->text() : QString();
    f.oldFmeoPassword = m_txtFMEOPasssword->isVisibleTo(this) ? m_txtFMEOPasssword->text() : QString();
    f.newPassword = m_txtNewPassword->text();
    f.repeatPassword = m_txtRepeatPassword->text();
    f.newFmeoPassword = m_txtFMEONewPassword->text();
    f.fmeoRepeatPassword = m_txtFMEORepeatPassword->text();
    f.question = m_txtQuestion->text();
    f.answer = m_txtAnswer->text();
    return f;
}

void frmUser::focusField(UserAccounts::Field field)
{
    QLineEdit *box = nullptr;
    switch (field) {
    // None leaves the focus where it is; every other field maps to one box, Password to the old
    // login password.
    case UserAccounts::Field::None:
        return;
    case UserAccounts::Field::FullName:
        box = m_txtFullName;
        break;
    case UserAccounts::Field::UserName:
        box = m_txtUserName;
        break;
    case UserAccounts::Field::Password:
        box = m_txtPassword;
        break;
    case UserAccounts::Field::FmeoPassword:
        box = m_txtFMEOPasssword;
        break;
    case UserAccounts::Field::NewPassword:
        box = m_txtNewPassword;
        break;
    case UserAccounts::Field::RepeatPassword:
        box = m_txtRepeatPassword;
        break;
    case UserAccounts::Field::FmeoNewPassword:
        box = m_txtFMEONewPassword;
        break;
    case UserAccounts::Field::FmeoRepeatPassword:
        box = m_txtFMEORepeatPassword;
        break;
    case UserAccounts::Field::Question:
        box = m_txtQuestion;
        break;
    case UserAccounts::Field::Answer:
        box = m_txtAnswer;
        break;
    }
    // The other-focus reason keeps eventFilter from showing help for this move.
    box->setFocus(Qt::OtherFocusReason);
}

void frmUser::showFound(const UserAccounts::FoundUser &user)
{
    // The answer box is left as it was; setting the user name also updates the FMEO user name.
    m_txtFullName->setText(user.fullName);
    m_txtUserName->setText(user.userName);
    m_txtQuestion->setText(user.question);
}

void frmUser::createLogin()
{
    // Fields are taken once, so the name emitted is the one that was checked, trimmed of spaces.
    const UserAccounts::Fields typed = fields();
    const UserAccounts::Check created = m_accounts.createLoginPressed(typed);
    if (!created.ok) {
        focusField(created.focus);
        return;
    }
    emit userCreated(typed.userName.trimmed());
}

void frmUser::changeLogin()
{
    UserAccounts::Check changed;
    // The window closes only when the check passed and the call also returned true.
    const bool closeWindow = m_accounts.changeLoginPressed(fields(), &changed);
    if (!changed.ok) {
        focusField(changed.focus);
        return;
    }
    if (closeWindow)
        close();
}

void frmUser::forgetPassword()
{
    UserAccounts::Check check;
    // Only the user name and full name are sent; the other boxes play no part in this lookup.
    const std::optional<UserAccounts::FoundUser> found =
        m_accounts.forgetPasswordPressed(m_txtUserName->text(), m_txtFullName->text(), &check);
    if (!found) {
        focusField(check.focus);
        return;
    }
    showFound(*found);
    // Only Reset Password stays usable, and the focus goes to Answer for the shown question.
    setButtons(false, false, false, true);
    m_txtAnswer->setFocus(Qt::OtherFocusReason);
}

void frmUser::resetPassword()
{
    UserAccounts::Check check;
    const std::optional<UserAccounts::FoundUser> reset =
        m_accounts.ResetByAnswer(m_txtFullName->text(), m_txtQuestion->text(), m_txtAnswer->text(), &check);
    if (!reset) {
        focusField(check.focus);
        return;
    }
    // The answer stays as typed: only its hash is stored.
    showFound(*reset);
    // Disabled so the same reset cannot run twice; the other buttons are still off from
    // forgetPassword.
    m_cmdResetPassword->setEnabled(false);
}

void frmUser::setVisible(bool visible)
{
    // Showing a dialog hands its first box the focus as if by Tab; opening
    // the window is not the user entering that box.
    m_opening = true;
    // m_opening is set while hiding too; eventFilter reads it only for focus-in.
    QDialog::setVisible(visible);
    m_opening = false;
}

bool frmUser::eventFilter(QObject *watched, QEvent *event)
{
    // Every event is passed on to QDialog::eventFilter at the end, except the Enter it takes.
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only boxes: Enter on a button or label is left to its normal handling.
        if (qobject_cast<QLineEdit *>(watched) && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // As Tab: on to the next field.
            focusNextChild();
            // Taking the event keeps the box itself from acting on Enter.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        // Only the left button; other buttons on a label show nothing.
        if (qobject_cast<QLabel *>(watched) && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            ShowFieldHelp(QString::number(helpNumberOf(watched)));
        break;
    case QEvent::FocusIn:
        if (!m_opening && qobject_cast<QLineEdit *>(watched)
            && helpWantedForFocus(static_cast<QFocusEvent *>(event)->reason())) {
            // Shown once the focus has settled, not from inside the focus
            // change itself.
            const int help = helpNumberOf(watched);
            // A zero timer runs after control returns to the event loop; with this as context the
            // call is dropped if the window is destroyed first.
            QTimer::singleShot(0, this, [this, help] { ShowFieldHelp(QString::number(help)); });
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
