#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

// Database failures: the failing statement's first words and the engine's
// message, never bound values, user text or keys.
Q_DECLARE_LOGGING_CATEGORY(lcDb)

// The first words of a statement, enough to tell which one failed without
// quoting anything it carries.
QString SqlHead(const QString &sql);

class Database;

// One prepared statement. Values are always bound, never spliced into the
// SQL text, so user text can hold any character.
class Statement
{
public:
    Statement(Database &db, const QString &sql);
    Statement(Database &db, const QString &sql, const QVariantList &params);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return m_stmt != nullptr && m_error.isEmpty(); }
    // True once preparing, binding or stepping failed. After next() gave
    // false this tells a read error from the plain end of the rows.
    bool failed() const { return !isValid(); }
    QString error() const { return m_error; }

    // 1-based, as SQLite numbers its parameters.
    Statement &bind(int index, const QVariant &value);
    Statement &bindAll(const QVariantList &values);

    // Steps to the next row; false at the end and on an error alike, so a
    // reader checks failed() once the loop is over.
    bool next();
    // Runs a statement that returns no rows.
    bool exec();
    void reset();

    bool isNull(int column) const;
    qint64 int64(int column) const;
    int integer(int column) const { return int(int64(column)); }
    QString text(int column) const;
    QVariant value(int column) const;
    int columnCount() const;

private:
    Database &m_db;
    QString m_head; // first words, for the log
    sqlite3_stmt *m_stmt = nullptr;
    QString m_error;
};

// The diary database: one encrypted SQLCipher file, opened once per run and
// held with an exclusive lock so that a second copy of the program cannot
// open it.
class Database
{
public:
    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    enum class Mode { OpenExisting, CreateNew };

    // Why an open failed, as far as the engine can tell.
    enum class OpenFailure { None, Missing, NotAFile, Empty, Locked, NotWritable, NotADatabase, Corrupt, Other };

    // Opens (or creates) the file with the key and takes the exclusive lock.
    // A wrong key, a damaged file or a file locked by another process gives
    // false and leaves the file untouched.
    bool open(const QString &path, const QByteArray &key, Mode mode = Mode::OpenExisting);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    QString lastError() const { return m_lastError; }
    OpenFailure openFailure() const { return m_openFailure; }

    // PRAGMA quick_check: true when the file is sound; otherwise `problem`
    // holds the engine's first complaint.
    bool quickCheck(QString *problem = nullptr);

    // Writes a consistent encrypted copy of the whole diary (schema, rows and
    // user_version) into a new file with the given key. Not inside a
    // transaction. The key is bound, never part of the SQL text.
    bool exportTo(const QString &path, const QByteArray &key);

    // Re-encrypts the open file with a new key in one transaction.
    bool rekey(const QByteArray &newKey);

    // One statement inside its own transaction; a failure rolls back.
    bool execute(const QString &sql, const QVariantList &params = {});
    // Runs a script of statements without parameters (schema set-up).
    bool executeScript(const QString &sql);
    // First column of the first row, or an invalid QVariant when there is
    // none. `ok` (when given) is false after a read error, true otherwise.
    QVariant selectValue(const QString &sql, const QVariantList &params = {}, bool *ok = nullptr);
    QList<QVariantList> selectRows(const QString &sql, const QVariantList &params = {}, bool *ok = nullptr);

    // The largest key of the table plus one; 1 for an empty table; 0 when
    // the table could not be read. Column and table are fixed identifiers
    // from the program, never user text.
    qint64 NewKey(const QString &keyColumn, const QString &table);

    // -1 when it could not be read.
    int userVersion();

    sqlite3 *handle() const { return m_db; }

    // Used by Statement and Transaction.
    void setLastError(const QString &error) { m_lastError = error; }
    bool inTransaction() const { return m_transactionDepth > 0; }

private:
    friend class Transaction;
    bool rawExec(const char *sql);
    bool registerFunctions();
    void classifyOpenFailure(int code);

    sqlite3 *m_db = nullptr;
    QString m_path;
    QString m_lastError;
    OpenFailure m_openFailure = OpenFailure::None;
    int m_transactionDepth = 0;
};

// A transaction spanning several statements. Rolls back unless committed.
// Inside it, Database::execute does not open transactions of its own.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit();
    void rollback();

private:
    Database &m_db;
    bool m_active = false;
};
