#include "Database.h"

#include <sqlcipher/sqlite3.h>

#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString sqliteError(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("database not open");
}

// UCASE(text): Unicode upper case, so that comparisons without regard to
// letter case also work for non-Latin letters.
void ucaseFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    const QByteArray upper = QString::fromUtf8(bytes, size).toUpper().toUtf8();
    sqlite3_result_text(context, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

} // namespace

// ---------------------------------------------------------------- Statement

Statement::Statement(Database &db, const QString &sql)
    : m_db(db)
{
    if (!db.handle()) {
        m_error = QStringLiteral("database not open");
        return;
    }
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db.handle(), utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK) {
        m_error = sqliteError(db.handle());
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        db.setLastError(m_error);
    }
}

Statement::Statement(Database &db, const QString &sql, const QVariantList &params)
    : Statement(db, sql)
{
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
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK && m_error.isEmpty()) {
        m_error = sqliteError(m_db.handle());
        m_db.setLastError(m_error);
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
    if (rc != SQLITE_DONE) {
        m_error = sqliteError(m_db.handle());
        m_db.setLastError(m_error);
    }
    return false;
}

bool Statement::exec()
{
    while (next()) {
    }
    return isValid();
}

void Statement::reset()
{
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}

bool Statement::isNull(int column) const
{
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
    return QString::fromUtf8(bytes, sqlite3_column_bytes(m_stmt, column));
}

QVariant Statement::value(int column) const
{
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
    close();
    m_lastError.clear();
    if (mode == Mode::OpenExisting && !QFileInfo(path).isFile()) {
        m_lastError = QStringLiteral("database file missing");
        return false;
    }
    // SQLite would take an empty file for a new database and write to it.
    if (mode == Mode::OpenExisting && QFileInfo(path).size() == 0) {
        m_lastError = QStringLiteral("database file is empty");
        return false;
    }
    if (mode == Mode::CreateNew && QFileInfo::exists(path)) {
        m_lastError = QStringLiteral("database file already exists");
        return false;
    }
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == Mode::CreateNew)
        flags |= SQLITE_OPEN_CREATE;
    const QByteArray nativePath = QFileInfo(path).absoluteFilePath().toUtf8();
    if (sqlite3_open_v2(nativePath.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        m_lastError = sqliteError(m_db);
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    m_path = path;

    // The key goes through the C API, never through SQL text.
    const bool ok = sqlite3_key(m_db, key.constData(), int(key.size())) == SQLITE_OK
        && sqlite3_busy_timeout(m_db, 0) == SQLITE_OK
        && rawExec("PRAGMA locking_mode = EXCLUSIVE")
        // The first read proves the key (a wrong key or a damaged file
        // fails here); the empty exclusive transaction then takes the
        // write lock, which exclusive locking mode keeps until close.
        && rawExec("SELECT count(*) FROM sqlite_master")
        && rawExec("BEGIN EXCLUSIVE")
        && rawExec("COMMIT")
        && registerFunctions();
    if (!ok) {
        const QString error = m_lastError;
        close();
        m_lastError = error;
        return false;
    }
    return true;
}

void Database::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_transactionDepth = 0;
    m_path.clear();
}

bool Database::rawExec(const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        m_lastError = message ? QString::fromUtf8(message) : sqliteError(m_db);
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool Database::registerFunctions()
{
    if (sqlite3_create_function(m_db, "UCASE", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                ucaseFunction, nullptr, nullptr) != SQLITE_OK) {
        m_lastError = sqliteError(m_db);
        return false;
    }
    return true;
}

bool Database::execute(const QString &sql, const QVariantList &params)
{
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
    const QVariant max = selectValue(QStringLiteral("SELECT MAX(%1) FROM %2").arg(keyColumn, table), {}, &ok);
    // A key guessed past a read error would hide the error; 0 makes the
    // caller's write fail and report it.
    return ok ? max.toString().trimmed().toLongLong() + 1 : 0;
}

int Database::userVersion()
{
    bool ok = false;
    const QVariant version = selectValue(QStringLiteral("PRAGMA user_version"), {}, &ok);
    return ok ? version.toInt() : -1;
}

// -------------------------------------------------------------- Transaction

Transaction::Transaction(Database &db)
    : m_db(db)
{
    if (!db.handle()) {
        db.setLastError(QStringLiteral("database not open"));
        return;
    }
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
    if (m_db.m_transactionDepth == 0) {
        // An inner part failed and rolled the whole transaction back.
        m_db.setLastError(QStringLiteral("transaction was rolled back"));
        return false;
    }
    if (--m_db.m_transactionDepth > 0)
        return true;
    if (m_db.rawExec("COMMIT"))
        return true;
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
    if (sqlite3_get_autocommit(m_db.handle()) == 0) {
        const QString error = m_db.lastError();
        m_db.rawExec("ROLLBACK");
        m_db.setLastError(error);
    }
}
