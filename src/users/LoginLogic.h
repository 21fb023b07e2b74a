#pragma once

#include <QCoreApplication>
#include <QString>
#include <Qt>

class Session;
class SettingsStore;

// The decisions behind the login window, kept free of widgets: what the
// boxes start with, which keys are refused, what Enter does, the check
// behind the Login button and the questions the window asks.
class LoginLogic
{
    Q_DECLARE_TR_FUNCTIONS(LoginLogic)

public:
    enum class Outcome {
        MissingName,     // message 5
        MissingPassword, // message 14
        LoggedIn,        // "APP" check passed; "LastUser" is written
        LoginFailed,     // message 6
        NoUsers,         // "APP" check found no user rows at all
        Verified,        // "FMEO" check passed; FMEO entries are shown
        VerifyFailed,    // message 26
        ReadFailed,      // the users could not be read: said so, with the reason
    };

    static QString appContext() { return QStringLiteral("APP"); }
    static QString fmeoContext() { return QStringLiteral("FMEO"); }

    // "LastUser", or the built-in user when nobody logged in yet.
    static QString initialUserName(const SettingsStore &settings);
    // Only the built-in user's password is ever offered, and it comes from
    // the settings, never from the program text.
    static QString initialPassword(const QString &userName, SettingsStore &settings);

    // Numeric-pad *, + and /, and the ` (~) key.
    static bool isWrongKey(int key, Qt::KeyboardModifiers modifiers);
    // Enter with a name but no password goes to the password box first.
    static bool enterMovesToPassword(const QString &userName, const QString &password);

    // Runs the check of the Login button without showing anything; the
    // name and password are trimmed here. The "FMEO" check is always the
    // logged-in user's own: the name only has to be there.
    static Outcome check(Session &session, const QString &context, const QString &userName,
                         const QString &password);
    // Shows the message that belongs to a failed outcome (none otherwise).
    static void report(Session &session, Outcome outcome);

    // Esc after an edit: message 7 ("APP", placed with its lower edge at
    // `top`) or 1058 ("FMEO"). True when the user confirmed with "OK".
    static bool confirmExit(Session &session, const QString &context, int top);

    // The first-run question. True when the user wants to create a login.
    // When the users cannot be read that is said instead, and nothing is
    // offered.
    static bool askToCreateFirstUser(Session &session);
};
