#include "Authenticator.h"

#include "Database.h"
#include "DiaryInstaller.h"
#include "PasswordHash.h"
#include "Session.h"
#include "TextHelpers.h"

namespace {
const QString kLoginColumn = QStringLiteral("UserPass");
const QString kFmeoColumn = QStringLiteral("FMEOPass");
}

QString AuthResultText(AuthResult result)
{
    switch (result) {
    case AuthResult::Authenticated:
        return QStringLiteral("AUTHENTICATED");
    case AuthResult::NonePresent:
        return QStringLiteral("NONEPRESENT");
    case AuthResult::ReadError:
        return QStringLiteral("READERROR");
    case AuthResult::Invalid:
        break;
    }
    return QStringLiteral("INVALID");
}

AuthResult Authenticate(Session &session, const QString &loginName, const QString &password,
                        const QString &context)
{
    if (context == QLatin1String("APP"))
        return CheckUser(session, loginName, password, kLoginColumn);
    if (context == QLatin1String("FMEO"))
        return CheckUser(session, loginName, password, kFmeoColumn);
    return AuthResult::Invalid;
}

AuthResult CheckUser(Session &session, const QString &loginName, const QString &password,
                     const QString &passwordColumn)
{
    // The column name goes into the SQL text, so only the two known columns
    // are accepted.
    const bool loginCheck = passwordColumn == kLoginColumn;
    if (!loginCheck && passwordColumn != kFmeoColumn)
        return AuthResult::Invalid;

    if ((password + loginName).trimmed().isEmpty()) {
        Statement anyUser(session.db, QStringLiteral("SELECT UserPK,UserFullName,UserName,UserPass "
                                                     "FROM UserData WHERE UserPK > 0"));
        const bool hasUsers = anyUser.next();
        if (anyUser.failed())
            return AuthResult::ReadError;
        // A blank login attempt forgets who was named, but only a login
        // check may touch the current user.
        if (loginCheck) {
            session.user.fullName.clear();
            session.user.userName.clear();
        }
        return hasUsers ? AuthResult::Invalid : AuthResult::NonePresent;
    }

    // The hashes cannot be compared in SQL: fetch the rows with this name in
    // any letter case and verify each row's hash here.
    Statement candidates(session.db,
                         QStringLiteral("SELECT UserPK,UserFullName,UserName,%1 FROM UserData "
                                        "WHERE UCASE(UserName) = UCASE(?)")
                             .arg(passwordColumn),
                         {loginName});
    while (candidates.next()) {
        if (!VerifyPassword(candidates.text(3), password))
            continue;
        if (loginCheck) {
            session.user.key = candidates.int64(0);
            session.user.fullName = UnescapeText(candidates.text(1));
            session.user.userName = candidates.text(2);
        }
        return AuthResult::Authenticated;
    }
    return candidates.failed() ? AuthResult::ReadError : AuthResult::Invalid;
}

AuthResult CheckFmeoPassword(Session &session, const QString &password)
{
    // By the key, not by a name: no typed name can point the check at
    // another user's password.
    Statement own(session.db, QStringLiteral("SELECT FMEOPass FROM UserData WHERE UserPK = ?"), {session.user.key});
    if (own.next())
        return VerifyPassword(own.text(0), password) ? AuthResult::Authenticated : AuthResult::Invalid;
    return own.failed() ? AuthResult::ReadError : AuthResult::Invalid;
}

bool NoRealUsers(Database &db, QString *readError)
{
    // The built-in user does not count, in whatever letter case its row
    // carries the name.
    Statement realUsers(db,
                        QStringLiteral("SELECT UserPK,UserFullName,UserName,UserPass FROM UserData "
                                       "WHERE UserPK > 0 AND UCASE(UserName) <> UCASE(?)"),
                        {DiaryInstaller::builtInUserName()});
    if (realUsers.next())
        return false;
    if (realUsers.failed()) {
        if (readError)
            *readError = realUsers.error();
        return false;
    }
    return true;
}
