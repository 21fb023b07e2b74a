#pragma once

#include <QCoreApplication>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariantList>

#include <optional>

class Session;

// The decisions behind the user account window, kept free of widgets:
// checking the typed values, creating a login, changing one, finding a
// forgotten user's reminder question and resetting the login password when
// the answer is right. Every failure is told through the prompt service and
// names the box that should get the focus.
//
// Stored forms: the login name trimmed as typed, the full name escaped, the
// question trimmed as typed (it has to be shown again), both passwords as
// hashes and the answer as the hash of its normalised words.
class UserAccounts
{
    Q_DECLARE_TR_FUNCTIONS(UserAccounts)

public:
    // The boxes of the account window, as typed.
    struct Fields
    {
        QString fullName;
        QString userName;
        QString oldPassword;
        QString oldFmeoPassword;
        QString newPassword;
        QString repeatPassword;
        QString newFmeoPassword;
        QString fmeoRepeatPassword;
        QString question;
        QString answer;
    };

    // The box a failed check sends the focus to.
    enum class Field {
        None,
        FullName,
        UserName,
        Password,
        FmeoPassword,
        NewPassword,
        RepeatPassword,
        FmeoNewPassword,
        FmeoRepeatPassword,
        Question,
        Answer,
    };

    struct Check
    {
        bool ok = false;
        Field focus = Field::None;
    };

    // A user row as the window shows it (the full name unescaped).
    struct FoundUser
    {
        qint64 key = 0;
        QString fullName;
        QString userName;
        QString question;
    };

    // A condition for a WHERE clause and the values for its placeholders.
    struct LikeCondition
    {
        QString sql;
        QVariantList values;
    };

    explicit UserAccounts(Session &session);

    // Messages 1039 to 1047, in that order; the first failure is shown.
    Check ValidateFields(const Fields &fields);

    // Validates, refuses a login name taken in any letter case (1019) or a
    // full name already present (1021), then inserts the user.
    Check CreateLogin(const Fields &fields);
    // The Create Login button: CreateLogin, then message 1017 and "LastUser".
    Check createLoginPressed(const Fields &fields);

    // Needs the current user's login name and both old passwords; never
    // switches the logged-in user.
    Check ChangeLogin(const Fields &fields);
    // The Change Login button: ChangeLogin, then message 1063. True when the
    // user chose to close the window.
    bool changeLoginPressed(const Fields &fields, Check *check = nullptr);

    // Writes full name, both passwords, question and answer of the current
    // user. The login name is never changed.
    bool UpdateUser(const Fields &fields);

    // The logged-in user as the account window shows it for a change (no
    // value when nobody is logged in or the row is gone).
    std::optional<FoundUser> currentUserDetails();

    // The Forget Password button: message 1018 without a name, else
    // FindQuestion.
    std::optional<FoundUser> forgetPasswordPressed(const QString &userName, const QString &fullName,
                                                   Check *check = nullptr);
    // The user whose login name (when given, any letter case) and full name
    // words match; messages 1029, 1030 and 1031.
    std::optional<FoundUser> FindQuestion(const QString &userName, const QString &fullName);

    // Full name and question exactly as stored, answer by its words. On a
    // match the login password is reset (message 1034) and the user is
    // returned.
    std::optional<FoundUser> ResetByAnswer(const QString &fullName, const QString &question,
                                           const QString &answer, Check *check = nullptr);
    // The login password becomes the reset password; the FMEO password stays.
    bool ResetPassword(qint64 userKey);

    // Every blank- or comma-separated word of `text` must occur somewhere in
    // `column`, in any order and letter case. `column` is a fixed identifier
    // of the program; the words only ever travel as bound values.
    static LikeCondition BuildLikeAll(const QString &text, const QString &column);

    // The answer as compared: its words (split at blanks and commas), upper
    // case, each word once, sorted, joined by one blank.
    static QString NormaliseAnswer(const QString &answer);
    static QString HashAnswer(const QString &answer);
    static bool VerifyAnswer(const QString &storedHash, const QString &answer);

    // The help text of a field; numbers of 0 and below show nothing.
    // `place` is where the alert goes (left edge, lower edge); a null point
    // centres it.
    void ShowFieldHelp(int helpNumber, const QPoint &place = {});

    // Where a field's help goes so that it never covers the window the user
    // types into: beside it (right, else left), else above or below it; only
    // on a screen too small for any of these does it overlap. The result is
    // the alert's left edge and lower edge, as the prompt service takes them.
    static QPoint helpPlace(const QRect &window, const QSize &alert, const QRect &screen);

private:
    // Shows a message of the list, its %1 filled with `detail` when given.
    void tell(int number, const QString &detail = QString());
    Check fail(int number, Field focus, const QString &detail = QString());
    // 0: free, 1: taken, -1: the query failed.
    int loginNameTaken(const QString &userName);
    int fullNameTaken(const QString &fullName, qint64 exceptKey);
    qint64 creationDate() const;

    Session &m_session;
};
