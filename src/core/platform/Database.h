#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The one error type of the database layer; what() and message() carry the
// engine's own text (or the cursor's, for cursor misuse such as no current row).
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

struct SqliteCloser {
    void operator()(sqlite3 *db) const;
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt *stmt) const;
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// An open SQLite connection. Every statement runs in SQLite's own autocommit
// transaction, so each change is on disk when the call returns.
class Database final {
public:
    // Opens an existing file or creates it. Throws DbError.
    static std::unique_ptr<Database> open(const QString &path, bool create = true);
    ~Database();

    sqlite3 *handle() const { return m_db.get(); }
    QString path() const { return m_path; }

    Statement prepare(const QString &sql) const;
    // Runs one statement with bound parameters, discarding any rows.
    void exec(const QString &sql, const QVariantList &params = {}) const;
    // First column of the first row, or an invalid QVariant when there is none.
    QVariant scalar(const QString &sql, const QVariantList &params = {}) const;
    QString lastError() const;

    static void bind(sqlite3_stmt *stmt, const QVariantList &params);
    static QVariant columnValue(sqlite3_stmt *stmt, int column);

private:
    Database(SqliteHandle db, QString path);
    SqliteHandle m_db;
    QString m_path;
};

// Groups the statements of one user action into one commit, made when the
// object goes out of scope: a handler's changes are on disk when it returns,
// and a failing statement inside is skipped, not rolled back.
class Transaction final {
public:
    explicit Transaction(const Database *db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    const Database *m_db;
    bool m_open = false;
};

} // namespace platform
