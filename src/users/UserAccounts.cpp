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

constexpr int kMinimumLength = 4;
// The account window's notice for users that could not be read.
constexpr int kReadFailedPrompt = 1092;
const QString kOk = QStringLiteral("OK");

// Words are separated by blanks and commas, in any number.
QStringList splitWords(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

// A word as a LIKE pattern that matches it anywhere: its own wildcards and
// the escape character stand for themselves.
QString containsPattern(const QString &word)
{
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

void UserAccounts::tell(int number, const QString &text)
{
    m_session.ShowPrompt(number, kOk, 0, 0, kOk, false, false, text);
}

UserAccounts::Check UserAccounts::fail(int number, const QString &text, Field focus)
{
    tell(number, text);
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
    const Rule rules[] = {
        {1039, tooShort(fields.fullName), Field::FullName},
        {1040, tooShort(fields.userName), Field::UserName},
        {1041, tooShort(newPassword), Field::NewPassword},
        {1042, fields.repeatPassword.trimmed() != newPassword, Field::RepeatPassword},
        {1043, tooShort(newFmeoPassword), Field::FmeoNewPassword},
        // A shared login password must not open the private entries too,
        // not even typed in another letter case.
        {1044, newFmeoPassword.compare(newPassword, Qt::CaseInsensitive) == 0, Field::FmeoNewPassword},
        {1045, fields.fmeoRepeatPassword.trimmed() != newFmeoPassword, Field::FmeoRepeatPassword},
        {1046, tooShort(fields.question), Field::Question},
        {1047, tooShort(fields.answer), Field::Answer},
    };
    for (const Rule &rule : rules) {
        if (rule.fails)
            return fail(rule.number, validationText(rule.number), rule.focus);
    }
    return Check{true, Field::None};
}

// ---------------------------------------------------------------- create

int UserAccounts::loginNameTaken(const QString &userName)
{
    Statement query(m_session.db, QStringLiteral("SELECT UserName FROM UserData WHERE UCASE(UserName) = UCASE(?)"),
                    {userName});
    if (!query.isValid())
        return -1;
    if (query.next())
        return 1;
    return query.error().isEmpty() ? 0 : -1;
}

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

    const QString userName = fields.userName.trimmed();
    const QString fullName = fields.fullName.trimmed();

    switch (loginNameTaken(userName)) {
    case 1:
        return fail(1019, nameTakenText(), Field::UserName);
    case -1:
        return fail(1020, unexpectedErrorText(), Field::None);
    default:
        break;
    }
    switch (fullNameTaken(fullName, 0)) {
    case 1:
        return fail(1021, fullNameTakenText(), Field::UserName);
    case -1:
        return fail(1022, unexpectedErrorText(), Field::None);
    default:
        break;
    }

    const QString passwordHash = HashPassword(fields.newPassword.trimmed());
    const QString fmeoHash = HashPassword(fields.newFmeoPassword.trimmed());
    const QString answerHash = HashAnswer(fields.answer);
    const qint64 key = m_session.db.NewKey(QStringLiteral("UserPK"), QStringLiteral("UserData"));
    const bool inserted = !passwordHash.isEmpty() && !fmeoHash.isEmpty() && !answerHash.isEmpty() && key > 0
        && m_session.db.execute(
            QStringLiteral("INSERT INTO UserData (UserPK,UserFullName,UserName,UserPass,FMEOPass,CreateDate,"
                           "UQuestion,UAnswer) VALUES (?,?,?,?,?,?,?,?)"),
            {key, EscapeText(fullName), userName, passwordHash, fmeoHash, creationDate(),
             fields.question.trimmed(), answerHash});
    if (!inserted)
        return fail(1020, unexpectedErrorText(), Field::None);
    return Check{true, Field::None};
}

UserAccounts::Check UserAccounts::createLoginPressed(const Fields &fields)
{
    const Check created = CreateLogin(fields);
    if (!created.ok)
        return created;
    tell(1017, createdText());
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
        return fail(1023, needCurrentNameText(), Field::UserName);
    if (oldPassword.isEmpty())
        return fail(1024, needOldPasswordText(), Field::Password);
    if (oldFmeoPassword.isEmpty())
        return fail(1025, needOldFmeoPasswordText(), Field::FmeoPassword);

    const Check valid = ValidateFields(fields);
    if (!valid.ok)
        return valid;

    // Only the logged-in user's own login can be changed here, so a change
    // can never switch who is logged in.
    const CurrentUser before = m_session.user;
    if (before.key <= 0 || userName.compare(before.userName, Qt::CaseInsensitive) != 0)
        return fail(1026, authenticationFailedText(), Field::UserName);

    switch (Authenticate(m_session, userName, oldPassword, QStringLiteral("APP"))) {
    case AuthResult::Authenticated:
        break;
    case AuthResult::Invalid:
        m_session.user = before;
        return fail(1026, authenticationFailedText(), Field::Password);
    case AuthResult::NonePresent:
        m_session.user = before;
        return fail(1027, noUsersText(), Field::None);
    case AuthResult::ReadError:
        m_session.user = before;
        return fail(kReadFailedPrompt, ReadFailedText(m_session.db.lastError()), Field::None);
    }
    // Whoever knows a shared login password must not be able to replace the
    // FMEO password: the old one is checked as well.
    switch (Authenticate(m_session, userName, oldFmeoPassword, QStringLiteral("FMEO"))) {
    case AuthResult::Authenticated:
        break;
    case AuthResult::ReadError:
        m_session.user = before;
        return fail(kReadFailedPrompt, ReadFailedText(m_session.db.lastError()), Field::None);
    case AuthResult::Invalid:
    case AuthResult::NonePresent:
        m_session.user = before;
        return fail(1026, authenticationFailedText(), Field::FmeoPassword);
    }

    switch (fullNameTaken(fields.fullName.trimmed(), m_session.user.key)) {
    case 1:
        return fail(1021, fullNameTakenText(), Field::FullName);
    case -1:
        return fail(1028, changeFailedText(), Field::None);
    default:
        break;
    }

    if (!UpdateUser(fields))
        return fail(1028, changeFailedText(), Field::None);
    return Check{true, Field::None};
}

bool UserAccounts::changeLoginPressed(const Fields &fields, Check *check)
{
    const Check changed = ChangeLogin(fields);
    if (check)
        *check = changed;
    if (!changed.ok)
        return false;
    return m_session.ShowPrompt(1063, QStringLiteral("OKCancel"), 0, 0, kOk, false, false, changedText()) == kOk;
}

bool UserAccounts::UpdateUser(const Fields &fields)
{
    const QString passwordHash = HashPassword(fields.newPassword.trimmed());
    const QString fmeoHash = HashPassword(fields.newFmeoPassword.trimmed());
    const QString answerHash = HashAnswer(fields.answer);
    if (passwordHash.isEmpty() || fmeoHash.isEmpty() || answerHash.isEmpty() || m_session.user.key <= 0)
        return false;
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
    if (!query.next()) {
        if (query.failed())
            tell(kReadFailedPrompt, ReadFailedText(query.error()));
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
        const Check failed = fail(1018, needNameText(), Field::UserName);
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
    if (query.failed()) {
        tell(kReadFailedPrompt, ReadFailedText(query.error()));
        return std::nullopt;
    }

    if (rows.size() > 1) {
        tell(1029, questionsFoundText(int(rows.size())));
        return std::nullopt;
    }
    if (rows.size() == 1) {
        tell(1030, questionShownText(rows.first().fullName));
        return rows.first();
    }
    tell(1031, noQuestionText());
    return std::nullopt;
}

std::optional<UserAccounts::FoundUser> UserAccounts::ResetByAnswer(const QString &fullName, const QString &question,
                                                                   const QString &answer, Check *check)
{
    auto failed = [&](int number, const QString &text, Field focus) {
        const Check result = fail(number, text, focus);
        if (check)
            *check = result;
        return std::nullopt;
    };
    const QString typedQuestion = question.trimmed();
    if (typedQuestion.isEmpty())
        return failed(1032, enterQuestionText(), Field::Question);
    if (answer.trimmed().isEmpty())
        return failed(1033, enterAnswerText(), Field::Answer);

    // The answer is stored only as a hash, so the rows are found by full
    // name and question and the answer is verified for each of them.
    Statement query(m_session.db,
                    QStringLiteral("SELECT UserPK,UserName,UserFullName,UQuestion,UAnswer FROM UserData "
                                   "WHERE UCASE(UserFullName) = UCASE(?) AND UCASE(UQuestion) = UCASE(?)"),
                    {EscapeText(fullName), typedQuestion});
    if (query.failed())
        return failed(kReadFailedPrompt, ReadFailedText(query.error()), Field::None);
    QList<FoundUser> matches;
    while (query.next()) {
        if (VerifyAnswer(query.text(4), answer))
            matches.append(FoundUser{query.int64(0), UnescapeText(query.text(2)), query.text(1), query.text(3)});
    }
    if (query.failed())
        return failed(kReadFailedPrompt, ReadFailedText(query.error()), Field::None);
    if (matches.size() > 1)
        return failed(1035, sameAnswerText(), Field::None);
    if (matches.isEmpty())
        return failed(1036, noMatchText(), Field::None);

    const FoundUser &user = matches.first();
    if (!ResetPassword(user.key)) {
        if (check)
            *check = Check{false, Field::None};
        return std::nullopt;
    }
    tell(1034, passwordResetText(user.userName));
    if (check)
        *check = Check{true, Field::None};
    return user;
}

bool UserAccounts::ResetPassword(qint64 userKey)
{
    const QString hash = HashPassword(m_session.settings.builtInPassword());
    if (hash.isEmpty()
        || !m_session.db.execute(QStringLiteral("UPDATE UserData SET UserPass=? WHERE UserPK = ?"), {hash, userKey})) {
        tell(1038, resetFailedText());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- answer

QString UserAccounts::NormaliseAnswer(const QString &answer)
{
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
        m_session.ShowPrompt(helpNumber, kOk, place.x(), place.y(), QString(), false, false, QString());
}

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
    if (window.top() - gap - alert.height() >= screen.top())
        return QPoint(left, window.top() - gap);
    if (window.bottom() + 1 + gap + alert.height() <= screen.bottom() + 1)
        return QPoint(left, window.bottom() + 1 + gap + alert.height());
    // A screen too small for any: the side with more room.
    const bool rightRoomier = screen.right() - window.right() >= window.left() - screen.left();
    return QPoint(qMax(1, rightRoomier ? screen.right() + 1 - alert.width() : screen.left()), sideLower);
}

// ----------------------------------------------------------------- texts

QString UserAccounts::validationText(int number)
{
    switch (number) {
    case 1039:
        return tr("User Full Name should be at least 4 characters long");
    case 1040:
        return tr("User Name should be at least 4 characters long");
    case 1041:
        return tr("New Password should be at least 4 characters long");
    case 1042:
        return tr("New Password and Repeat Password Not Matching");
    case 1043:
        return tr("New FMEO Password should be at least 4 characters long");
    case 1044:
        return tr("FMEO Password and Login Password should not be the same");
    case 1045:
        return tr("New FMEO Password and FMEO Repeat Password Not Matching");
    case 1046:
        return tr("Password reminder question should be at least 4 characters long");
    case 1047:
        return tr("Answer should be at least 4 characters long");
    default:
        return QString();
    }
}

QString UserAccounts::createdText()
{
    return tr("Successfully created new user.\n\n"
              "You may close this screen to Login to Chronoleaf using newly created user name and password");
}

QString UserAccounts::nameTakenText()
{
    return tr("This user name is already taken by another person using this diary,  Please enter another user name");
}

QString UserAccounts::unexpectedErrorText()
{
    return tr("An Error that the programers failed to trap has occured while creating user.  Close the ChronoLeaf "
              "and start again.  Sorry for the inconvenience");
}

QString UserAccounts::fullNameTakenText()
{
    return tr("This user full name is already present in ChronoLeaf!  Please add letters to User Full Name to make "
              "it different");
}

QString UserAccounts::needCurrentNameText()
{
    return tr("Please enter current login User Name");
}

QString UserAccounts::needOldPasswordText()
{
    return tr("Please enter current Password in Old Passowrd");
}

QString UserAccounts::needOldFmeoPasswordText()
{
    return tr("Please enter current FMEO Password in Old FMEO Passowrd");
}

QString UserAccounts::authenticationFailedText()
{
    return tr("Authentication failed!\n"
              "Please note that User Name can not be changed.  Also, current login User Name needs to be entered in "
              "User Name feild and current password needs to be entered in Old Password feild\n\n"
              "If you do not remember your current password, use \"Reset\" button to reset password");
}

QString UserAccounts::noUsersText()
{
    return tr("There are no users in this ChronoLeaf installation!\n\n"
              "If this is a new installation or if you want to create a new user, use \"Create\" button");
}

QString UserAccounts::changeFailedText()
{
    return tr("Could not authenticate user!\n\nChange failed.");
}

QString UserAccounts::changedText()
{
    return tr("Successfully changed login information\nPress OK to close screen");
}

QString UserAccounts::needNameText()
{
    return tr("You need to enter the User Name or User Full Name to retreive the Question");
}

QString UserAccounts::questionsFoundText(int count)
{
    return QString::number(count)
        + tr(" Questions found!\nTry giving exact values in User Full Name or User Name feilds");
}

QString UserAccounts::questionShownText(const QString &fullName)
{
    return tr("Question is displayed!\n"
              "Provide the correct answer and then press \" Reset Password\" button to reset the password to "
              "\"ChronoLeaf\" \n"
              "Please note that we cannot show the old password. This will also help ")
        + fullName + tr(" identify that the password has been reset");
}

QString UserAccounts::noQuestionText()
{
    return tr(" No Questions Found!\n"
              "If you do not remember user name, leave it blank\n"
              "Try giving more possible words in User Full Name seperated by space or comma");
}

QString UserAccounts::enterQuestionText()
{
    return tr("Please enter the Question (Upper or lower case  / spaces do not matter)");
}

QString UserAccounts::enterAnswerText()
{
    return tr("Please enter the Correct Answer (Upper or lower case  / spaces do not matter)");
}

QString UserAccounts::passwordResetText(const QString &userName)
{
    return tr("Your login password is reset to \"ChronoLeaf\"\nWe reccomend you Login [User Name: ") + userName
        + tr(", Password: ChronoLeaf] and change your passwords immediately");
}

QString UserAccounts::sameAnswerText()
{
    return tr("Incredibly this installation contains more than one user with same question and same answer!\n"
              "You need to contact other users who can log in and ask them to change their question and answer\n"
              "This is a once in a million rare phenomenon");
}

QString UserAccounts::noMatchText()
{
    return tr("Answer, User Full Name or Question entered failed to match with the records!\n"
              "Use the button \"Remind\" to populate correct Full Name and Question and then try again with correct "
              "answer");
}

QString UserAccounts::resetFailedText()
{
    return tr("Reset password failed!\nPlease close this window and retry");
}
