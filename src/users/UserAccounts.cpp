/*
 * Applies the account window's rules to the UserData table through the session's database and
 * prompt service. Each failure is told at once and returned as a Check naming the box to focus.
 * Creating and changing both validate the typed values, then run the uniqueness queries, then hash
 * both passwords and the normalised answer before one write. A forgotten password takes two steps:
 * FindQuestion narrows the rows to one user by login name and full-name words, then ResetByAnswer
 * verifies the answer hash row by row and overwrites only the login password.
 */
#include "UserAccounts.h"

#include "Authenticator.h"
#include "Database.h"
#include "Messages.h"
#include "PasswordHash.h"
#include "Session.h"
#include "SettingsStore.h"
#include "TextHelpers.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// Counted after trimming, so "ab" followed by blanks has length 2 and fails every rule that uses
// tooShort.
constexpr int kMinimumLength = 4;

// Words are separated by blanks and commas, in any number.
QStringList splitWords(const QString &text)
{
    // Compiled once and reused. SkipEmptyParts drops the empty pieces a leading or trailing
    // separator leaves, so " a,,b " gives the two words a and b.
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

// A word as a LIKE pattern that matches it anywhere: its own wildcards and
// the escape character stand for themselves.
QString containsPattern(const QString &word)
{
    // The backslash is escaped first, because doing it after % and _ would double the backslashes
    // those replacements add. Example: 50%_a becomes 50\%\_a and then %50\%\_a%, which matches the
    // literal text anywhere.
    QString escaped = word;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

bool tooShort(const QString &text)
{
    return text.trimmed().length() < kMinimumLength;
}

} // namespace

UserAccounts::UserAccounts(Session &session)
    : m_session(session)
{
}

// A null detail shows the text as it is; any other detail, even an empty string, goes through arg
// and fills the message's %1.
void UserAccounts::tell(int number, const QString &detail)
{
    const QString text = MessageText(number);
    m_session.ShowPrompt(Prompt{number, PromptButtons::Ok, detail.isNull() ? text : text.arg(detail),
                                PromptFocus::Ok});
}

UserAccounts::Check UserAccounts::fail(int number, Field focus, const QString &detail)
{
    tell(number, detail);
    return Check{false, focus};
}

// ------------------------------------------------------------- validation

UserAccounts::Check UserAccounts::ValidateFields(const Fields &fields)
{
    const QString newPassword = fields.newPassword.trimmed();
    const QString newFmeoPassword = fields.newFmeoPassword.trimmed();

    struct Rule
    {
        int number;
        bool fails;
        Field focus;
    };
    // Every fails value is computed while the array is built, but only the first failing rule in
    // this order is told. Example: a two-letter full name is reported even when the repeated
    // password also differs, and the focus goes to the full name box.
    const Rule rules[] = {
        {Msg::FullNameTooShort, tooShort(fields.fullName), Field::FullName},
        {Msg::UserNameTooShort, tooShort(fields.userName), Field::UserName},
        {Msg::PasswordTooShort, tooShort(newPassword), Field::NewPassword},
        {Msg::PasswordsDiffer, fields.repeatPassword.trimmed() != newPassword, Field::RepeatPassword},
        {Msg::FmeoPasswordTooShort, tooShort(newFmeoPassword), Field::FmeoNewPassword},
        // A shared login password must not open the private entries too,
        // not even typed in another letter case.
        {Msg::FmeoSameAsLogin, newFmeoPassword.compare(newPassword, Qt::CaseInsensitive) == 0, Field::FmeoNewPassword},
        {Msg::FmeoPasswordsDiffer, fields.fmeoRepeatPassword.trimmed() != newFmeoPassword, Field::FmeoRepeatPassword},
        {Msg::QuestionTooShort, tooShort(fields.question), Field::Question},
        {Msg::AnswerTooShort, tooShort(fields.answer), Field::Answer},
    };
    for (const Rule &rule : rules) {
        if (rule.fails)
            return fail(rule.number, rule.focus);
    }
    return Check{true, Field::None};
}

// ---------------------------------------------------------------- create

int UserAccounts::loginNameTaken(const QString &userName)
{
    // UCASE on both sides makes Ann and ANN the same name. An invalid statement, or an error after
    // the last row, gives -1, so a failed read is never taken for a free name.
    Statement query(m_session.db, QStringLiteral("SELECT UserName FROM UserData WHERE UCASE(UserName) = UCASE(?)"),
                    {userName});
    if (!query.isValid())
        return -1;
    if (query.next())
        return 1;
    return query.error().isEmpty() ? 0 : -1;
}

// exceptKey leaves one row out of the search. CreateLogin passes 0, a key no row it inserts can
// have, because it inserts only keys above 0.
int UserAccounts::fullNameTaken(const QString &fullName, qint64 exceptKey)
{
    // Compared in its stored (escaped) form and without regard to letter
    // case, so that a full name identifies one person for the reset.
    Statement query(m_session.db,
                    QStringLiteral("SELECT UserFullName FROM UserData "
                                   "WHERE UCASE(UserFullName) = UCASE(?) AND UserPK <> ?"),
                    {EscapeText(fullName), exceptKey});
    if (!query.isValid())
        return -1;
    if (query.next())
        return 1;
    return query.error().isEmpty() ? 0 : -1;
}

// The session's day is used only when year, month and day are all positive; otherwise the system
// clock's date is used.
qint64 UserAccounts::creationDate() const
{
    // The first login is created before the month view's date is fixed.
    if (m_session.currYear > 0 && m_session.currMonth > 0 && m_session.currDay > 0)
        return DayKey(m_session.currYear, m_session.currMonth, m_session.currDay);
    return DayKey(QDate::currentDate());
}

UserAccounts::Check UserAccounts::CreateLogin(const Fields &fields)
{
    const Check valid = ValidateFields(fields);
    if (!valid.ok)
        return valid;

    // The trimmed names are what is checked and stored, so " ann " and "ann" are the same login.
    const QString userName = fields.userName.trimmed();
    const QString fullName = fields.fullName.trimmed();

    switch (loginNameTaken(userName)) {
    case 1:
        return fail(Msg::UserNameTaken, Field::UserName);
    case -1:
        return fail(Msg::CreateUserError, Field::None);
    default:
        break;
    }
    switch (fullNameTaken(fullName, 0)) {
    case 1:
        return fail(Msg::FullNameTaken, Field::UserName);
    case -1:
        return fail(Msg::CreateUserFullNameError, Field::None);
    default:
        break;
    }

    const QString passwordHash = HashPassword(fields.newPassword.trimmed());
    const QString fmeoHash = HashPassword(fields.newFmeoPassword.trimmed());
    const QString answerHash = HashAnswer(fields.answer);
    const qint64 key = m_session.db.NewKey(QStringLiteral("UserPK"), QStringLiteral("UserData"));
    // The && chain runs the insert only when all three hashes are non-empty and NewKey gave a key
    // above 0. If any of these fails, the same create error is told as for a failed execute.
    const bool inserted = !passwordHash.isEmpty() && !fmeoHash.isEmpty() && !answerHash.isEmpty() && key > 0
        && m_session.db.execute(
            QStringLiteral("INSERT INTO UserData (UserPK,UserFullName,UserName,UserPass,FMEOPass,CreateDate,"
                           "UQuestion,UAnswer) VALUES (?,?,?,?,?,?,?,?)"),
            {key, EscapeText(fullName), userName, passwordHash, fmeoHash, creationDate(),
             fields.question.trimmed(), answerHash});
    if (!inserted)
        return fail(Msg::CreateUserError, Field::None);
    return Check{true, Field::None};
}

UserAccounts::Check UserAccounts::createLoginPressed(const Fields &fields)
{
    const Check created = CreateLogin(fields);
    if (!created.ok)
        return created;
    // LastUser is written only after a successful insert, so the next login window starts with the
    // new login name.
    tell(Msg::UserCreated);
    m_session.settings.setLastUser(fields.userName.trimmed());
    return created;
}

// ---------------------------------------------------------------- change

UserAccounts::Check UserAccounts::ChangeLogin(const Fields &fields)
{
    const QString userName = fields.userName.trimmed();
    const QString oldPassword = fields.oldPassword.trimmed();
    const QString oldFmeoPassword = fields.oldFmeoPassword.trimmed();
    if (userName.isEmpty())
        return fail(Msg::NeedCurrentUserName, Field::UserName);
    if (oldPassword.isEmpty())
        return fail(Msg::NeedOldPassword, Field::Password);
    if (oldFmeoPassword.isEmpty())
        return fail(Msg::NeedOldFmeoPassword, Field::FmeoPassword);

    const Check valid = ValidateFields(fields);
    if (!valid.ok)
        return valid;

    // Only the logged-in user's own login can be changed here, so a change
    // can never switch who is logged in.
    const CurrentUser before = m_session.user;
    // A key of 0 or below means nobody is logged in. The typed name must equal the current login
    // name in any letter case, so ann passes for Ann.
    if (before.key <= 0 || userName.compare(before.userName, Qt::CaseInsensitive) != 0)
        return fail(Msg::AuthenticationFailed, Field::UserName);

    // Every failing branch below restores the user saved in before, so a failed check leaves
    // m_session.user as it was, whatever Authenticate did to it. On success nothing is restored.
    switch (Authenticate(m_session, userName, oldPassword, QStringLiteral("APP"))) {
    case AuthResult::Authenticated:
        break;
    case AuthResult::Invalid:
        m_session.user = before;
        return fail(Msg::AuthenticationFailed, Field::Password);
    case AuthResult::NonePresent:
        m_session.user = before;
        return fail(Msg::NoUsersToChange, Field::None);
    case AuthResult::ReadError:
        m_session.user = before;
        return fail(Msg::AccountsReadFailed, Field::None, m_session.db.lastError());
    }
    // Whoever knows a shared login password must not be able to replace the
    // FMEO password: the old one is checked as well.
    switch (Authenticate(m_session, userName, oldFmeoPassword, QStringLiteral("FMEO"))) {
    case AuthResult::Authenticated:
        break;
    case AuthResult::ReadError:
        m_session.user = before;
        return fail(Msg::AccountsReadFailed, Field::None, m_session.db.lastError());
    case AuthResult::Invalid:
    // Unlike in the first check, NonePresent here is told as a wrong FMEO password and focuses the
    // FMEO box.
    case AuthResult::NonePresent:
        m_session.user = before;
        return fail(Msg::AuthenticationFailed, Field::FmeoPassword);
    }

    // The current user's own row is excluded, so keeping one's own full name is no clash.
    switch (fullNameTaken(fields.fullName.trimmed(), m_session.user.key)) {
    case 1:
        return fail(Msg::FullNameTaken, Field::FullName);
    case -1:
        return fail(Msg::ChangeFailed, Field::None);
    default:
        break;
    }

    if (!UpdateUser(fields))
        return fail(Msg::ChangeFailed, Field::None);
    return Check{true, Field::None};
}

bool UserAccounts::changeLoginPressed(const Fields &fields, Check *check)
{
    // check gets ChangeLogin's result whether it passed or not. The OK/Cancel question comes only
    // after a successful change, and its answer, not the change itself, decides the return value.
    const Check changed = ChangeLogin(fields);
    if (check)
        *check = changed;
    if (!changed.ok)
        return false;
    return m_session.ShowPrompt(Prompt{Msg::LoginChanged, PromptButtons::OkCancel, {}, PromptFocus::Ok})
        == PromptAnswer::Ok;
}

bool UserAccounts::UpdateUser(const Fields &fields)
{
    // All three hashes are made before the write, so a failed hash or a missing user leaves the
    // row untouched.
    const QString passwordHash = HashPassword(fields.newPassword.trimmed());
    const QString fmeoHash = HashPassword(fields.newFmeoPassword.trimmed());
    const QString answerHash = HashAnswer(fields.answer);
    if (passwordHash.isEmpty() || fmeoHash.isEmpty() || answerHash.isEmpty() || m_session.user.key <= 0)
        return false;
    // The row gets the escaped full name, and the session gets it back unescaped, as
    // currentUserDetails and FindQuestion return it. The session changes only after execute
    // succeeded.
    const QString fullName = EscapeText(fields.fullName);
    if (!m_session.db.execute(QStringLiteral("UPDATE UserData SET UserFullName=?,UserPass=?,FMEOPass=?,"
                                             "UQuestion=?,UAnswer=? WHERE UserPK = ?"),
                              {fullName, passwordHash, fmeoHash, fields.question.trimmed(), answerHash,
                               m_session.user.key}))
        return false;
    m_session.user.fullName = UnescapeText(fullName);
    return true;
}

std::optional<UserAccounts::FoundUser> UserAccounts::currentUserDetails()
{
    if (m_session.user.key <= 0)
        return std::nullopt;
    Statement query(m_session.db,
                    QStringLiteral("SELECT UserPK,UserFullName,UserName,UQuestion FROM UserData WHERE UserPK = ?"),
                    {m_session.user.key});
    // No row without a failure means the row is gone, which is not told; a failed read is told
    // with its error text.
    if (!query.next()) {
        if (query.failed())
            tell(Msg::AccountsReadFailed, query.error());
        return std::nullopt;
    }
    return FoundUser{query.int64(0), UnescapeText(query.text(1)), query.text(2), query.text(3)};
}

// ----------------------------------------------------------------- reset

UserAccounts::LikeCondition UserAccounts::BuildLikeAll(const QString &text, const QString &column)
{
    // Words are looked for in the stored (escaped) form of the column.
    QStringList words = splitWords(EscapeText(text));
    // No words: any value of the column will do.
    if (words.isEmpty())
        words.append(QString());

    // Each word adds one placeholder to sql and one pattern to values, so the two stay in step for
    // binding. Example: two words give two UCASE(column) LIKE UCASE(?) conditions joined by AND,
    // each bound to its word wrapped in %.
    LikeCondition condition;
    QStringList parts;
    for (const QString &word : std::as_const(words)) {
        parts.append(QStringLiteral("UCASE(%1) LIKE UCASE(?) ESCAPE '\\'").arg(column));
        condition.values.append(containsPattern(word));
    }
    condition.sql = parts.join(QStringLiteral(" AND "));
    return condition;
}

std::optional<UserAccounts::FoundUser> UserAccounts::forgetPasswordPressed(const QString &userName,
                                                                           const QString &fullName, Check *check)
{
    if (userName.trimmed().isEmpty() && fullName.trimmed().isEmpty()) {
        const Check failed = fail(Msg::NeedNameForQuestion, Field::UserName);
        if (check)
            *check = failed;
        return std::nullopt;
    }
    const std::optional<FoundUser> found = FindQuestion(userName, fullName);
    if (check)
        *check = Check{found.has_value(), Field::None};
    return found;
}

std::optional<UserAccounts::FoundUser> UserAccounts::FindQuestion(const QString &userName, const QString &fullName)
{
    const QString name = userName.trimmed();
    const LikeCondition like = BuildLikeAll(fullName.trimmed(), QStringLiteral("UserFullName"));
    QString sql = QStringLiteral("SELECT UserPK, UserFullName, UserName, UQuestion FROM UserData WHERE ");
    QVariantList values;
    // With a login name the clause is UCASE(UserName) = UCASE(?) AND (...); without one it is only
    // the parenthesised full-name conditions. Example: ann and Lee give values ann and then the
    // pattern for Lee, in the order of their placeholders.
    if (!name.isEmpty()) {
        sql += QStringLiteral("UCASE(UserName) = UCASE(?) AND (");
        values.append(name);
    } else {
        sql += QLatin1Char('(');
    }
    sql += like.sql + QLatin1Char(')');
    values += like.values;

    QList<FoundUser> rows;
    Statement query(m_session.db, sql, values);
    while (query.next())
        rows.append(FoundUser{query.int64(0), UnescapeText(query.text(1)), query.text(2), query.text(3)});
    // Checked after the loop, so a read error partway through discards the rows already collected
    // and only the error is told.
    if (query.failed()) {
        tell(Msg::AccountsReadFailed, query.error());
        return std::nullopt;
    }

    // With several matches only their count is told; no question is shown until the words narrow
    // the search to one user.
    if (rows.size() > 1) {
        tell(Msg::QuestionsFound, QString::number(rows.size()));
        return std::nullopt;
    }
    if (rows.size() == 1) {
        tell(Msg::QuestionShown, rows.first().fullName);
        return rows.first();
    }
    tell(Msg::NoQuestionFound);
    return std::nullopt;
}

std::optional<UserAccounts::FoundUser> UserAccounts::ResetByAnswer(const QString &fullName, const QString &question,
                                                                   const QString &answer, Check *check)
{
    auto failed = [&](int number, Field focus, const QString &detail = QString()) {
        const Check result = fail(number, focus, detail);
        if (check)
            *check = result;
        return std::nullopt;
    };
    const QString typedQuestion = question.trimmed();
    if (typedQuestion.isEmpty())
        return failed(Msg::EnterQuestion, Field::Question);
    if (answer.trimmed().isEmpty())
        return failed(Msg::EnterAnswer, Field::Answer);

    // The answer is stored only as a hash, so the rows are found by full
    // name and question and the answer is verified for each of them.
    Statement query(m_session.db,
                    QStringLiteral("SELECT UserPK,UserName,UserFullName,UQuestion,UAnswer FROM UserData "
                                   "WHERE UCASE(UserFullName) = UCASE(?) AND UCASE(UQuestion) = UCASE(?)"),
                    {EscapeText(fullName), typedQuestion});
    if (query.failed())
        return failed(Msg::AccountsReadFailed, Field::None, query.error());
    QList<FoundUser> matches;
    // Every row with this full name and question is tried; users sharing both are told apart only
    // by which stored answer hash verifies.
    while (query.next()) {
        if (VerifyAnswer(query.text(4), answer))
            matches.append(FoundUser{query.int64(0), UnescapeText(query.text(2)), query.text(1), query.text(3)});
    }
    if (query.failed())
        return failed(Msg::AccountsReadFailed, Field::None, query.error());
    // Two rows whose answers both verify cannot be told apart, so no password is reset.
    if (matches.size() > 1)
        return failed(Msg::SameAnswer, Field::None);
    if (matches.isEmpty())
        return failed(Msg::AnswerNoMatch, Field::None);

    const FoundUser &user = matches.first();
    if (!ResetPassword(user.key)) {
        if (check)
            *check = Check{false, Field::None};
        return std::nullopt;
    }
    tell(Msg::PasswordReset, user.userName);
    if (check)
        *check = Check{true, Field::None};
    return user;
}

bool UserAccounts::ResetPassword(qint64 userKey)
{
    // Only UserPass changes. It becomes the hash of the settings' built-in password, the same
    // setting the login window puts in its password box when it is built.
    const QString hash = HashPassword(m_session.settings.builtInPassword());
    if (hash.isEmpty()
        || !m_session.db.execute(QStringLiteral("UPDATE UserData SET UserPass=? WHERE UserPK = ?"), {hash, userKey})) {
        tell(Msg::ResetFailed);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- answer

QString UserAccounts::NormaliseAnswer(const QString &answer)
{
    // The text is upper-cased before splitting, so letter case, word order, repeats, commas and
    // extra blanks do not matter. Example: blue, Red  blue gives BLUE RED BLUE, sorted BLUE BLUE
    // RED, and with duplicates removed BLUE RED.
    QStringList words = splitWords(answer.toUpper());
    words.sort();
    words.removeDuplicates();
    return words.join(QLatin1Char(' '));
}

QString UserAccounts::HashAnswer(const QString &answer)
{
    return HashPassword(NormaliseAnswer(answer));
}

bool UserAccounts::VerifyAnswer(const QString &storedHash, const QString &answer)
{
    return VerifyPassword(storedHash, NormaliseAnswer(answer));
}

// ------------------------------------------------------------------ help

void UserAccounts::ShowFieldHelp(int helpNumber, const QPoint &place)
{
    if (helpNumber > 0)
        m_session.ShowPrompt(Prompt{.number = helpNumber, .left = place.x(), .top = place.y()});
}

// Example: screen from 0,0 to 1919,1079, a 400 by 300 window at 100,200 and a 300 by 100 alert
// give sideTop 200, sideLower 300 and rightLeft 500 + 8 = 508. Since 508 + 300 fits within 1920,
// the result is (508, 300).
QPoint UserAccounts::helpPlace(const QRect &window, const QSize &alert, const QRect &screen)
{
    constexpr int gap = 8;
    // The top of the alert level with the window's, kept on the screen.
    const int sideTop = qBound(screen.top(), window.top(), qMax(screen.top(), screen.bottom() + 1 - alert.height()));
    const int sideLower = sideTop + alert.height();
    const int rightLeft = window.right() + 1 + gap;
    if (rightLeft + alert.width() <= screen.right() + 1)
        return QPoint(rightLeft, sideLower);
    const int leftLeft = window.left() - gap - alert.width();
    if (leftLeft >= screen.left())
        return QPoint(qMax(leftLeft, 1), sideLower);
    // No room at either side: above or below, level with the window's left.
    const int left = qMax(1, qBound(screen.left(), window.left(), qMax(screen.left(), screen.right() + 1 - alert.width())));
    // Above the window, the lower edge is the gap above the window's top. Below it, the lower edge
    // is the alert's top plus its height.
    if (window.top() - gap - alert.height() >= screen.top())
        return QPoint(left, window.top() - gap);
    if (window.bottom() + 1 + gap + alert.height() <= screen.bottom() + 1)
        return QPoint(left, window.bottom() + 1 + gap + alert.height());
    // A screen too small for any: the side with more room.
    const bool rightRoomier = screen.right() - window.right() >= window.left() - screen.left();
    return QPoint(qMax(1, rightRoomier ? screen.right() + 1 - alert.width() : screen.left()), sideLower);
}

