/*
 * Sets one login window up for a context and shows it: the FMEO verify form runs modally and
 * returns, while the APP form may first run the first-user callback and then comes to the front.
 */
#include "PrepareLogin.h"

#include "LoginLogic.h"
#include "Session.h"
#include "frmLogin.h"

void PrepareLogin(Session &session, frmLogin &form, const QString &context,
                  std::function<void()> openFirstUserWindow)
{
    if (context == LoginLogic::fmeoContext()) {
        form.setVerifyForm(session.user.userName);
        form.exec(); // showing it brings it to the front
        return;
    }

    form.setApplicationLoginForm();
    // An empty callback, which is the default, leaves the answer unused.
    if (LoginLogic::askToCreateFirstUser(session) && openFirstUserWindow)
        openFirstUserWindow();
    if (!form.isVisible())
        form.show();
    form.raise();
    form.activateWindow();
}

bool VerifyFmeo(Session &session, QWidget *parent)
{
    frmLogin form(session, parent);
    PrepareLogin(session, form, LoginLogic::fmeoContext());
    return session.fmeoShown;
}
