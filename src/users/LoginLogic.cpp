#include "LoginLogic.h"

#include "Authenticator.h"
#include "Database.h"
#include "DiaryInstaller.h"
#include "Messages.h"
#include "Session.h"
#include "SettingsStore.h"

namespace {

// Message numbers of the login's own notices.
constexpr int kLoginReadFailedPrompt = 1090;
constexpr int kFirstRunReadFailedPrompt = 1091;

void tellReadFailed(Session &session, int number, const QString &reason)
{
    session.ShowPrompt(number, QStringLiteral("OK"), 0, 0, QStringLiteral("OK"), false, true, ReadFailedText(reason));
}

} // namespace

QString LoginLogic::initialUserName(const SettingsStore &settings)
{
    const QString last = settings.lastUser();
    return last.isEmpty() ? DiaryInstaller::builtInUserName() : last;
}

QString LoginLogic::initialPassword(const QString &userName, SettingsStore &settings)
{
    if (userName.trimmed() != DiaryInstaller::builtInUserName())
        return QString();
    return settings.builtInPassword();
}

bool LoginLogic::isWrongKey(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Asterisk:
    case Qt::Key_Plus:
    case Qt::Key_Slash:
        // Only the numeric pad's keys; the main keyboard's may be typed.
        return modifiers.testFlag(Qt::KeypadModifier);
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return !modifiers.testFlag(Qt::KeypadModifier);
    default:
        return false;
    }
}

bool LoginLogic::enterMovesToPassword(const QString &userName, const QString &password)
{
    return !userName.trimmed().isEmpty() && password.trimmed().isEmpty();
}

LoginLogic::Outcome LoginLogic::check(Session &session, const QString &context, const QString &userName,
                                      const QString &password)
{
    const QString name = userName.trimmed();
    const QString pass = password.trimmed();
    if (name.isEmpty())
        return Outcome::MissingName;
    if (pass.isEmpty())
        return Outcome::MissingPassword;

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
        session.ShowPrompt(5, QStringLiteral("OK"));
        break;
    case Outcome::MissingPassword:
        session.ShowPrompt(14, QStringLiteral("OK"));
        break;
    case Outcome::LoginFailed:
        session.ShowPrompt(6, QStringLiteral("OK"));
        break;
    case Outcome::VerifyFailed:
        // Always shown: a stopped alert would hide a failed verification.
        session.ShowPrompt(26, QStringLiteral("OK"), 0, 0, QStringLiteral("OK"), false, true, QString());
        break;
    case Outcome::ReadFailed:
        tellReadFailed(session, kLoginReadFailedPrompt, session.db.lastError());
        break;
    case Outcome::LoggedIn:
    case Outcome::NoUsers:
    case Outcome::Verified:
        break;
    }
}

bool LoginLogic::confirmExit(Session &session, const QString &context, int top)
{
    QString answer;
    if (context == fmeoContext())
        answer = session.ShowPrompt(1058, QStringLiteral("OKNO"), 0, 0, QStringLiteral("OK"), false, true,
                                    tr("Exit FMEO?"));
    else
        answer = session.ShowPrompt(7, QStringLiteral("OKNO"), 0, top, QString(), false, false, QString());
    return answer == QLatin1String("OK");
}

bool LoginLogic::askToCreateFirstUser(Session &session)
{
    QString readError;
    const bool noRealUsers = NoRealUsers(session.db, &readError);
    if (!readError.isEmpty())
        tellReadFailed(session, kFirstRunReadFailedPrompt, readError);
    if (!noRealUsers)
        return false;
    return session.ShowPrompt(1053, QStringLiteral("OKCancel"), 0, 0, QStringLiteral("OK"), false, true,
                              noUsersText())
        == QLatin1String("OK");
}

QString LoginLogic::noUsersText()
{
    return tr("There are NO USERS in this installation!\n\n"
              "Press \"OK\" to create your new login name and password\n\n"
              "Press \"Cancel\" to continue as \"Default User\" (password is \"ChronoLeaf\")");
}
