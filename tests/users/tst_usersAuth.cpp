/*
 * Checks the users table's password checks: Authenticate in the APP and FMEO contexts,
 * NoRealUsers, how an unreadable UserData table is reported, and that LoginLogic's FMEO check uses
 * the logged-in user. Four hashed users with mixed case, Cyrillic, quotes, percent signs and very
 * long values are stored once in a shared TestDiary. Before every row, init puts a sentinel user
 * in place, so each row can tell whether authentication changed the current user. Tests that
 * delete rows or damage the table build their own TestDiary, which keeps the shared one intact.
 */
#include "Authenticator.h"
#include "LoginLogic.h"
#include "PasswordHash.h"
#include "TestDiary.h"
#include "TextHelpers.h"

#include <memory>

namespace {

// One stored login: primary key, full name, login name and the two plain-text passwords that
// addUser hashes before storing them.
struct UserRow
{
    qint64 key;
    QString fullName;
    QString userName;
    QString password;
    QString fmeoPassword;
};

// Six prefix characters plus 250 letters make a 256-character name, and the very long row
// upper-cases it, non-ASCII first letter included.
const QString kLongName = QStringLiteral("Ωmega-") + QString(250, QLatin1Char('n'));
// 1003 characters (500 p, then the three characters ' % ", then 500 q), so length and quoting are
// tested together.
const QString kLongPassword = QString(500, QLatin1Char('p')) + QStringLiteral("'%\"") + QString(500, QLatin1Char('q'));

// Keys start at 2 and run one by one in this order, because authenticate finds a key's row at
// index key minus 2; adding or reordering rows must keep that.
QList<UserRow> users()
{
    return {
        {2, QStringLiteral("Jane O'Brien"), QStringLiteral("Jane"), QStringLiteral("Secret1"),
         QStringLiteral("Private1")},
        {3, QStringLiteral("Мария Ørsted"), QStringLiteral("мария"), QStringLiteral("Пароль"),
         QStringLiteral("тайна")},
        {4, QStringLiteral("Pat O'Neil"), QStringLiteral("o'neil 100%"), QStringLiteral("it's \"50%\""),
         QStringLiteral("%")},
        {5, QStringLiteral("Long"), kLongName, kLongPassword, kLongPassword},
    };
}

// Only the full name is escaped; the login name is stored as typed and both passwords as hashes,
// all passed through placeholders, so quotes and percent signs are stored as given.
void addUser(Database &db, const UserRow &row)
{
    QVERIFY(db.execute(QStringLiteral("INSERT INTO UserData (UserPK,UserFullName,UserName,UserPass,FMEOPass,"
                                      "CreateDate,UQuestion,UAnswer) VALUES (?,?,?,?,?,20240101,'','')"),
                       {row.key, EscapeText(row.fullName), row.userName, HashPassword(row.password),
                        HashPassword(row.fmeoPassword)}));
}

} // namespace

class tst_usersAuth : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void authenticate_data();
    void authenticate();
    void blankAttempt_data();
    void blankAttempt();
    void noRealUsers_data();
    void noRealUsers();
    void readErrors_data();
    void readErrors();
    void fmeoCheckIsTheLoggedInUsers_data();
    void fmeoCheckIsTheLoggedInUsers();

private:
    void setSentinelUser();
    std::unique_ptr<TestDiary> m_diary;
};

void tst_usersAuth::initTestCase()
{
    // Hashing is slow on purpose, so the users are made once for the table.
    m_diary = std::make_unique<TestDiary>();
    // The rows go into the shared diary, so every test function that uses m_diary sees these four
    // users beside the built-in one.
    for (const UserRow &row : users())
        addUser(m_diary->db, row);
}

void tst_usersAuth::init()
{
    // Runs before every data row, so a successful APP login in one row cannot leave its user
    // current for the next row's unchanged-user check.
    setSentinelUser();
}

void tst_usersAuth::setSentinelUser()
{
    m_diary->user.key = 99;
    m_diary->user.fullName = QStringLiteral("Sentinel");
    m_diary->user.userName = QStringLiteral("sentinel");
}

void tst_usersAuth::authenticate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("expected");
    // The user that an "APP" success makes current (0: the user stays).
    QTest::addColumn<qint64>("userKey");

    const QString app = QStringLiteral("APP");
    const QString fmeo = QStringLiteral("FMEO");
    const QString ok = QStringLiteral("AUTHENTICATED");
    const QString invalid = QStringLiteral("INVALID");

    // Key 1, with name Default User and password ChronoLeaf, is the built-in row that a fresh
    // TestDiary is expected to hold; users() does not add it.
    QTest::newRow("built-in user") << "Default User" << "ChronoLeaf" << app << ok << qint64(1);
    QTest::newRow("exact") << "Jane" << "Secret1" << app << ok << qint64(2);
    QTest::newRow("name upper case") << "JANE" << "Secret1" << app << ok << qint64(2);
    QTest::newRow("name lower case") << "jane" << "Secret1" << app << ok << qint64(2);
    // The rows expect names to match in any case but passwords only exactly: each pairs a right
    // name with a case-changed, padded or wrong password.
    QTest::newRow("password case differs") << "Jane" << "secret1" << app << invalid << qint64(0);
    QTest::newRow("password upper case") << "Jane" << "SECRET1" << app << invalid << qint64(0);
    QTest::newRow("password with trailing blank") << "Jane" << "Secret1 " << app << invalid << qint64(0);
    QTest::newRow("FMEO password at login") << "Jane" << "Private1" << app << invalid << qint64(0);
    QTest::newRow("unknown user") << "Nobody" << "Secret1" << app << invalid << qint64(0);
    QTest::newRow("another user's password") << "Jane" << "Пароль" << app << invalid << qint64(0);

    QTest::newRow("FMEO right") << "Jane" << "Private1" << fmeo << ok << qint64(0);
    QTest::newRow("FMEO name other case") << "jAnE" << "Private1" << fmeo << ok << qint64(0);
    QTest::newRow("FMEO with login password") << "Jane" << "Secret1" << fmeo << invalid << qint64(0);
    QTest::newRow("FMEO case differs") << "Jane" << "PRIVATE1" << fmeo << invalid << qint64(0);
    // The context must match exactly, so lower-case app is rejected even with a right name and
    // password.
    QTest::newRow("unknown context") << "Jane" << "Secret1" << "app" << invalid << qint64(0);

    QTest::newRow("Cyrillic name other case") << "МАРИЯ" << "Пароль" << app << ok << qint64(3);
    QTest::newRow("Cyrillic password case") << "мария" << "пароль" << app << invalid << qint64(0);
    QTest::newRow("Cyrillic FMEO") << "Мария" << "тайна" << fmeo << ok << qint64(0);

    // Names and passwords are compared as whole strings: a percent sign is no wildcard, quotes are
    // not stripped, and quote-injection text simply fails.
    QTest::newRow("apostrophe, percent, quotes") << "O'NEIL 100%" << "it's \"50%\"" << app << ok << qint64(4);
    QTest::newRow("characters not removed") << "o'neil 100%" << "its 50" << app << invalid << qint64(0);
    QTest::newRow("name without its marks") << "oneil 100" << "it's \"50%\"" << app << invalid << qint64(0);
    QTest::newRow("percent is no wildcard in name") << "o'neil%" << "it's \"50%\"" << app << invalid << qint64(0);
    QTest::newRow("percent is no wildcard in password") << "o'neil 100%" << "%" << app << invalid << qint64(0);
    // Key 4's FMEO password is a lone percent sign, so here it succeeds, while the same text fails
    // as a login password.
    QTest::newRow("FMEO password of one percent") << "o'neil 100%" << "%" << fmeo << ok << qint64(0);
    QTest::newRow("quote trick in name") << "x' OR '1'='1" << "x' OR '1'='1" << app << invalid << qint64(0);
    QTest::newRow("quote trick in password") << "Jane" << "' OR '1'='1" << app << invalid << qint64(0);

    QTest::newRow("very long") << kLongName.toUpper() << kLongPassword << app << ok << qint64(5);
    // Replaces index 1002, the final q, with x, giving 1003 characters that differ only in the
    // last one; the name keeps its stored case, so only the password is wrong.
    QTest::newRow("very long, last letter differs")
        << kLongName << QString(kLongPassword).replace(kLongPassword.size() - 1, 1, QLatin1Char('x')) << app
        << invalid << qint64(0);
}

void tst_usersAuth::authenticate()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, context);
    QFETCH(QString, expected);
    QFETCH(qint64, userKey);

    Session &session = m_diary->session;
    QCOMPARE(AuthResultText(Authenticate(session, name, password, context)), expected);

    // Zero means no user change is expected, so the sentinel from init must be untouched after any
    // failed or FMEO check.
    if (userKey == 0) {
        QCOMPARE(session.user.key, qint64(99));
        QCOMPARE(session.user.fullName, QStringLiteral("Sentinel"));
        QCOMPARE(session.user.userName, QStringLiteral("sentinel"));
        return;
    }
    QCOMPARE(session.user.key, userKey);
    // The built-in user has no entry in users(), so only its key and login name are checked.
    if (userKey == 1) {
        QCOMPARE(session.user.userName, QStringLiteral("Default User"));
        return;
    }
    // The row's values, not what was typed: the name as stored and the full
    // name unescaped.
    const UserRow row = users().at(int(userKey) - 2);
    QCOMPARE(session.user.userName, row.userName);
    QCOMPARE(session.user.fullName, row.fullName);
}

void tst_usersAuth::blankAttempt_data()
{
    QTest::addColumn<bool>("withUsers");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("expected");

    QTest::newRow("users, empty") << true << "" << "" << "APP" << "INVALID";
    QTest::newRow("users, blanks") << true << "  " << " " << "APP" << "INVALID";
    QTest::newRow("users, FMEO") << true << "" << "" << "FMEO" << "INVALID";
    // With no rows, a blank attempt reports NONEPRESENT, but any typed name, even the built-in
    // one, is INVALID.
    QTest::newRow("no rows, empty") << false << "" << "" << "APP" << "NONEPRESENT";
    QTest::newRow("no rows, blanks") << false << " " << "\t" << "APP" << "NONEPRESENT";
    QTest::newRow("no rows, FMEO") << false << "" << "" << "FMEO" << "NONEPRESENT";
    QTest::newRow("no rows, a name") << false << "Default User" << "ChronoLeaf" << "APP" << "INVALID";
}

void tst_usersAuth::blankAttempt()
{
    QFETCH(bool, withUsers);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, context);
    QFETCH(QString, expected);

    // A private diary, because some rows delete every user.
    TestDiary diary;
    if (!withUsers)
        QVERIFY(diary.db.execute(QStringLiteral("DELETE FROM UserData")));
    diary.user.key = 7;
    diary.user.fullName = QStringLiteral("Someone");
    diary.user.userName = QStringLiteral("someone");

    QCOMPARE(AuthResultText(Authenticate(diary.session, name, password, context)), expected);

    // A blank login attempt forgets the names but keeps the key; a blank
    // FMEO check leaves the user alone.
    QCOMPARE(diary.user.key, qint64(7));
    // Blank means name and password together trim to nothing; for example, two spaces plus one
    // space trims to an empty string. Only then, and only in APP, are the names expected to be
    // cleared.
    const bool blankLogin = context == QLatin1String("APP") && (name + password).trimmed().isEmpty();
    QCOMPARE(diary.user.fullName, blankLogin ? QString() : QStringLiteral("Someone"));
    QCOMPARE(diary.user.userName, blankLogin ? QString() : QStringLiteral("someone"));
}

void tst_usersAuth::noRealUsers_data()
{
    QTest::addColumn<bool>("keepBuiltIn");
    // Extra rows as key and login name; no hashing needed for this check.
    QTest::addColumn<QList<qint64>>("keys");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("expected");

    // keepBuiltIn false deletes every row, the built-in one included, before the extra rows go in.
    QTest::newRow("only the built-in user") << true << QList<qint64>{} << QStringList{} << true;
    QTest::newRow("no rows at all") << false << QList<qint64>{} << QStringList{} << true;
    // Rows named Default User in any case, or with key 0, still count as no real user; any other
    // name under a normal key does.
    QTest::newRow("built-in name in another case") << false << QList<qint64>{4} << QStringList{"default user"}
                                                   << true;
    QTest::newRow("a second built-in row") << true << QList<qint64>{9} << QStringList{"Default User"} << true;
    QTest::newRow("a row outside the user keys") << true << QList<qint64>{0} << QStringList{"Jane"} << true;
    QTest::newRow("a real user") << true << QList<qint64>{2} << QStringList{"Jane"} << false;
    QTest::newRow("a real user alone") << false << QList<qint64>{2} << QStringList{"Jane"} << false;
    QTest::newRow("a name with an apostrophe") << true << QList<qint64>{3} << QStringList{"o'neil"} << false;
}

void tst_usersAuth::noRealUsers()
{
    QFETCH(bool, keepBuiltIn);
    QFETCH(QList<qint64>, keys);
    QFETCH(QStringList, names);
    QFETCH(bool, expected);

    TestDiary diary;
    if (!keepBuiltIn)
        QVERIFY(diary.db.execute(QStringLiteral("DELETE FROM UserData")));
    // keys and names are parallel lists of equal length. Each name fills both the full-name and
    // login columns, and the passwords are placeholders because no login is attempted.
    for (int i = 0; i < keys.size(); ++i)
        QVERIFY(diary.db.execute(QStringLiteral("INSERT INTO UserData (UserPK,UserFullName,UserName,UserPass,"
                                                "FMEOPass) VALUES (?,?,?,'x','x')"),
                                 {keys.at(i), names.at(i), names.at(i)}));
    QCOMPARE(NoRealUsers(diary.db), expected);
}

void tst_usersAuth::readErrors_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected");
    // The prompt numbers the user must be shown, in order; a blank login reports the error without
    // any prompt.
    QTest::addColumn<QList<int>>("messages");

    // A damaged users page is neither "no users" nor a wrong password.
    QTest::newRow("login") << "APP" << "Default User" << "ChronoLeaf" << "READERROR" << QList<int>{1090};
    QTest::newRow("blank login") << "APP" << "" << "" << "READERROR" << QList<int>{};
    QTest::newRow("FMEO") << "FMEO" << "Default User" << "ChronoLeaf" << "READERROR" << QList<int>{1090};
    // The expected column is unused here; this row runs only the first-run checks.
    QTest::newRow("first-run question") << "first run" << "" << "" << "" << QList<int>{1091};
}

void tst_usersAuth::readErrors()
{
    QFETCH(QString, check);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, expected);
    QFETCH(QList<int>, messages);

    TestDiary diary;
    // Logs in first so a user is current, then damages the table so every later read of it fails.
    diary.loginDefaultUser();
    diary.damageTable(QStringLiteral("UserData"));

    if (check == QLatin1String("first run")) {
        QString reason;
        // A failed read must return false with a reason, so an unreadable table never leads to the
        // first-user question.
        QVERIFY(!NoRealUsers(diary.db, &reason));
        QVERIFY(!reason.isEmpty());
        QVERIFY(!LoginLogic::askToCreateFirstUser(diary.session));
    } else {
        // FMEO rows go through CheckFmeoPassword, which takes no name; the others go through
        // Authenticate with the check text as context.
        const AuthResult result = check == QLatin1String("FMEO") ? CheckFmeoPassword(diary.session, password)
                                                                 : Authenticate(diary.session, name, password, check);
        QCOMPARE(AuthResultText(result), expected);
        // Blank rows skip LoginLogic, which matches their empty message list; for the others,
        // report must raise the single expected prompt.
        if (!name.isEmpty()) {
            const LoginLogic::Outcome outcome = LoginLogic::check(diary.session, check, name, password);
            QCOMPARE(outcome, LoginLogic::Outcome::ReadFailed);
            LoginLogic::report(diary.session, outcome);
        }
    }
    QCOMPARE(diary.askedNumbers(), messages);
    // Every prompt must start with the 30-character heading (the sentence plus two newlines), and
    // more than 31 characters means at least two characters of detail follow it.
    for (const PromptRequest &request : std::as_const(diary.asked))
        QVERIFY2(request.text.startsWith(QStringLiteral("The diary could not be read.\n\n"))
                     && request.text.size() > 31,
                 qPrintable(request.text));
    // A read failure must never leave the private FMEO entries shown.
    QVERIFY(!diary.session.fmeoShown);
}

void tst_usersAuth::fmeoCheckIsTheLoggedInUsers_data()
{
    QTest::addColumn<qint64>("userKey");
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("shown");

    // Whatever name the form holds, only the logged-in user's own FMEO
    // password opens that user's private entries.
    QTest::newRow("own password") << qint64(2) << "Jane" << "Private1" << true;
    QTest::newRow("own password, other name typed") << qint64(2) << "Default User" << "Private1" << true;
    QTest::newRow("built-in user's password") << qint64(2) << "Default User" << "ChronoLeaf" << false;
    QTest::newRow("another user's FMEO password") << qint64(2) << "мария" << "тайна" << false;
    QTest::newRow("own login password") << qint64(2) << "Jane" << "Secret1" << false;
    QTest::newRow("built-in user, own") << qint64(1) << "Default User" << "ChronoLeaf" << true;
    QTest::newRow("built-in user, Jane's") << qint64(1) << "Jane" << "Private1" << false;
    // Key 0 means nobody is logged in, so even Jane's own FMEO password opens nothing.
    QTest::newRow("nobody logged in") << qint64(0) << "Jane" << "Private1" << false;
}

void tst_usersAuth::fmeoCheckIsTheLoggedInUsers()
{
    QFETCH(qint64, userKey);
    QFETCH(QString, typedName);
    QFETCH(QString, password);
    QFETCH(bool, shown);

    // Uses the shared diary's hashed users; the key is set directly instead of logging in.
    Session &session = m_diary->session;
    session.user.key = userKey;
    // fmeoShown is cleared before and after, because this session is shared with later rows and
    // other test functions.
    session.fmeoShown = false;
    const LoginLogic::Outcome outcome = LoginLogic::check(session, LoginLogic::fmeoContext(), typedName, password);
    QCOMPARE(outcome, shown ? LoginLogic::Outcome::Verified : LoginLogic::Outcome::VerifyFailed);
    QCOMPARE(session.fmeoShown, shown);
    // The check must not switch the current user to the typed name.
    QCOMPARE(session.user.key, userKey);
    session.fmeoShown = false;
}

QTEST_GUILESS_MAIN(tst_usersAuth)
#include "tst_usersAuth.moc"
