#pragma once

#include "core/platform/Database.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <map>
#include <vector>

namespace platform {

// A query-holding cursor over one connection, in the manner of a recordset:
// it stores a query text, runs it on refresh() and keeps the result with a
// current row. Every failure throws DbError.
//
// A "select * from ..." result is read without its LONGTEXT columns; such a
// value is fetched by its table's rowid when field() asks for it. Filling a
// list from a level's rows therefore never reads the note texts under it.
// Rows of a "select *" query can be added, changed and deleted; the row is
// found by the rowid of the table each column comes from. Other queries are
// read-only.
class Cursor final {
public:
    explicit Cursor(const Database *db = nullptr) : m_db(db) {}

    void setConnection(const Database *db) { m_db = db; }
    const Database *connection() const { return m_db; }

    // Stores the query and its bound parameters; nothing runs yet.
    void setRecordSource(const QString &sql, const QVariantList &params = {});
    QString recordSource() const { return m_sql; }

    // Runs the stored query. The current row is the first one, or none.
    void refresh();

    int recordCount() const { return m_liveRows; }
    void moveFirst();
    // Moves n rows on from the current row (n may be negative).
    void move(int n);
    void moveNext();
    bool atEnd() const;
    bool atStart() const { return m_pos < 0; }

    QVariant field(int column) const;
    int fieldCount() const { return int(m_columns.size()); }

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
    struct Column {
        QString table;
        QString origin;
        bool lazy = false;
        int tableIndex = -1; // index into m_tables, -1 when unknown
    };
    struct Row {
        std::vector<QVariant> values;
        std::vector<qint64> rowids; // one per entry of m_tables
        bool deleted = false;
    };

    const Row &currentRow() const;
    Row &currentRow();
    void requireUpdatable() const;
    int step(int from, int count) const;
    void loadRow(Row &row, const QString &table, qint64 rowid) const;

    const Database *m_db;
    QString m_sql;
    QVariantList m_params;
    std::vector<Column> m_columns;
    std::vector<QString> m_tables; // distinct source tables, first-named first
    std::vector<Row> m_rows;
    int m_liveRows = 0;
    int m_pos = -1; // -1 before the first row, m_rows.size() after the last
    bool m_updatable = false;
    bool m_refreshed = false;

    bool m_adding = false;
    std::vector<std::pair<QString, QVariant>> m_newValues;
    std::map<int, QVariant> m_changes;
};

} // namespace platform
