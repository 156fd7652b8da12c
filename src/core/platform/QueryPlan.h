// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <vector>

namespace platform {

// Where one result column of a query comes from, as the engine tells it
// after preparing the query; known is false for an expression.
struct ColumnSource {
    bool known = false;
    QString table;
    QString origin;
    QString declaredType;
};

// What a cursor runs for a query text, worked out from the text and its
// columns' sources alone (no engine): a "select * from ..." whose columns
// each name one column of a table is updatable, and runs narrowed to the
// columns it keeps (a LONGTEXT column is left out, fetched by rowid when
// asked for) plus the rowid of each source table. Any other query runs as
// written and is read-only.
struct QueryPlan {
    struct Column {
        QString table;
        QString origin;
        bool lazy = false;
        int tableIndex = -1; // into tables, -1 when unknown
        int valueIndex = -1; // into a row's values, -1 for a lazy column
    };
    QString sql; // the text to prepare
    std::vector<Column> columns;
    std::vector<QString> tables;  // distinct source tables, first-named first
    int values = 0;               // values per row; the rowids follow them in the statement
    std::vector<int> rowidValue;  // per table: the value that is its rowid, or -1
    std::vector<int> rowidColumn; // per table otherwise: the statement column of its rowid
    bool updatable = false;

    static QueryPlan of(const QString &sql, const std::vector<ColumnSource> &sources);

    // The sources of the rowid columns of the narrowed statement, one per
    // table: where one is a kept column of its table under its own name (an
    // integer primary key), that value serves as the rowid and the rowid is
    // not read twice. True when sql changed and must be prepared again.
    bool useRowidAliases(const std::vector<QString> &rowidOrigins);

private:
    void narrow(const std::vector<bool> &withRowid);
    QString m_written;
    qsizetype m_star = -1; // where the "*" stands in m_written
};

} // namespace platform
