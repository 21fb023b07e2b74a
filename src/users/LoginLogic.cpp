/*
 * Holds the login form's rules apart from its widgets: the starting field values from settings,
 * which keys to reject, when Enter moves to the password, the check itself and its prompts. check
 * maps AuthResult to an Outcome and can change the session (current user, fmeoShown, last user).
 * report only shows the prompt for an outcome. LoggedIn, NoUsers and Verified get no prompt there.
 */
#include "LoginLogic.h"

#include "Authenticator.h"
#include "Database.h"
#include "DiaryInstaller.h"
#include "Messages.h"
#include "Session.h"
#include "SettingsStore.h"

namespace {

void tellReadFailed(Session &session, int number, const QString &reason)
{
    // The message text is filled in with the reason. The stop box is hidden, as for the
    // failed-verification prompt.
    session.ShowPrompt(Prompt{.number = number,
                              .text = MessageText(number).arg(reason),
                              .focus = PromptFocus::Ok,
                              .hideStopBox = true});
}

} // namespace

QString LoginLogic::initialUserName(const SettingsStore &settings)
{
    const QString last = settings.lastUser();
    // With no user saved, the form starts on the built-in user.
    return last.isEmpty() ? DiaryInstaller::builtInUserName() : last;
}

QString LoginLogic::initialPassword(const QString &userName, SettingsStore &settings)
{
    // The comparison is case-sensitive on the trimmed name, so any other spelling leaves the
    // password empty.
    if (userName.trimmed() != DiaryInstaller::builtInUserName())
        return QString();
    return settings.builtInPassword();
}

bool LoginLogic::isWrongKey(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    // Keys not listed are never rejected.
    case Qt::Key_Asterisk:
    case Qt::Key_Plus:
    case Qt::Key_Slash:
        // Only the numeric pad's keys; the main keyboard's may be typed.
        return modifiers.testFlag(Qt::KeypadModifier);
    // These are rejected everywhere but the numeric pad.
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return !modifiers.testFlag(Qt::KeypadModifier);
    default:
        return false;
    }
}

bool LoginLogic::enterMovesToPassword(const QString &userName, const QString &password)
{
    // For example, "bob" with a password of "  " gives true.
    return !userName.trimmed().isEmpty() && password.trimmed().isEmpty();
}

LoginLogic::Outcome LoginLogic::check(Session &session, const QString &context, const QString &userName,
                                      const QString &password)
{
    // Leading and trailing spaces are removed here before either check runs. The name is tested
    // before the password.
    const QString name = userName.trimmed();
    const QString pass = password.trimmed();
    if (name.isEmpty())
        return Outcome::MissingName;
    if (pass.isEmpty())
        return Outcome::MissingPassword;

    // Here the name only has to be non-blank: CheckFmeoPassword checks by the current user's key.
    // NonePresent is treated like Invalid.
    if (context == fmeoContext()) {
        switch (CheckFmeoPassword(session, pass)) {
        case AuthResult::Authenticated:
            session.fmeoShown = true;
            return Outcome::Verified;
        case AuthResult::ReadError:
            return Outcome::ReadFailed;
        case AuthResult::Invalid:
        case AuthResult::NonePresent:
            break;
        }
        return Outcome::VerifyFailed;
    }

    // On success the app context makes the row the current user, so user.userName is already the
    // stored one below.
    switch (Authenticate(session, name, pass, appContext())) {
    case AuthResult::Authenticated:
        // The stored spelling of the name, not the letter case typed.
        session.settings.setLastUser(session.user.userName);
        return Outcome::LoggedIn;
    case AuthResult::NonePresent:
        return Outcome::NoUsers;
    case AuthResult::ReadError:
        return Outcome::ReadFailed;
    case AuthResult::Invalid:
        break;
    }
    return Outcome::LoginFailed;
}

void LoginLogic::report(Session &session, Outcome outcome)
{
    switch (outcome) {
    case Outcome::MissingName:
        session.ShowPrompt(Prompt{Msg::EnterUserName});
        break;
    case Outcome::MissingPassword:
        session.ShowPrompt(Prompt{Msg::EnterPassword});
        break;
    case Outcome::LoginFailed:
        session.ShowPrompt(Prompt{Msg::LoginFailed});
        break;
    case Outcome::VerifyFailed:
        // Always shown: a stopped alert would hide a failed verification.
        session.ShowPrompt(Prompt{.number = Msg::VerificationFailed, .focus = PromptFocus::Ok, .hideStopBox = true});
        break;
    case Outcome::ReadFailed:
        tellReadFailed(session, Msg::LoginReadFailed, session.db.lastError());
        break;
    case Outcome::LoggedIn:
    case Outcome::NoUsers:
    case Outcome::Verified:
        break;
    }
}

bool LoginLogic::confirmExit(Session &session, const QString &context, int top)
{
    // The private-entries prompt focuses OK and hides the stop box. The login prompt is placed at
    // `top`. Only OK confirms.
    const Prompt prompt = context == fmeoContext()
        ? Prompt{.number = Msg::ExitFmeo, .buttons = PromptButtons::OkNo, .focus = PromptFocus::Ok, .hideStopBox = true}
        : Prompt{.number = Msg::ExitLogin, .buttons = PromptButtons::OkNo, .top = top};
    return session.ShowPrompt(prompt) == PromptAnswer::Ok;
}

bool LoginLogic::askToCreateFirstUser(Session &session)
{
    QString readError;
    const bool noRealUsers = NoRealUsers(session.db, &readError);
    // A read error is shown, and NoRealUsers then returns false, so no first user is offered.
    if (!readError.isEmpty())
        tellReadFailed(session, Msg::FirstRunReadFailed, readError);
    if (!noRealUsers)
        return false;
    return session.ShowPrompt(Prompt{.number = Msg::NoUsersCreateFirst,
                                     .buttons = PromptButtons::OkCancel,
                                     .focus = PromptFocus::Ok,
                                     .hideStopBox = true})
        == PromptAnswer::Ok;
}
