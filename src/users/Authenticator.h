#pragma once

#include <QString>

class Database;
class Session;

// Outcome of a password check. A failed check is an outcome, not an error;
// ReadError means the users could not be read (the database's lastError()
// says why) and is never taken for "no such user" or "no users".
enum class AuthResult { Authenticated, Invalid, NonePresent, ReadError };

// "AUTHENTICATED", "INVALID", "NONEPRESENT" or "READERROR".
QString AuthResultText(AuthResult result);

// Contexts: "APP" checks the login password and, on success, makes the row
// the current user; "FMEO" checks the private-entries password and never
// touches the current user. Names and passwords are plain data: every
// character counts and nothing is removed. The login name matches without
// regard to letter case, the password exactly.
AuthResult Authenticate(Session &session, const QString &loginName, const QString &password,
                        const QString &context);

// passwordColumn is "UserPass" or "FMEOPass"; anything else never matches.
AuthResult CheckUser(Session &session, const QString &loginName, const QString &password,
                     const QString &passwordColumn);

// The private-entries check of the logged-in user: always against that
// user's own FMEO password, whatever name a form shows.
AuthResult CheckFmeoPassword(Session &session, const QString &password);

// True while the diary holds no user but the built-in one: a first run, or
// an installation nobody has created a login in yet. A read error gives
// false (nobody is invited to create a first user because of it) and its
// reason in `readError`.
bool NoRealUsers(Database &db, QString *readError = nullptr);
