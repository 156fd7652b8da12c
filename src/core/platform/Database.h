// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <vector>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class Cursor;

// The one error value of the database layer: the engine's text (or the
// cursor's, for misuse such as no current row), SQLite's extended result code
// where the engine failed (0 otherwise), what was being done and on which file.
class DbError : public std::runtime_error {
public:
    enum class Action {
        Other,   // a caller's own failure, or misuse of a cursor
        Open,    // opening or creating the file
        Prepare, // compiling a statement
        Bind,    // binding a parameter
        Read,    // stepping a statement for its rows
        Write,   // a statement that changes the file
    };
    explicit DbError(const QString &message, int code = 0, Action action = Action::Other, const QString &file = {});
    // A failure the engine returned on db: its text where code is the
    // connection's latest, else the code's own text.
    static DbError fromEngine(sqlite3 *db, int code, Action action);

    QString message() const { return m_message; }
    int code() const { return m_code; }
    Action action() const { return m_action; }
    QString file() const { return m_file; }

private:
    QString m_message;
    int m_code = 0;
    Action m_action = Action::Other;
    QString m_file;
};

// Whether an SQLite result code means that the file's pages do not make a
// sound database (as opposed to a lock, a full disk or a misuse).
bool isDamage(int code);
// Whether it means that the system could not read the file (a failing disk).
bool isReadFailure(int code);

// What a file's first bytes say about it as an SQLite database, read without
// SQLite itself: opening a file through the engine may write into it (roll
// back a journal, checkpoint a write-ahead log).
struct SqliteFileFacts {
    enum class Kind {
        Missing,
        NotRegular, // a folder, a named pipe, a device
        Unreadable, // detail holds the system's text
        Empty,
        NotSqlite,
        Damaged, // damage says how
        Sound,
        CompanionNotRegular, // its journal, log or shared-memory file is not a regular file; detail: its path
    };
    enum class Damage { None, Header, CutShort };
    Kind kind = Kind::Missing;
    Damage damage = Damage::None;
    QString detail;
    int errorNumber = 0; // Unreadable: errno
    quint32 applicationId = 0;
    quint32 userVersion = 0;
    bool writeAheadLog = false;   // the header asks for WAL mode
    bool recoveryPending = false; // a journal or log beside it will be played back
};
SqliteFileFacts inspectSqliteFile(const QString &path);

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
    int lastErrorCode() const;
    // True when the engine could open the file for reading only (file
    // permissions, an immutable file, a read-only file system).
    bool readOnly() const;

    // Whether a row's column holds text already as a read shows it. Bytes
    // that are not UTF-8, and a blob, read as their decoding (U+FFFD where
    // they do not decode): writing that text back would change the stored
    // bytes and nothing the user saw, so they count as holding it. False for
    // a missing row. Writers of user text ask this first.
    bool holdsText(const QString &table, const QString &column, qint64 rowid, const QString &text) const;

    static void bind(sqlite3_stmt *stmt, const QVariantList &params);
    static QVariant columnValue(sqlite3_stmt *stmt, int column);

    // The cursors over this connection. A cursor reads its rows as far as a
    // call needs; before any of them writes, every one reads the rest of its
    // result, so that a walk keeps its rows and positions across the write.
    void attach(Cursor *cursor) const;
    void detach(Cursor *cursor) const;
    void completeReads() const;

private:
    Database(SqliteHandle db, QString path);
    SqliteHandle m_db;
    QString m_path;
    mutable std::vector<Cursor *> m_cursors;
};

} // namespace platform
