#pragma once

#include <QString>
#include <functional>

class QWidget;
class Session;
class frmLogin;

// Puts the login window into the form for `context`:
// "APP": the application-login form; on an installation without real users
// it offers to create one (openFirstUserWindow runs on "OK"); then the
// window comes to the front.
// "FMEO": the verify form for the current user, shown modally.
void PrepareLogin(Session &session, frmLogin &form, const QString &context,
                  std::function<void()> openFirstUserWindow = {});

// Asks for the current user's FMEO password in a verify window of its own.
// True when private entries are now shown.
bool VerifyFmeo(Session &session, QWidget *parent);
