/*
 * Drives UserAccounts through account creation, login-detail changes, question lookup and
 * answer-based password reset against a TestDiary's database. Each test checks the prompts raised,
 * the focus requested, the rows written and whether Authenticate accepts the result. Rows are
 * seeded by hand with store() and read back with userRow() in a fixed column order. Logins are
 * probed with logsIn(), which puts the session's current user back afterwards. Most tests build a
 * fresh TestDiary per data row, but findQuestion reuses one seeded diary from sharedDiary(), which
 * cleanupTestCase() releases. The pure helpers BuildLikeAll, NormaliseAnswer and helpPlace are
 * checked by value.
 */
#include "Authenticator.h"
#include "PasswordHash.h"
#include "TestDiary.h"
#include "Messages.h"
#include "TextHelpers.h"
#include "UserAccounts.h"

#include <QDate>

#include <memory>

using Field = UserAccounts::Field;
// QTest columns and QFETCH can only carry types known to the meta-type system, so Field must be
// declared before the focus columns use it.
Q_DECLARE_METATYPE(UserAccounts::Field)

namespace {

// These fields pass every create check, so each refusal row can change one field and only the
// intended message can appear. The FMEO passwords differ from the login ones because equal ones
// are refused.
UserAccounts::Fields validFields()
{
    UserAccounts::Fields f;
    f.fullName = QStringLiteral("Sam Carter");
    f.userName = QStringLiteral("sam.c");
    f.newPassword = f.repeatPassword = QStringLiteral("Login#1");
    f.newFmeoPassword = f.fmeoRepeatPassword = QStringLiteral("Private#1");
    f.question = QStringLiteral("Favourite animal and size?");
    f.answer = QStringLiteral("Blue whale, tiny");
    return f;
}

// A user written directly, as an earlier run would have left it.
struct StoredUser
{
    // Written straight into UserPK. Jane uses 2 and Bob 3, so a user created in a diary holding
    // only Jane is expected at 3.
    qint64 key;
    QString fullName;
    QString userName;
    // Plain text. store() hashes it, and the tests type it back to check logins.
    QString password;
    QString fmeoPassword;
    QString question;
    QString answer;
};

const StoredUser kJane{2, QStringLiteral("Jane O'Brien"), QStringLiteral("Jane"), QStringLiteral("Secret1"),
                       QStringLiteral("Private1"), QStringLiteral("First pet's name?"),
                       QStringLiteral("Rex the dog")};
const StoredUser kBob{3, QStringLiteral("Bob Brien"), QStringLiteral("bobby"), QStringLiteral("Hunter22"),
                      QStringLiteral("Hidden22"), QStringLiteral("First pet's name?"),
                      QStringLiteral("Whiskers")};

// Inserts the row in the stored forms the tests expect: the full name goes through EscapeText,
// both passwords through HashPassword and the answer through UserAccounts::HashAnswer. CreateDate
// is fixed at 20240101, so whole rows can be compared before and after a call. A failed insert
// fails the current test through QVERIFY.
void store(Database &db, const StoredUser &u)
{
    QVERIFY(db.execute(QStringLiteral("INSERT INTO UserData (UserPK,UserFullName,UserName,UserPass,FMEOPass,"
                                      "CreateDate,UQuestion,UAnswer) VALUES (?,?,?,?,?,20240101,?,?)"),
                       {u.key, EscapeText(u.fullName), u.userName, HashPassword(u.password),
                        HashPassword(u.fmeoPassword), u.question, UserAccounts::HashAnswer(u.answer)}));
}

// Returns the columns as fullName 0, userName 1, UserPass 2, FMEOPass 3, CreateDate 4, UQuestion 5
// and UAnswer 6, and the tests index by these numbers. An empty list means no row has that key.
QVariantList userRow(Database &db, qint64 key)
{
    const QList<QVariantList> rows = db.selectRows(
        QStringLiteral("SELECT UserFullName,UserName,UserPass,FMEOPass,CreateDate,UQuestion,UAnswer "
                       "FROM UserData WHERE UserPK = ?"),
        {key});
    return rows.isEmpty() ? QVariantList() : rows.first();
}

int userCount(Database &db)
{
    return db.selectValue(QStringLiteral("SELECT COUNT(*) FROM UserData")).toInt();
}

// Authenticate can change the session's current user, so the previous user is saved and restored.
// Without this, a probe for Bob could leave later checks on diary.user, or a following
// ChangeLogin, acting for Bob. The context selects the password checked: APP for the login
// password and FMEO for the FMEO password.
bool logsIn(TestDiary &diary, const QString &name, const QString &password, const QString &context)
{
    const CurrentUser before = diary.user;
    const bool ok = Authenticate(diary.session, name, password, context) == AuthResult::Authenticated;
    diary.user = before;
    return ok;
}

} // namespace

// Each data slot supplies the rows for the test slot of the same name without the _data suffix.
class tst_usersAccounts : public QObject
{
    Q_OBJECT

private slots:
    void helpPlace_data();
    void helpPlace();
    void createRefused_data();
    void createRefused();
    void create_data();
    void create();
    void change_data();
    void change();
    void changeConfirmation_data();
    void changeConfirmation();
    void findQuestion_data();
    void findQuestion();
    void resetByAnswer_data();
    void resetByAnswer();
    void resetWithChangedResetPassword();
    void likeConditionCarriesNoUserText();
    void normaliseAnswer_data();
    void normaliseAnswer();
    void fieldHelp();
    void cleanupTestCase();

private:
    TestDiary &sharedDiary();
    // Owns the shared diary from its first use until cleanupTestCase() frees it.
    std::unique_ptr<TestDiary> m_shared;
};

// Jane and Bob, for the tests that only read.
TestDiary &tst_usersAccounts::sharedDiary()
{
    // Seeding happens only once, so each later data row sees exactly Jane and Bob without
    // repeating the inserts.
    if (!m_shared) {
        m_shared = std::make_unique<TestDiary>();
        store(m_shared->db, kJane);
        store(m_shared->db, kBob);
    }
    // Prompts from earlier rows are dropped so that askedNumbers() reports only the current row's
    // messages.
    m_shared->asked.clear();
    return *m_shared;
}

void tst_usersAccounts::cleanupTestCase()
{
    // Releases the shared diary once the last test has run.
    m_shared.reset();
}

// ------------------------------------------------------------------ create

void tst_usersAccounts::createRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Field>("focus");

    // Each row names the field to spoil, its value, the expected message number and text, and the
    // field the check should focus. Lengths are counted after trimming, so "  Sam  " gives three
    // letters, one short of the four required.
    QTest::newRow("full name of 3 after trimming")
        << "fullName" << "  Sam  " << 1039 << "User Full Name should be at least 4 characters long" << Field::FullName;
    QTest::newRow("user name of 3") << "userName" << " abc " << 1040
                                    << "User Name should be at least 4 characters long" << Field::UserName;
    QTest::newRow("new password of 3") << "newPassword" << "abc" << 1041
                                       << "New Password should be at least 4 characters long" << Field::NewPassword;
    // Login passwords are compared exactly, so the repeat in capitals is a mismatch. The
    // FMEO-versus-login comparison below ignores case.
    QTest::newRow("repeat differs in letter case")
        << "repeatPassword" << "LOGIN#1" << 1042 << "New Password and Repeat Password Not Matching"
        << Field::RepeatPassword;
    QTest::newRow("new FMEO password of 3")
        << "newFmeoPassword" << "xyz" << 1043 << "New FMEO Password should be at least 4 characters long"
        << Field::FmeoNewPassword;
    QTest::newRow("FMEO password is the login password in other case")
        << "fmeoSameAsLogin" << "lOGIN#1" << 1044 << "FMEO Password and Login Password should not be the same"
        << Field::FmeoNewPassword;
    QTest::newRow("FMEO repeat differs")
        << "fmeoRepeatPassword" << "Private#2" << 1045 << "New FMEO Password and FMEO Repeat Password Not Matching"
        << Field::FmeoRepeatPassword;
    QTest::newRow("question of 3") << "question" << "Why" << 1046
                                   << "Password reminder question should be at least 4 characters long"
                                   << Field::Question;
    QTest::newRow("answer of 3") << "answer" << " Rex " << 1047 << "Answer should be at least 4 characters long"
                                 << Field::Answer;
    // User names are matched after trimming and ignoring case, so "  jANE " clashes with the
    // stored "Jane". The built-in name is refused the same way although it has no row in this
    // diary.
    QTest::newRow("login name taken in another letter case")
        << "userName" << "  jANE " << 1019
        << "This user name is already taken by another person using this diary,  Please enter another user name"
        << Field::UserName;
    QTest::newRow("built-in user's name") << "userName" << "DEFAULT USER" << 1019
                                          << "This user name is already taken by another person using this diary,  "
                                             "Please enter another user name"
                                          << Field::UserName;
    // A full name equal to Jane's in another case is refused. The expected focus is the user name
    // field.
    QTest::newRow("full name present")
        << "fullName" << "jane o'brien" << 1021
        << "This user full name is already present in ChronoLeaf!  Please add letters to User Full Name to make it "
           "different"
        << Field::UserName;
}

void tst_usersAccounts::createRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, message);
    QFETCH(QString, text);
    QFETCH(Field, focus);

    TestDiary diary;
    store(diary.db, kJane);
    UserAccounts::Fields f = validFields();
    // Password rows also set the repeat, so the length check fires rather than the mismatch check.
    // The fmeoSameAsLogin row sets both FMEO fields to a case variant of the login password from
    // validFields().
    if (field == QLatin1String("fullName"))
        f.fullName = value;
    else if (field == QLatin1String("userName"))
        f.userName = value;
    else if (field == QLatin1String("newPassword"))
        f.newPassword = f.repeatPassword = value;
    else if (field == QLatin1String("repeatPassword"))
        f.repeatPassword = value;
    else if (field == QLatin1String("newFmeoPassword"))
        f.newFmeoPassword = f.fmeoRepeatPassword = value;
    else if (field == QLatin1String("fmeoSameAsLogin"))
        f.newFmeoPassword = f.fmeoRepeatPassword = value;
    else if (field == QLatin1String("fmeoRepeatPassword"))
        f.fmeoRepeatPassword = value;
    else if (field == QLatin1String("question"))
        f.question = value;
    else if (field == QLatin1String("answer"))
        f.answer = value;

    UserAccounts accounts(diary.session);
    // Counted before the call so that a refusal can be shown to add no row.
    const int before = userCount(diary.db);
    const UserAccounts::Check check = accounts.createLoginPressed(f);

    QVERIFY(!check.ok);
    QCOMPARE(check.focus, focus);
    // Exactly one message is expected, so the first failing check must stop the rest.
    QCOMPARE(diary.askedNumbers(), QList<int>{message});
    const PromptRequest &request = diary.asked.first();
    QCOMPARE(request.text, text);
    QCOMPARE(request.buttons, QStringLiteral("OK"));
    QCOMPARE(request.defaultAnswer, QStringLiteral("OK"));
    QVERIFY(!request.hideStopBox);
    // A refused create must write neither a UserData row nor the LastUser setting.
    QCOMPARE(userCount(diary.db), before);
    QVERIFY(!diary.settings.contains(QStringLiteral("LastUser")));
}

void tst_usersAccounts::create_data()
{
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("fmeoPassword");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QDate>("sessionDate");

    // An invalid QDate leaves the session date unset, so CreateDate is expected to be today's
    // DayKey.
    QTest::newRow("plain, before the date is set")
        << "Sam Carter" << "sam.c" << "Login#1" << "Private#1" << "Favourite animal?" << "Blue whale" << QDate();
    // Quotes, apostrophes, percent signs and commas must survive storing, LIKE lookup and reset.
    // The surrounding blanks test the trimming.
    QTest::newRow("apostrophes, quotes, percent signs, commas")
        << "  Pat O'Neil \"Patch\", 100%  " << " o'neil_100% " << "it's \"50%\"," << "%_'\"" << "What's 100%, 'really'?"
        << "O'Neil's \"café\", 100%" << QDate(2023, 2, 28);
    QTest::newRow("non-Latin letters") << "Мария Ørsted" << "мария" << "Пароль1" << "тайна22"
                                       << "Любимый цвет?" << "Синий, ЗЕЛЁНЫЙ" << QDate(2024, 12, 31);
}

void tst_usersAccounts::create()
{
    QFETCH(QString, fullName);
    QFETCH(QString, userName);
    QFETCH(QString, password);
    QFETCH(QString, fmeoPassword);
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(QDate, sessionDate);

    TestDiary diary;
    store(diary.db, kJane);
    // Only a valid date is copied into the session's year, month and day fields.
    if (sessionDate.isValid()) {
        diary.session.currYear = sessionDate.year();
        diary.session.currMonth = sessionDate.month();
        diary.session.currDay = sessionDate.day();
    }
    UserAccounts::Fields f;
    f.fullName = fullName;
    f.userName = userName;
    f.newPassword = f.repeatPassword = password;
    f.newFmeoPassword = f.fmeoRepeatPassword = fmeoPassword;
    f.question = question;
    f.answer = answer;

    UserAccounts accounts(diary.session);
    const UserAccounts::Check check = accounts.createLoginPressed(f);
    QVERIFY(check.ok);
    QCOMPARE(diary.askedNumbers(), QList<int>{1017});
    QCOMPARE(diary.asked.first().text,
             QStringLiteral("Successfully created new user.\n\nYou may close this screen to Login to Chronoleaf "
                            "using newly created user name and password"));
    // After a successful create, the trimmed login name is remembered as the last user.
    QCOMPARE(diary.settings.lastUser(), userName.trimmed());

    // The next key; stored forms: escaped full name, trimmed name and
    // question, hashes only.
    const QVariantList row = userRow(diary.db, 3);
    // Jane holds key 2, so the row is read at 3. An empty list here means nothing was stored at
    // that key.
    QVERIFY(!row.isEmpty());
    QCOMPARE(row.at(0).toString(), EscapeText(fullName));
    QCOMPARE(row.at(1).toString(), userName.trimmed());
    QVERIFY(VerifyPassword(row.at(2).toString(), password));
    QVERIFY(VerifyPassword(row.at(3).toString(), fmeoPassword));
    // CreateDate holds the DayKey of the session date when one was set, and of today otherwise.
    QCOMPARE(row.at(4).toLongLong(), DayKey(sessionDate.isValid() ? sessionDate : QDate::currentDate()));
    QCOMPARE(row.at(5).toString(), question.trimmed());
    // The two password hashes and the answer hash must not contain the login password as plain
    // text.
    for (int column : {2, 3, 6})
        QVERIFY(!row.at(column).toString().contains(password));

    // The new user can log in at once, the name in any letter case, the
    // passwords exactly.
    QVERIFY(logsIn(diary, userName.trimmed().toUpper(), password, QStringLiteral("APP")));
    QVERIFY(!logsIn(diary, userName.trimmed(), password.toUpper(), QStringLiteral("APP")));
    QVERIFY(logsIn(diary, userName.trimmed(), fmeoPassword, QStringLiteral("FMEO")));
    // The login password does not open the FMEO context.
    QVERIFY(!logsIn(diary, userName.trimmed(), password, QStringLiteral("FMEO")));

    // Everything typed comes back: the question is found by the full name's
    // words and the answer resets the password.
    diary.asked.clear();
    // An empty user name leaves the search to the words of the full name as typed, blanks
    // included.
    const std::optional<UserAccounts::FoundUser> found = accounts.FindQuestion(QString(), fullName);
    QVERIFY(found.has_value());
    QCOMPARE(found->fullName, fullName.trimmed());
    QCOMPARE(found->userName, userName.trimmed());
    QCOMPARE(found->question, question.trimmed());
    QVERIFY(accounts.ResetByAnswer(found->fullName, found->question, answer).has_value());
    // The lookup raises 1030 and the successful reset raises 1034, in that order.
    QCOMPARE(diary.askedNumbers(), (QList<int>{1030, 1034}));
}

// ------------------------------------------------------------------ change

void tst_usersAccounts::change_data()
{
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("oldFmeoPassword");
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<int>("message");
    QTest::addColumn<Field>("focus");

    const QString jane = kJane.userName;
    // A zero message marks the only row expected to succeed, with no focus.
    QTest::newRow("right old passwords") << jane << kJane.password << kJane.fmeoPassword << "Jane O'Brien-Smith"
                                         << "Changed1" << 0 << Field::None;
    QTest::newRow("wrong old login password")
        << jane << "Secret2" << kJane.fmeoPassword << "Jane" << "Changed1" << 1026 << Field::Password;
    // Old passwords are checked exactly, so a case variant fails like a wrong one and gets the
    // generic authentication message.
    QTest::newRow("old login password in other case")
        << jane << "SECRET1" << kJane.fmeoPassword << "Jane Doe" << "Changed1" << 1026 << Field::Password;
    QTest::newRow("wrong old FMEO password: the login password")
        << jane << kJane.password << kJane.password << "Jane Doe" << "Changed1" << 1026 << Field::FmeoPassword;
    QTest::newRow("old FMEO password in other case")
        << jane << kJane.password << "private1" << "Jane Doe" << "Changed1" << 1026 << Field::FmeoPassword;
    // Bob's own name and passwords still fail, because the change applies to the logged-in user,
    // Jane. The focus goes to the user name.
    QTest::newRow("another user's login, right passwords")
        << kBob.userName << kBob.password << kBob.fmeoPassword << "Bob Brien" << "Changed1" << 1026
        << Field::UserName;
    // Blank and whitespace-only old values count as missing and get their own messages before any
    // password is checked.
    QTest::newRow("no user name") << "  " << kJane.password << kJane.fmeoPassword << "Jane Doe" << "Changed1"
                                  << 1023 << Field::UserName;
    QTest::newRow("no old password") << jane << " " << kJane.fmeoPassword << "Jane Doe" << "Changed1" << 1024
                                     << Field::Password;
    QTest::newRow("no old FMEO password")
        << jane << kJane.password << "" << "Jane Doe" << "Changed1" << 1025 << Field::FmeoPassword;
    // With correct old passwords, the new values are validated and the three-letter password gets
    // the same message as on create.
    QTest::newRow("new values invalid")
        << jane << kJane.password << kJane.fmeoPassword << "Jane Doe" << "abc" << 1041 << Field::NewPassword;
    // Full names are compared with other users' names ignoring case.
    QTest::newRow("full name of another user")
        << jane << kJane.password << kJane.fmeoPassword << "BOB BRIEN" << "Changed1" << 1021 << Field::FullName;
}

void tst_usersAccounts::change()
{
    QFETCH(QString, userName);
    QFETCH(QString, oldPassword);
    QFETCH(QString, oldFmeoPassword);
    QFETCH(QString, fullName);
    QFETCH(QString, newPassword);
    QFETCH(int, message);
    QFETCH(Field, focus);

    TestDiary diary;
    store(diary.db, kJane);
    store(diary.db, kBob);
    // Logs Jane in first, because ChangeLogin acts on the session's current user.
    QCOMPARE(Authenticate(diary.session, kJane.userName, kJane.password, QStringLiteral("APP")),
             AuthResult::Authenticated);
    // Jane's row before the change, used to prove that a refusal writes nothing.
    const QVariantList before = userRow(diary.db, kJane.key);

    UserAccounts::Fields f;
    f.fullName = fullName;
    f.userName = userName;
    f.oldPassword = oldPassword;
    f.oldFmeoPassword = oldFmeoPassword;
    f.newPassword = f.repeatPassword = newPassword;
    f.newFmeoPassword = f.fmeoRepeatPassword = QStringLiteral("NewHidden1");
    // The blanks around the question test that it is stored trimmed.
    f.question = QStringLiteral("  Town I was born in?  ");
    f.answer = QStringLiteral("Little Snoring");

    UserAccounts accounts(diary.session);
    const UserAccounts::Check check = accounts.ChangeLogin(f);

    // Whatever happens, Jane stays the logged-in user.
    QCOMPARE(diary.user.key, kJane.key);
    QCOMPARE(diary.user.userName, kJane.userName);

    if (message != 0) {
        QVERIFY(!check.ok);
        QCOMPARE(check.focus, focus);
        QCOMPARE(diary.askedNumbers(), QList<int>{message});
        // Only authentication failures have their text checked, against MessageText for
        // Msg::AuthenticationFailed.
        if (message == 1026)
            QCOMPARE(diary.asked.first().text, MessageText(Msg::AuthenticationFailed));
        QCOMPARE(userRow(diary.db, kJane.key), before);
        QCOMPARE(diary.user.fullName, kJane.fullName);
        // Bob's row is never touched.
        QVERIFY(logsIn(diary, kBob.userName, kBob.password, QStringLiteral("APP")));
        QVERIFY(logsIn(diary, kBob.userName, kBob.fmeoPassword, QStringLiteral("FMEO")));
        return;
    }

    QVERIFY(check.ok);
    // A successful ChangeLogin raises no prompt; the confirmation comes from changeLoginPressed.
    QVERIFY(diary.asked.isEmpty());
    const QVariantList after = userRow(diary.db, kJane.key);
    QCOMPARE(after.at(0).toString(), EscapeText(fullName));
    // The user name column keeps Jane's stored name.
    QCOMPARE(after.at(1).toString(), kJane.userName);
    QCOMPARE(after.at(5).toString(), QStringLiteral("Town I was born in?"));
    // The row holds the escaped full name, while the session's cached full name is the text as
    // typed.
    QCOMPARE(diary.user.fullName, fullName);
    QVERIFY(logsIn(diary, kJane.userName, newPassword, QStringLiteral("APP")));
    QVERIFY(!logsIn(diary, kJane.userName, kJane.password, QStringLiteral("APP")));
    QVERIFY(logsIn(diary, kJane.userName, QStringLiteral("NewHidden1"), QStringLiteral("FMEO")));
    QVERIFY(!logsIn(diary, kJane.userName, kJane.fmeoPassword, QStringLiteral("FMEO")));
    // The stored answer hash accepts the words in another order and case.
    QVERIFY(UserAccounts::VerifyAnswer(after.at(6).toString(), QStringLiteral("snoring little")));
}

void tst_usersAccounts::changeConfirmation_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("OK closes") << "OK" << true;
    QTest::newRow("Cancel stays") << "Cancel" << false;
}

// The button the prompt returns decides changeLoginPressed's result. OK closes the screen and
// Cancel keeps it open, while the change itself succeeds either way.
void tst_usersAccounts::changeConfirmation()
{
    QFETCH(QString, answer);
    QFETCH(bool, closes);

    TestDiary diary;
    store(diary.db, kJane);
    // Sets the current user directly instead of through Authenticate.
    diary.user.key = kJane.key;
    diary.user.userName = kJane.userName;
    // Every prompt in this diary gets this reply.
    diary.answerAll(answer);
    UserAccounts::Fields f = validFields();
    f.userName = kJane.userName;
    f.oldPassword = kJane.password;
    f.oldFmeoPassword = kJane.fmeoPassword;

    UserAccounts accounts(diary.session);
    UserAccounts::Check check;
    QCOMPARE(accounts.changeLoginPressed(f, &check), closes);
    QVERIFY(check.ok);
    QCOMPARE(diary.askedNumbers(), QList<int>{1063});
    const PromptRequest &request = diary.asked.first();
    QCOMPARE(request.buttons, QStringLiteral("OKCancel"));
    QCOMPARE(request.defaultAnswer, QStringLiteral("OK"));
    QCOMPARE(request.text, QStringLiteral("Successfully changed login information\nPress OK to close screen"));
}

// ------------------------------------------------------------------- reset

void tst_usersAccounts::findQuestion_data()
{
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("foundName");

    // Full-name words are split on blanks and commas, and each must appear in the full name, in
    // any order and case.
    QTest::newRow("full name words in any order and case") << "" << "o'brien,  JANE" << 1030 << "Jane";
    QTest::newRow("user name in another case only") << "BOBBY" << "" << 1030 << "bobby";
    // When both fields are given, the user name and every full-name word must hold for the same
    // user.
    QTest::newRow("user name and a full name word") << "jane" << "brien" << 1030 << "Jane";
    // Brien is in both seeded full names, so two questions are found and none is returned.
    QTest::newRow("a word both full names share") << "" << "Brien" << 1029 << "";
    // Jane's user name with a word that is only in Bob's full name matches nobody.
    QTest::newRow("user name and a word of another's full name") << "jane" << "Bob" << 1031 << "";
    QTest::newRow("one word missing from every name") << "" << "Jane Bob" << 1031 << "";
    // LIKE wildcards in the input are escaped, so %, _ and a backslash match only themselves. For
    // example, Jane_O does not match Jane O'Brien through the underscore.
    QTest::newRow("a percent sign is no wildcard") << "" << "%" << 1031 << "";
    QTest::newRow("an underscore is no wildcard") << "" << "Jane_O" << 1031 << "";
    QTest::newRow("a backslash is plain text") << "" << "\\" << 1031 << "";
    // Whitespace in both fields counts as nothing given and focuses the user name.
    QTest::newRow("nothing given") << "  " << "  " << 1018 << "";
}

void tst_usersAccounts::findQuestion()
{
    QFETCH(QString, userName);
    QFETCH(QString, fullName);
    QFETCH(int, message);
    QFETCH(QString, foundName);

    // Uses the shared diary, since forgetPasswordPressed only reads and the rows can follow one
    // another.
    TestDiary *diary = &sharedDiary();
    UserAccounts accounts(diary->session);
    UserAccounts::Check check;
    const std::optional<UserAccounts::FoundUser> found = accounts.forgetPasswordPressed(userName, fullName, &check);

    QCOMPARE(diary->askedNumbers(), QList<int>{message});
    // A user is returned exactly when the row names one.
    QCOMPARE(found.has_value(), !foundName.isEmpty());
    const QString text = diary->asked.first().text;
    switch (message) {
    case 1030:
        QCOMPARE(found->userName, foundName);
        // Only Jane's hit has its question and message text checked. The text names her full name.
        if (foundName == kJane.userName) {
            QCOMPARE(found->fullName, kJane.fullName);
            QCOMPARE(found->question, kJane.question);
            QCOMPARE(text, QStringLiteral("Question is displayed!\nProvide the correct answer and then press \" "
                                          "Reset Password\" button to reset the password to \"ChronoLeaf\" \n"
                                          "Please note that we cannot show the old password. This will also help "
                                          "Jane O'Brien identify that the password has been reset"));
        }
        break;
    case 1029:
        QCOMPARE(text, QStringLiteral("2 Questions found!\nTry giving exact values in User Full Name or User "
                                      "Name feilds"));
        break;
    case 1031:
        QCOMPARE(text, QStringLiteral(" No Questions Found!\nIf you do not remember user name, leave it blank\n"
                                      "Try giving more possible words in User Full Name seperated by space or "
                                      "comma"));
        break;
    case 1018:
        QCOMPARE(text,
                 QStringLiteral("You need to enter the User Name or User Full Name to retreive the Question"));
        QCOMPARE(check.focus, Field::UserName);
        break;
    }
}

void tst_usersAccounts::resetByAnswer_data()
{
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("message");

    // Jane's answer is "Rex the dog".
    const QString name = kJane.fullName;
    const QString question = kJane.question;
    // Answers compare as sets of words. Order, case, blanks and commas are ignored, but every word
    // must be present and no word may be added.
    QTest::newRow("the words in another order and case") << name << question << "DOG, rex   The" << 1034;
    QTest::newRow("as stored") << name << question << "Rex the dog" << 1034;
    // Full name and question are matched ignoring case.
    QTest::newRow("question and full name in another case") << name.toUpper() << question.toLower() << "rex the dog"
                                                            << 1034;
    QTest::newRow("a wrong answer") << name << question << "Fido the cat" << 1036;
    QTest::newRow("a substring of the answer") << name << question << "Rex" << 1036;
    QTest::newRow("a part of a word") << name << question << "Re the dog" << 1036;
    QTest::newRow("one word more") << name << question << "Rex the big dog" << 1036;
    QTest::newRow("the answer as a wildcard") << name << question << "%" << 1036;
    // All three values must belong to one row, so Bob's full name with Jane's question and answer
    // fails.
    QTest::newRow("another user's full name") << kBob.fullName << question << "Rex the dog" << 1036;
    QTest::newRow("a wrong question") << name << "First cat's name?" << "Rex the dog" << 1036;
    // A blank question is caught before any matching and focuses the question field.
    QTest::newRow("no question") << name << "  " << "Rex the dog" << 1032;
    // A comma between blanks is not empty after trimming, so it reaches matching and fails as a
    // wrong answer. Only an all-blank answer gets the missing-answer message.
    QTest::newRow("no answer") << name << question << " , " << 1036;
    QTest::newRow("empty answer") << name << question << "  " << 1033;
}

void tst_usersAccounts::resetByAnswer()
{
    QFETCH(QString, fullName);
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(int, message);

    TestDiary diary;
    store(diary.db, kJane);
    store(diary.db, kBob);
    const QVariantList before = userRow(diary.db, kJane.key);

    UserAccounts accounts(diary.session);
    UserAccounts::Check check;
    const std::optional<UserAccounts::FoundUser> reset = accounts.ResetByAnswer(fullName, question, answer, &check);

    QCOMPARE(diary.askedNumbers(), QList<int>{message});
    const QString text = diary.asked.first().text;
    // The reset password is read from the diary's settings, not written here.
    const QString builtIn = diary.settings.builtInPassword();
    // Any failure must leave Jane's row unchanged and the reset password unusable for her.
    if (message != 1034) {
        QVERIFY(!reset.has_value());
        QVERIFY(!check.ok);
        QCOMPARE(userRow(diary.db, kJane.key), before);
        QVERIFY(!logsIn(diary, kJane.userName, builtIn, QStringLiteral("APP")));
        if (message == 1036)
            QCOMPARE(text, QStringLiteral("Answer, User Full Name or Question entered failed to match with the "
                                          "records!\nUse the button \"Remind\" to populate correct Full Name and "
                                          "Question and then try again with correct answer"));
        if (message == 1032) {
            QCOMPARE(check.focus, Field::Question);
            QCOMPARE(text,
                     QStringLiteral("Please enter the Question (Upper or lower case  / spaces do not matter)"));
        }
        if (message == 1033) {
            QCOMPARE(check.focus, Field::Answer);
            QCOMPARE(text, QStringLiteral(
                               "Please enter the Correct Answer (Upper or lower case  / spaces do not matter)"));
        }
        return;
    }

    QVERIFY(reset.has_value());
    QCOMPARE(reset->key, kJane.key);
    QCOMPARE(reset->userName, kJane.userName);
    QCOMPARE(reset->fullName, kJane.fullName);
    QCOMPARE(reset->question, kJane.question);
    QCOMPARE(text, QStringLiteral("Your login password is reset to \"ChronoLeaf\"\nWe reccomend you Login [User "
                                  "Name: Jane, Password: ChronoLeaf] and change your passwords immediately"));
    // The login password is the reset password now; the FMEO password and
    // everything else stay.
    QVERIFY(logsIn(diary, kJane.userName, builtIn, QStringLiteral("APP")));
    QVERIFY(!logsIn(diary, kJane.userName, kJane.password, QStringLiteral("APP")));
    QVERIFY(logsIn(diary, kJane.userName, kJane.fmeoPassword, QStringLiteral("FMEO")));
    const QVariantList after = userRow(diary.db, kJane.key);
    // Every column except UserPass, index 2, keeps its value.
    for (int column : {0, 1, 3, 4, 5, 6})
        QCOMPARE(after.at(column), before.at(column));
    // Bob keeps his password.
    QVERIFY(logsIn(diary, kBob.userName, kBob.password, QStringLiteral("APP")));
}

void tst_usersAccounts::resetWithChangedResetPassword()
{
    // The reset password is a setting, not a word in the program.
    TestDiary diary;
    store(diary.db, kJane);
    // Changing BuiltInPassword changes what ResetPassword writes.
    diary.settings.setValue(QStringLiteral("BuiltInPassword"), QStringLiteral("Another1"));
    UserAccounts accounts(diary.session);
    QVERIFY(accounts.ResetPassword(kJane.key));
    QVERIFY(logsIn(diary, kJane.userName, QStringLiteral("Another1"), QStringLiteral("APP")));
    QVERIFY(!logsIn(diary, kJane.userName, QStringLiteral("ChronoLeaf"), QStringLiteral("APP")));
    // Resetting by key raises no prompt; the messages come from ResetByAnswer.
    QVERIFY(diary.asked.isEmpty());
}

void tst_usersAccounts::likeConditionCarriesNoUserText()
{
    // Each word of the input becomes one LIKE clause on the named column, joined by AND. The word
    // is passed as a bound value wrapped in percent signs, so no typed text enters the SQL. For
    // example, "  O'Neil  100%,,a_b\c  " splits into O'Neil, 100% and a_b\c, giving three clauses.
    const UserAccounts::LikeCondition like =
        UserAccounts::BuildLikeAll(QStringLiteral("  O'Neil  100%,,a_b\\c  "), QStringLiteral("UserFullName"));
    QCOMPARE(like.sql, QStringLiteral("UCASE(UserFullName) LIKE UCASE(?) ESCAPE '\\' AND "
                                      "UCASE(UserFullName) LIKE UCASE(?) ESCAPE '\\' AND "
                                      "UCASE(UserFullName) LIKE UCASE(?) ESCAPE '\\'"));
    // Inside each value, %, _ and backslash get a backslash in front to match ESCAPE '\', and the
    // apostrophe is replaced by the marker shown.
    QCOMPARE(like.values, (QVariantList{QStringLiteral("%O{aPoSTrAPHY}Neil%"), QStringLiteral("%100\\%%"),
                                        QStringLiteral("%a\\_b\\\\c%")}));
    // Input with no words still yields one value, %%, which matches any name.
    const UserAccounts::LikeCondition none = UserAccounts::BuildLikeAll(QStringLiteral(" , "), QStringLiteral("X"));
    QCOMPARE(none.values, QVariantList{QStringLiteral("%%")});
}

void tst_usersAccounts::normaliseAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("normalised");
    // Words are split on blanks and commas, upper-cased, kept once each, sorted and joined by
    // single spaces. For example, " dog,, Rex  the " becomes DOG REX THE.
    QTest::newRow("order, case, blanks and commas") << " dog,, Rex  the " << "DOG REX THE";
    QTest::newRow("each word once") << "blue Blue sky" << "BLUE SKY";
    // Upper-casing turns ß into SS, and Latin letters sort before Cyrillic ones, giving STRASSE
    // ЁЛКА.
    QTest::newRow("non-Latin letters") << "ёлка Straße" << "STRASSE ЁЛКА";
    // Punctuation inside words is kept, and 100% sorts before IT'S because digits come before
    // letters.
    QTest::newRow("apostrophes and percent signs stay") << "it's 100%" << "100% IT'S";
    QTest::newRow("no words") << " ,, " << "";
}

void tst_usersAccounts::normaliseAnswer()
{
    QFETCH(QString, answer);
    QFETCH(QString, normalised);
    QCOMPARE(UserAccounts::NormaliseAnswer(answer), normalised);
}

void tst_usersAccounts::fieldHelp()
{
    TestDiary diary;
    UserAccounts accounts(diary.session);
    // Index 0 shows no help, while 41 shows the help that starts with the question example.
    accounts.ShowFieldHelp(0);
    accounts.ShowFieldHelp(41);
    QCOMPARE(diary.askedNumbers(), QList<int>{41});
    const PromptRequest &request = diary.asked.first();
    QCOMPARE(request.buttons, QStringLiteral("OK"));
    // Help offers only an OK button and has no default answer.
    QVERIFY(request.defaultAnswer.isEmpty());
    // Each help text can be stopped.
    QVERIFY(!request.hideStopBox);
    QVERIFY(request.text.startsWith(QStringLiteral("Enter a question such as")));

    // Once stopped, it is not shown again for this user.
    diary.prompts.setResponder([&diary](const PromptRequest &r) {
        diary.asked.append(r);
        return PromptReply{QStringLiteral("OK"), StopBoxChange::Save};
    });
    accounts.ShowFieldHelp(42);
    // The second call for 42 is suppressed, so only one message follows 41.
    accounts.ShowFieldHelp(42);
    QCOMPARE(diary.askedNumbers(), (QList<int>{41, 42}));
}

void tst_usersAccounts::helpPlace_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QString>("side"); // where the help lands

    // Every case places a 460 by 230 help box and requires it to be on the screen and off the
    // window.
    const QRect screen(0, 0, 1920, 1080);
    // The window spans x 100 to 699, leaving 1220 pixels on its right for the 460-wide box.
    QTest::newRow("room on the right") << QRect(100, 200, 600, 450) << screen << "right";
    // The window ends at x 1899, leaving 20 pixels on the right, so the box goes left, where 1300
    // pixels are free.
    QTest::newRow("right edge of the screen") << QRect(1300, 200, 600, 450) << screen << "left";
    // The window reaches y 1069, so a box beside it must still fit within the screen's 1080 rows.
    QTest::newRow("window low on the screen") << QRect(100, 900, 600, 170) << screen << "right";
    // Only 70 pixels remain to the right of this window and 50 to its left, so neither side fits.
    // The 500 rows above fit the box, and the 180 rows below do not.
    QTest::newRow("wide window, room above") << QRect(50, 500, 1800, 400) << screen << "above";
    // Here only 20 rows lie above the window and 660 lie below.
    QTest::newRow("wide window, room below") << QRect(50, 20, 1800, 400) << screen << "below";
    // Coordinates are global, so a screen that starts at x 1920 must be respected.
    QTest::newRow("second screen") << QRect(2000, 100, 600, 450) << QRect(1920, 0, 1280, 1024) << "right";
}

void tst_usersAccounts::helpPlace()
{
    QFETCH(QRect, window);
    QFETCH(QRect, screen);
    QFETCH(QString, side);

    const QSize alert(460, 230);
    // The window, the box size and the screen rectangle are all passed in global coordinates.
    const QPoint place = UserAccounts::helpPlace(window, alert, screen);
    // The prompt service takes the left edge and the lower edge.
    const QRect help(QPoint(place.x(), place.y() - alert.height()), alert);
    // The side name is printed if the box overlaps the window.
    QVERIFY2(!help.intersects(window), qPrintable(side));
    QVERIFY(screen.contains(help));
    // QRect's right() and bottom() are the last pixel inside, so these strict comparisons still
    // allow the box to sit directly next to the window.
    if (side == QLatin1String("right"))
        QVERIFY(help.left() > window.right());
    else if (side == QLatin1String("left"))
        QVERIFY(help.right() < window.left());
    else if (side == QLatin1String("above"))
        QVERIFY(help.bottom() < window.top());
    else
        QVERIFY(help.top() > window.bottom());
}

// Creates the application object that QTest needs and runs every private test slot, feeding each
// from its data slot.
QTEST_MAIN(tst_usersAccounts)
#include "tst_usersAccounts.moc"
