#pragma once

#include "UserAccounts.h"

#include <QDialog>
#include <QHash>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Session;

// The user account window: creates logins, changes the logged-in user's
// full name, passwords, reminder question and answer, and resets a
// forgotten login password when the reminder question is answered. Its
// opener chooses the form through refreshForm:
//   "FIRSTRUN"  the first login of an installation: Create Login only;
//   "CREATE"    from the login window: Create Login and Forget Password;
//   "CHANGE"    from the month view: Change Login for the logged-in user,
//               whose login name is shown locked.
// Every field shows its help text when it is entered or its label clicked.
class frmUser : public QDialog
{
    Q_OBJECT

public:
    explicit frmUser(Session &session, QWidget *parent = nullptr);

    static QString firstRunMode() { return QStringLiteral("FIRSTRUN"); }
    static QString createMode() { return QStringLiteral("CREATE"); }
    static QString changeMode() { return QStringLiteral("CHANGE"); }

    // Empties the boxes and sets the buttons and boxes for `mode`.
    void refreshForm(const QString &mode);
    QString mode() const { return m_mode; }

    // Shows the help text `helpNumber` (a number as text); 0 shows nothing.
    void ShowFieldHelp(const QString &helpNumber);

    // The help number of a control (0 for controls without help).
    int helpNumberOf(const QObject *control) const;

    // The button actions.
    void createLogin();
    void changeLogin();
    void forgetPassword();
    void resetPassword();

    void setVisible(bool visible) override;

signals:
    // A login was created and "LastUser" now names it.
    void userCreated(const QString &userName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    QLineEdit *addBox(QWidget *parent, const char *name, const QRect &rect, bool password, int help);
    QLabel *addLabel(QWidget *parent, const char *name, const QRect &rect, const QString &caption, int help);
    QPushButton *addButton(const char *name, const QRect &rect, const QString &caption, const QString &toolTip);
    UserAccounts::Fields fields() const;
    void focusField(UserAccounts::Field field);
    void showFound(const UserAccounts::FoundUser &user);
    void setOldPasswordsVisible(bool visible);
    void setUserNameLocked(bool locked);
    void setButtons(bool create, bool change, bool forget, bool reset);

    Session &m_session;
    UserAccounts m_accounts;
    QString m_mode;
    bool m_opening = false;
    QHash<const QObject *, int> m_help;

    QGroupBox *m_fraLoginDetails = nullptr;
    QGroupBox *m_frame3 = nullptr;
    QLabel *m_lblUserFN = nullptr;
    QLabel *m_lblMainLogin = nullptr;
    QLabel *m_lblFMEO = nullptr;
    QLabel *m_imgFEMO = nullptr;
    QLabel *m_lblUserN = nullptr;
    QLabel *m_lblFMEOUN = nullptr;
    QLabel *m_lblP = nullptr;
    QLabel *m_lblFMEOP = nullptr;
    QLabel *m_lblNP = nullptr;
    QLabel *m_lblFMEONP = nullptr;
    QLabel *m_lblRP = nullptr;
    QLabel *m_lblFMEORP = nullptr;
    QLabel *m_lblQ = nullptr;
    QLabel *m_lblA = nullptr;
    QLineEdit *m_txtFullName = nullptr;
    QLineEdit *m_txtUserName = nullptr;
    QLineEdit *m_txtFMEOUsername = nullptr;
    QLineEdit *m_txtPassword = nullptr;
    QLineEdit *m_txtFMEOPasssword = nullptr;
    QLineEdit *m_txtNewPassword = nullptr;
    QLineEdit *m_txtFMEONewPassword = nullptr;
    QLineEdit *m_txtRepeatPassword = nullptr;
    QLineEdit *m_txtFMEORepeatPassword = nullptr;
    QLineEdit *m_txtQuestion = nullptr;
    QLineEdit *m_txtAnswer = nullptr;
    QPushButton *m_cmdCreateLogin = nullptr;
    QPushButton *m_cmdChange = nullptr;
    QPushButton *m_cmdForgetPwd = nullptr;
    QPushButton *m_cmdResetPassword = nullptr;
};
