#include "core/platform/Database.h"

#include <sqlite3.h>

namespace platform {

DbError::DbError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

void SqliteCloser::operator()(sqlite3 *db) const
{
    sqlite3_close_v2(db);
}

void StatementFinalizer::operator()(sqlite3_stmt *stmt) const
{
    sqlite3_finalize(stmt);
}

Database::Database(SqliteHandle db, QString path) : m_db(std::move(db)), m_path(std::move(path)) {}

Database::~Database() = default;

std::unique_ptr<Database> Database::open(const QString &path, bool create)
{
    sqlite3 *raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    SqliteHandle db(raw);
    if (rc != SQLITE_OK) {
        const QString text = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QString::fromUtf8(sqlite3_errstr(rc));
        throw DbError(text);
    }
    sqlite3_extended_result_codes(raw, 1);
    // Another program's write (a sync tool, the sqlite3 shell) takes
    // milliseconds; a lock held longer is reported rather than waited out.
    // One second keeps a refused action to one short pause of the window.
    sqlite3_busy_timeout(raw, 1000);
    return std::unique_ptr<Database>(new Database(std::move(db), path));
}

QString Database::lastError() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db.get()));
}

Statement Database::prepare(const QString &sql) const
{
    sqlite3_stmt *raw = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db.get(), utf8.constData(), int(utf8.size()), &raw, nullptr) != SQLITE_OK)
        throw DbError(lastError());
    if (!raw)
        throw DbError(QStringLiteral("empty statement"));
    return Statement(raw);
}

void Database::bind(sqlite3_stmt *stmt, const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params.at(i);
        int rc = SQLITE_OK;
        switch (v.typeId()) {
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(stmt, i + 1);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            rc = sqlite3_bind_blob64(stmt, i + 1, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            if (v.isNull() && v.typeId() != QMetaType::QString) {
                rc = sqlite3_bind_null(stmt, i + 1);
                break;
            }
            const QByteArray utf8 = v.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt, i + 1, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
        }
        }
        if (rc != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt))));
    }
}

QVariant Database::columnValue(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                                   sqlite3_column_bytes(stmt, column)));
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
    }
    }
}

void Database::exec(const QString &sql, const QVariantList &params) const
{
    Statement stmt = prepare(sql);
    bind(stmt.get(), params);
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        throw DbError(lastError());
}

QVariant Database::scalar(const QString &sql, const QVariantList &params) const
{
    Statement stmt = prepare(sql);
    bind(stmt.get(), params);
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW)
        return columnValue(stmt.get(), 0);
    if (rc != SQLITE_DONE)
        throw DbError(lastError());
    return {};
}

Transaction::Transaction(const Database *db) : m_db(db)
{
    if (m_db && sqlite3_get_autocommit(m_db->handle()))
        m_open = sqlite3_exec(m_db->handle(), "begin immediate", nullptr, nullptr, nullptr) == SQLITE_OK;
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    if (sqlite3_exec(m_db->handle(), "commit", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(m_db->handle(), "rollback", nullptr, nullptr, nullptr);
}

} // namespace platform
