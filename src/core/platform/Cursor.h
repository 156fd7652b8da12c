// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/Database.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <map>
#include <memory>
#include <vector>

namespace platform {

// A query-holding cursor over one connection, in the manner of a recordset:
// it stores a query text, runs it on refresh() and keeps the result with a
// current row. Every failure throws DbError.
//
// Rows are read from the statement only as far as a call needs them
// (moveFirst and move up to the row they reach, recordCount and texts all
// of them; refresh prepares the query and reads none) and kept flat: one array of values,
// one of text bytes. The statement is reset before every call returns, so
// no lock on the file is held between calls; reading further runs it again
// and skips what it has. Prepared statements are kept, one per query text.
//
// The rows a list was filled from (texts) are kept by the next refresh of
// the same query while nothing has been written to the file since, by this
// connection or any other: they are then the very rows the query gives, so
// a position in that list reaches its row without stepping to it.
//
// A "select * from ..." result is read without its LONGTEXT columns; such a
// value is fetched by its table's rowid when field() asks for it. Filling a
// list from a level's rows therefore never reads the note texts under it.
// Rows of a "select *" query can be added, changed and deleted; the row is
// found by the rowid of the table each column comes from. Other queries are
// read-only.
class Cursor final {
public:
    explicit Cursor(const Database *db = nullptr);
    ~Cursor();
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    void setConnection(const Database *db);
    // The connection is closing: the cursor no longer uses it.
    void connectionGone();
    const Database *connection() const { return m_db; }

    // Stores the query and its bound parameters; nothing runs yet.
    void setRecordSource(const QString &sql, const QVariantList &params = {});
    QString recordSource() const { return m_sql; }

    // Runs the stored query. The current row is the first one, or none.
    void refresh();

    int recordCount() const;
    // Reads every row of the result now. Rows are otherwise read as far as a
    // call needs, and a change to the file makes the next read start the
    // query afresh. Every cursor of the connection does this before one of
    // them writes; a walk that must also outlast other programs' writes
    // calls it itself.
    void readAll() const;
    void moveFirst();
    // Moves n rows on from the current row (n may be negative).
    void move(int n);
    void moveNext();
    bool atEnd() const;
    bool atStart() const { return m_pos < 0; }

    QVariant field(int column) const;
    int fieldCount() const;
    // The values of one column as text, every row in order: what a list shows.
    QStringList texts(int column) const;

    // Starts a new row of the first table of the query; values are then
    // given by column name and written by update().
    void addNew();
    void setField(const QString &columnName, const QVariant &value);
    void setField(int column, const QVariant &value);
    // Writes the new or changed row. After an add, the new row is the
    // current row and its generated key can be read at once.
    void update();
    // Deletes the current row; it stays current, and moveNext() goes on.
    void deleteRow();

private:
    struct Query;
    struct Cell {
        qint64 value = 0; // the integer, the double's bits, or the offset in m_bytes
        int size = 0;     // bytes of a text or blob
        int type = 0;     // SQLITE_INTEGER ... SQLITE_NULL
    };
    // The state of the file that a result was read at.
    struct FileState {
        qint64 dataVersion = -1;   // changes committed by other connections
        qint64 schemaVersion = -1; // tables changed by any connection
        qint64 ownChanges = -1;    // rows this connection has changed
        bool operator==(const FileState &) const = default;
    };

    std::shared_ptr<Query> query(const QString &sql, qint64 schemaVersion) const;
    sqlite3_stmt *statement(const QString &sql) const;
    FileState fileState() const;
    void clearRows() const;
    // Reads rows until row exists or the result ends.
    void fetch(int row) const;
    void appendRow(sqlite3_stmt *stmt) const;
    bool exists(int row) const;
    bool isLive(int row) const { return !m_deleted[size_t(row)]; }
    bool noLiveRows() const;
    int liveCount() const;
    QVariant value(int row, int column) const;
    qint64 rowid(int row, int table) const;
    void requireCurrent() const;
    void requireOpen() const;
    void requireUpdatable() const;
    int step(int from, int count) const;
    void loadRow(int row, const QString &table, qint64 rowid) const;
    // A read the engine refused.
    [[noreturn]] void fail(int code) const;

    const Database *m_db = nullptr;
    QString m_sql;
    QVariantList m_params;

    // Prepared statements, most recently used last.
    mutable std::vector<std::pair<QString, std::shared_ptr<Query>>> m_queries;
    mutable std::vector<std::pair<QString, Statement>> m_statements;

    // The result: rows read so far, flat.
    std::shared_ptr<Query> m_query;
    QVariantList m_resultParams;
    mutable std::vector<Cell> m_cells;    // rows x value columns
    mutable std::vector<qint64> m_rowids; // rows x source tables
    mutable std::vector<char> m_deleted;  // one per row
    mutable std::vector<char> m_bytes;    // text and blob values, back to back
    mutable int m_rows = 0;
    mutable int m_deletedRows = 0;
    mutable bool m_complete = false;
    mutable bool m_started = false;  // a run has read from the current result
    mutable bool m_reusable = false; // read outside a transaction, so a refresh may keep it
    mutable bool m_listed = false;   // every row has been handed to a list
    mutable FileState m_readAt;

    int m_pos = -1; // -1 before the first row; m_rows (once complete) after the last
    bool m_refreshed = false;

    bool m_adding = false;
    std::vector<std::pair<QString, QVariant>> m_newValues;
    std::map<int, QVariant> m_changes;
};

} // namespace platform
