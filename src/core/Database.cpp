/*
 * Wraps one SQLCipher connection. Database opens the encrypted file, proves the key and holds an
 * exclusive lock. Statement prepares, binds and steps single statements on it, and Transaction
 * groups statements using a depth counter kept in the Database, so inner transactions join the
 * outer one. Failures are stored as the Database's last error and logged by the statement's first
 * words only. When no connection is open, Statement and Transaction record "database not open" and
 * do nothing.
 */
#include "Database.h"

#include <sqlcipher/sqlite3.h>

#include <QFileInfo>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcDb, "chronoleaf.db")

QString SqlHead(const QString &sql)
{
    // simplified() collapses runs of whitespace first: "SELECT a,\n  b FROM t WHERE x = 'y'"
    // splits into nine words and gives "SELECT a, b ...".
    const QStringList words = sql.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int shown = 3;
    QStringList head = words.mid(0, shown);
    // A word that carries a quoted literal is not shown.
    for (QString &word : head) {
        if (word.contains(QLatin1Char('\'')) || word.contains(QLatin1Char('"')))
            word = QStringLiteral("...");
    }
    return head.join(QLatin1Char(' ')) + (words.size() > shown ? QStringLiteral(" ...") : QString());
}

namespace {

QString sqliteError(sqlite3 *db)
{
    // A null handle means no connection exists, so there is no engine message to read.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("database not open");
}

// UCASE(text): Unicode upper case, so that comparisons without regard to
// letter case also work for non-Latin letters.
void ucaseFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    // NULL in gives NULL out, not an empty string.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    // The size is taken after sqlite3_value_text so that it counts the bytes of the UTF-8 form
    // just produced.
    const int size = sqlite3_value_bytes(argv[0]);
    const QByteArray upper = QString::fromUtf8(bytes, size).toUpper().toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since `upper` is destroyed when the function
    // returns.
    sqlite3_result_text(context, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

} // namespace

// ---------------------------------------------------------------- Statement

Statement::Statement(Database &db, const QString &sql)
    : m_db(db)
    , m_head(SqlHead(sql))
{
    // Without a handle the statement stays unprepared with an error set, so each later bind is
    // skipped and next and exec return false.
    if (!db.handle()) {
        m_error = QStringLiteral("database not open");
        return;
    }
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db.handle(), utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK) {
        m_error = sqliteError(db.handle());
        // Finalizing a null pointer does nothing, so this covers a failed prepare whether or not
        // it left a statement behind.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        db.setLastError(m_error);
        qCWarning(lcDb).noquote() << "prepare failed:" << m_head << "-" << m_error;
    }
}

Statement::Statement(Database &db, const QString &sql, const QVariantList &params)
    : Statement(db, sql)
{
    // Parameters bind in list order to ?1, ?2 and so on; after a failed prepare each bind is
    // skipped.
    bindAll(params);
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement &Statement::bind(int index, const QVariant &value)
{
    if (!m_stmt)
        return *this;
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        // Integer-like types bind as 64-bit integers, with bool stored as 1 or 0.
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        // SQLITE_TRANSIENT copies the blob, because `bytes` is destroyed at the end of this case.
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        // Any other type, dates included, binds as the UTF-8 text of its toString() form.
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    // Only the first error is kept, so a later failure cannot hide the cause. Once an error is
    // set, isValid() is false and next() no longer steps.
    if (rc != SQLITE_OK && m_error.isEmpty()) {
        m_error = sqliteError(m_db.handle());
        m_db.setLastError(m_error);
        qCWarning(lcDb).noquote() << "bind failed:" << m_head << "-" << m_error;
    }
    return *this;
}

Statement &Statement::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
    return *this;
}

bool Statement::next()
{
    if (!isValid())
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // SQLITE_DONE is the normal end of rows and records nothing. Any other code records an error,
    // which the caller sees through failed() after its loop.
    if (rc != SQLITE_DONE) {
        m_error = sqliteError(m_db.handle());
        m_db.setLastError(m_error);
        qCWarning(lcDb).noquote() << "statement failed:" << m_head << "-" << m_error;
    }
    return false;
}

bool Statement::exec()
{
    // Any rows are stepped over and dropped; the result is false only if preparing, binding or a
    // step failed.
    while (next()) {
    }
    return isValid();
}

void Statement::reset()
{
    if (m_stmt) {
        // Rewinds the statement for another run; clear_bindings sets every parameter back to NULL,
        // so a reuse must bind again.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}

bool Statement::isNull(int column) const
{
    // The column readers count from 0, unlike bind, and are meaningful only while next() has just
    // returned true.
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 Statement::int64(int column) const
{
    // Text columns holding numbers ("0" & value in the stored form) convert
    // the same way: empty and Null read as 0.
    return sqlite3_column_int64(m_stmt, column);
}

QString Statement::text(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    if (!bytes)
        return QString();
    // A NULL column has no text pointer and reads as a null QString.
    return QString::fromUtf8(bytes, sqlite3_column_bytes(m_stmt, column));
}

QVariant Statement::value(int column) const
{
    // The type follows the value stored in this row, so one column can give different variant
    // types in different rows.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, column)),
                                   sqlite3_column_bytes(m_stmt, column)));
    case SQLITE_NULL:
        return QVariant();
    // SQLITE_TEXT lands here and is read as UTF-8 through text().
    default:
        return QVariant(text(column));
    }
}

int Statement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

// ----------------------------------------------------------------- Database

Database::~Database()
{
    close();
}

bool Database::open(const QString &path, const QByteArray &key, Mode mode)
{
    // Any earlier connection is closed and the error state reset, so lastError() and openFailure()
    // describe this attempt only.
    close();
    m_lastError.clear();
    m_openFailure = OpenFailure::None;
    const QFileInfo info(path);
    // fail records the reason and logs only the fixed message passed in, never the path or key.
    const auto fail = [this](OpenFailure failure, const QString &error) {
        m_openFailure = failure;
        m_lastError = error;
        qCWarning(lcDb).noquote() << "open failed:" << error;
        return false;
    };
    // These checks give a precise reason before SQLite is involved, where the engine would only
    // report that it cannot open the file.
    if (mode == Mode::OpenExisting && info.isDir())
        return fail(OpenFailure::NotAFile, QStringLiteral("database path is a folder"));
    if (mode == Mode::OpenExisting && !info.isFile())
        return fail(OpenFailure::Missing, QStringLiteral("database file missing"));
    // SQLite would take an empty file for a new database and write to it.
    if (mode == Mode::OpenExisting && info.size() == 0)
        return fail(OpenFailure::Empty, QStringLiteral("database file is empty"));
    // CreateNew never overwrites an existing file; this is reported as Other.
    if (mode == Mode::CreateNew && QFileInfo::exists(path))
        return fail(OpenFailure::Other, QStringLiteral("database file already exists"));
    // NOMUTEX leaves the connection without its own mutex, so it must be used from one thread at a
    // time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == Mode::CreateNew)
        flags |= SQLITE_OPEN_CREATE;
    const QByteArray nativePath = info.absoluteFilePath().toUtf8();
    if (sqlite3_open_v2(nativePath.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        const QString error = sqliteError(m_db);
        // sqlite3_open_v2 can leave a handle even on failure, so its code is read before closing.
        // With no handle at all the code is CANTOPEN, which becomes NotWritable.
        const int code = m_db ? sqlite3_errcode(m_db) : SQLITE_CANTOPEN;
        sqlite3_close(m_db);
        m_db = nullptr;
        m_lastError = error;
        classifyOpenFailure(code);
        qCWarning(lcDb).noquote() << "open failed:" << error;
        return false;
    }
    // The path is recorded now; close() clears it again if the key or lock steps fail.
    m_path = path;

    // The key goes through the C API, never through SQL text.
    bool ok = sqlite3_key(m_db, key.constData(), int(key.size())) == SQLITE_OK
        && sqlite3_busy_timeout(m_db, 0) == SQLITE_OK
        && rawExec("PRAGMA locking_mode = EXCLUSIVE")
        // The first read proves the key (a wrong key or a damaged file
        // fails here); the empty exclusive transaction then takes the
        // write lock, which exclusive locking mode keeps until close.
        && rawExec("SELECT count(*) FROM sqlite_master");
    // This check runs after the key is proven, so a wrong key is reported by the read step rather
    // than as read-only.
    if (ok && sqlite3_db_readonly(m_db, "main") == 1) {
        // SQLite quietly falls back to reading a write-protected file.
        m_lastError = QStringLiteral("database file is read-only");
        m_openFailure = OpenFailure::NotWritable;
        ok = false;
    }
    // UCASE is registered only once the lock is held; from then on every statement on this
    // connection can call it.
    if (ok)
        ok = rawExec("BEGIN EXCLUSIVE") && rawExec("COMMIT") && registerFunctions();
    if (!ok) {
        // A reason already set, such as read-only, is kept. Otherwise the engine's code decides:
        // SQLITE_NOTADB from a wrong key becomes NotADatabase.
        if (m_openFailure == OpenFailure::None)
            classifyOpenFailure(sqlite3_errcode(m_db));
        // The error and reason are carried across close() so the caller can still read them after
        // the handle is gone.
        const QString error = m_lastError;
        const OpenFailure failure = m_openFailure;
        close();
        m_lastError = error;
        m_openFailure = failure;
        return false;
    }
    return true;
}

void Database::classifyOpenFailure(int code)
{
    // Masking keeps the primary code of an extended one: SQLITE_BUSY_RECOVERY (261) becomes
    // SQLITE_BUSY (5).
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        m_openFailure = OpenFailure::Locked;
        break;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        m_openFailure = OpenFailure::NotWritable;
        break;
    case SQLITE_NOTADB:
        m_openFailure = OpenFailure::NotADatabase;
        break;
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        m_openFailure = OpenFailure::Corrupt;
        break;
    default:
        m_openFailure = OpenFailure::Other;
        break;
    }
}

bool Database::quickCheck(QString *problem)
{
    Statement check(*this, QStringLiteral("PRAGMA quick_check"));
    QString first;
    // quick_check returns lines of text, a single "ok" when the file is sound; the first other
    // line is kept as the complaint.
    while (check.next()) {
        const QString line = check.text(0);
        if (line != QLatin1String("ok") && first.isEmpty())
            first = line;
    }
    // A failed read counts as a problem too, with the statement's error as the complaint.
    if (!check.isValid())
        first = check.error();
    if (problem)
        *problem = first;
    if (!first.isEmpty())
        qCWarning(lcDb).noquote() << "quick_check failed:" << first.left(200);
    return first.isEmpty();
}

bool Database::exportTo(const QString &path, const QByteArray &key)
{
    // Export is refused without a connection or inside an open transaction, with a fixed error.
    if (!m_db || inTransaction()) {
        m_lastError = QStringLiteral("cannot export now");
        return false;
    }
    const int version = userVersion();
    // Path and key are bound parameters of ATTACH, so neither appears in the SQL text or the log.
    Statement attach(*this, QStringLiteral("ATTACH DATABASE ? AS chronoleaf_export KEY ?"),
                     {QFileInfo(path).absoluteFilePath(), key});
    if (!attach.exec())
        return false;
    // The version number is the program's own integer, not outside text.
    const bool ok = rawExec("SELECT sqlcipher_export('chronoleaf_export')")
        && rawExec(QStringLiteral("PRAGMA chronoleaf_export.user_version = %1").arg(version).toUtf8().constData());
    // DETACH runs even after a failed export so the copy's file is released. Its own failure would
    // overwrite the export's error, which is put back here.
    const QString error = m_lastError;
    const bool detached = rawExec("DETACH DATABASE chronoleaf_export");
    if (!ok)
        m_lastError = error;
    return ok && detached;
}

bool Database::rekey(const QByteArray &newKey)
{
    // An empty new key is refused, as is a call inside a transaction.
    if (!m_db || inTransaction() || newKey.isEmpty()) {
        m_lastError = QStringLiteral("cannot change the key now");
        return false;
    }
    if (sqlite3_rekey(m_db, newKey.constData(), int(newKey.size())) != SQLITE_OK) {
        m_lastError = sqliteError(m_db);
        qCWarning(lcDb).noquote() << "rekey failed:" << m_lastError;
        return false;
    }
    return true;
}

void Database::close()
{
    if (m_db) {
        // close_v2 lets the connection finish closing once any statements still open are
        // finalized.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    // The depth is reset with the connection, since no transaction outlives it.
    m_transactionDepth = 0;
    m_path.clear();
}

bool Database::rawExec(const char *sql)
{
    char *message = nullptr;
    // sqlite3_exec runs each statement of the text in turn, which executeScript relies on; the
    // engine's message is copied and then freed.
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        m_lastError = message ? QString::fromUtf8(message) : sqliteError(m_db);
        sqlite3_free(message);
        qCWarning(lcDb).noquote() << "statement failed:" << SqlHead(QString::fromUtf8(sql)) << "-" << m_lastError;
        return false;
    }
    return true;
}

bool Database::registerFunctions()
{
    // Declared deterministic with one argument, so SQLite may use UCASE in index expressions and
    // reuse results for equal inputs.
    if (sqlite3_create_function(m_db, "UCASE", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                ucaseFunction, nullptr, nullptr) != SQLITE_OK) {
        m_lastError = sqliteError(m_db);
        return false;
    }
    return true;
}

bool Database::execute(const QString &sql, const QVariantList &params)
{
    // Inside an outer Transaction this only raises the depth, and the outer owner's commit writes
    // the change. On failure the destructor rolls back the whole outer transaction too.
    Transaction transaction(*this);
    if (!transaction.isActive())
        return false;
    Statement statement(*this, sql, params);
    if (!statement.exec())
        return false;
    return transaction.commit();
}

bool Database::executeScript(const QString &sql)
{
    if (!m_db) {
        m_lastError = QStringLiteral("database not open");
        return false;
    }
    return rawExec(sql.toUtf8().constData());
}

QVariant Database::selectValue(const QString &sql, const QVariantList &params, bool *ok)
{
    Statement statement(*this, sql, params);
    // Only the first row is stepped; any further rows are ignored.
    const bool found = statement.next();
    if (ok)
        *ok = !statement.failed();
    return found ? statement.value(0) : QVariant();
}

QList<QVariantList> Database::selectRows(const QString &sql, const QVariantList &params, bool *ok)
{
    QList<QVariantList> rows;
    Statement statement(*this, sql, params);
    while (statement.next()) {
        QVariantList row;
        row.reserve(statement.columnCount());
        for (int c = 0; c < statement.columnCount(); ++c)
            row.append(statement.value(c));
        rows.append(row);
    }
    if (ok)
        *ok = !statement.failed();
    return rows;
}

qint64 Database::NewKey(const QString &keyColumn, const QString &table)
{
    // Identifiers cannot be bound; both come from the program's own code.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    Q_ASSERT(identifier.match(keyColumn).hasMatch() && identifier.match(table).hasMatch());
    if (!identifier.match(keyColumn).hasMatch() || !identifier.match(table).hasMatch())
        return 0;
    bool ok = false;
    // MAX over an empty table is NULL, which reads as empty text and converts to 0, giving 1. A
    // table whose largest key is 41 gives 42.
    const QVariant max = selectValue(QStringLiteral("SELECT MAX(%1) FROM %2").arg(keyColumn, table), {}, &ok);
    // A key guessed past a read error would hide the error; 0 makes the
    // caller's write fail and report it.
    return ok ? max.toString().trimmed().toLongLong() + 1 : 0;
}

int Database::userVersion()
{
    bool ok = false;
    const QVariant version = selectValue(QStringLiteral("PRAGMA user_version"), {}, &ok);
    // The fallback -1 separates a failed read from a real version of 0.
    return ok ? version.toInt() : -1;
}

// -------------------------------------------------------------- Transaction

Transaction::Transaction(Database &db)
    : m_db(db)
{
    // Without a connection the transaction stays inactive: commit returns false and the destructor
    // does nothing.
    if (!db.handle()) {
        db.setLastError(QStringLiteral("database not open"));
        return;
    }
    // Only the outermost Transaction issues BEGIN. Depth goes from 0 to 1 with BEGIN, then from 1
    // to 2 without it.
    if (db.m_transactionDepth == 0 && !db.rawExec("BEGIN"))
        return;
    ++db.m_transactionDepth;
    m_active = true;
}

Transaction::~Transaction()
{
    if (m_active)
        rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    // Depth 0 here means a nested rollback already ended the transaction.
    if (m_db.m_transactionDepth == 0) {
        // An inner part failed and rolled the whole transaction back.
        m_db.setLastError(QStringLiteral("transaction was rolled back"));
        return false;
    }
    // Inner commits only lower the depth; the work is written when the outermost commit brings it
    // to 0.
    if (--m_db.m_transactionDepth > 0)
        return true;
    if (m_db.rawExec("COMMIT"))
        return true;
    // A failed COMMIT can leave the transaction open, so it is rolled back while keeping COMMIT's
    // error for the caller.
    const QString error = m_db.lastError();
    m_db.rawExec("ROLLBACK");
    m_db.setLastError(error);
    return false;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_db.m_transactionDepth == 0)
        return;
    // A nested failure rolls back the whole outer transaction: the outer
    // owner's commit then fails because no transaction is open.
    m_db.m_transactionDepth = 0;
    // Autocommit is nonzero when SQLite has already ended the transaction itself, and then no
    // ROLLBACK is sent. The earlier error is kept over any message from ROLLBACK.
    if (sqlite3_get_autocommit(m_db.handle()) == 0) {
        const QString error = m_db.lastError();
        m_db.rawExec("ROLLBACK");
        m_db.setLastError(error);
    }
}
