#pragma once

#include "PrepareLogin.h" // the operations that put this window into its forms

#include <QDialog>
#include <QPoint>

class QLabel;
class QLineEdit;
class QPushButton;
class Session;

// The login window: an elliptical, borderless, always-on-top window that
// logs a user in ("APP" form) or confirms the password for private entries
// ("FMEO" verify form). PrepareLogin puts it into one of the two forms.
class frmLogin : public QDialog
{
    Q_OBJECT

public:
    explicit frmLogin(Session &session, QWidget *parent = nullptr);

    // The window's size in twips (15 twips to the pixel); both shapes are
    // proportions of it.
    static constexpr int kWidthTwips = 7200;
    static constexpr int kHeightTwips = 5850;
    // The ellipse of the login form and the smaller one of the verify form,
    // in pixels.
    static QRect loginEllipse();
    static QRect verifyEllipse();

    // Shows the login controls and hides the buttons of the login form.
    void prepareCommon();
    // The application-login form: Login, Settings and Close.
    void setApplicationLoginForm();
    // The verify form for `userName`: only the boxes and Verify, in the
    // smaller shape.
    void setVerifyForm(const QString &userName);

    // "APP" or "FMEO": the form the Login button works for.
    QString context() const { return m_context; }
    // Set by any change of the boxes' text (the program's own too) and by
    // Settings; never cleared.
    bool edited() const { return m_edited; }

    // The Login button's action.
    void login();

    // A login was just created in the account window: its name is offered
    // and the password box waits for its password.
    void showCreatedUser(const QString &userName);

signals:
    // A user logged in; "LastUser" is written and the window is closed.
    void loggedIn();
    // The user asked to end the program (Close, or Esc in the login form).
    void exitRequested();
    // The user account window is wanted, in the given mode ("CREATE").
    void accountWindowRequested(const QString &mode);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void load();
    bool handleKey(QKeyEvent *event);
    void escapePressed();
    void enterPressed();
    void settingsPressed();
    void setBoxText(QLineEdit *box, const QString &text);
    void applyShape(const QRect &ellipse);
    void setTitlePlace(const QRect &place, int pixelSize);
    void focusFirstEmptyBox();

    Session &m_session;
    QString m_context;
    bool m_edited = false;
    QPoint m_dragOrigin;

    QLabel *m_imgBkgnd = nullptr;
    QLabel *m_imgTopIcon = nullptr;
    QLabel *m_lblTitle = nullptr;
    QLabel *m_lblLoading = nullptr;
    QLabel *m_lblUserName = nullptr;
    QLabel *m_lblPwd = nullptr;
    QLabel *m_lblFeelFree = nullptr;
    QLineEdit *m_txtUserName = nullptr;
    QLineEdit *m_txtPassword = nullptr;
    QPushButton *m_cmdLogin = nullptr;
    QPushButton *m_cmdSettings = nullptr;
    QPushButton *m_cmdClose = nullptr;
};
