#include "core/platform/Cursor.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace platform {

namespace {

const char noCurrentRow[] = "Either BOF or EOF is True, or the current record has been deleted. "
                            "Requested operation requires a current record.";

QString quoted(const QString &identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

const QRegularExpression &selectStar()
{
    static const QRegularExpression re(QStringLiteral("^\\s*select\\s+(\\*)\\s+from\\s"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

void Cursor::setRecordSource(const QString &sql, const QVariantList &params)
{
    m_sql = sql;
    m_params = params;
}

void Cursor::refresh()
{
    if (!m_db)
        throw DbError(QStringLiteral("The cursor has no connection."));

    m_rows.clear();
    m_columns.clear();
    m_tables.clear();
    m_liveRows = 0;
    m_pos = -1;
    m_updatable = false;
    m_refreshed = false;
    m_adding = false;
    m_newValues.clear();
    m_changes.clear();

    Statement full = m_db->prepare(m_sql);
    sqlite3_stmt *stmt = full.get();
    const int count = sqlite3_column_count(stmt);
    m_columns.resize(size_t(count));
    bool haveOrigins = true;
    for (int i = 0; i < count; ++i) {
        const char *table = sqlite3_column_table_name(stmt, i);
        const char *origin = sqlite3_column_origin_name(stmt, i);
        const char *decl = sqlite3_column_decltype(stmt, i);
        if (!table || !origin) {
            haveOrigins = false;
            continue;
        }
        Column &c = m_columns[size_t(i)];
        c.table = QString::fromUtf8(table);
        c.origin = QString::fromUtf8(origin);
        c.lazy = decl && qstricmp(decl, "LONGTEXT") == 0;
    }

    // Rewrite "select * from ..." into an explicit list without the long
    // columns, plus the rowid of every source table.
    QRegularExpressionMatch star = selectStar().match(m_sql);
    bool unique = haveOrigins;
    if (unique) {
        for (int i = 0; i < count && unique; ++i)
            for (int j = 0; j < i; ++j)
                if (m_columns[size_t(i)].table == m_columns[size_t(j)].table
                    && m_columns[size_t(i)].origin.compare(m_columns[size_t(j)].origin, Qt::CaseInsensitive) == 0) {
                    unique = false; // the same table twice: rows cannot be told apart
                    break;
                }
    }
    m_updatable = star.hasMatch() && unique && count > 0;

    Statement narrow;
    std::vector<int> valueColumns; // result column of the narrow query -> our column
    if (m_updatable) {
        for (Column &c : m_columns) {
            auto it = std::find(m_tables.begin(), m_tables.end(), c.table);
            if (it == m_tables.end()) {
                m_tables.push_back(c.table);
                it = m_tables.end() - 1;
            }
            c.tableIndex = int(it - m_tables.begin());
        }
        QStringList list;
        for (int i = 0; i < count; ++i) {
            const Column &c = m_columns[size_t(i)];
            if (!c.lazy) {
                list << quoted(c.table) + QLatin1Char('.') + quoted(c.origin);
                valueColumns.push_back(i);
            }
        }
        for (const QString &t : m_tables)
            list << quoted(t) + QStringLiteral(".rowid");
        QString sql = m_sql;
        sql.replace(star.capturedStart(1), 1, list.join(QStringLiteral(", ")));
        narrow = m_db->prepare(sql);
        stmt = narrow.get();
    } else {
        for (int i = 0; i < count; ++i) {
            m_columns[size_t(i)].lazy = false;
            valueColumns.push_back(i);
        }
    }

    Database::bind(stmt, m_params);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Row row;
        row.values.resize(size_t(count));
        int r = 0;
        for (int col : valueColumns)
            row.values[size_t(col)] = Database::columnValue(stmt, r++);
        for (size_t t = 0; t < m_tables.size(); ++t)
            row.rowids.push_back(sqlite3_column_int64(stmt, r++));
        m_rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        throw DbError(m_db->lastError());

    m_liveRows = int(m_rows.size());
    m_pos = 0; // the first row, or "at end" of an empty set
    m_refreshed = true;
}

int Cursor::step(int from, int count) const
{
    // Moves |count| live rows from 'from'; deleted rows are passed over.
    int pos = from;
    const int dir = count < 0 ? -1 : 1;
    int left = count < 0 ? -count : count;
    const int size = int(m_rows.size());
    while (left > 0) {
        pos += dir;
        if (pos < 0 || pos >= size) {
            pos = pos < 0 ? -1 : size;
            --left;
            if (left > 0)
                throw DbError(QString::fromLatin1(noCurrentRow));
            break;
        }
        if (!m_rows[size_t(pos)].deleted)
            --left;
    }
    return pos;
}

void Cursor::moveFirst()
{
    if (!m_refreshed)
        throw DbError(QStringLiteral("The cursor is not open."));
    m_changes.clear();
    m_adding = false;
    int pos = 0;
    while (pos < int(m_rows.size()) && m_rows[size_t(pos)].deleted)
        ++pos;
    if (pos >= int(m_rows.size()))
        throw DbError(QString::fromLatin1(noCurrentRow));
    m_pos = pos;
}

void Cursor::move(int n)
{
    if (!m_refreshed)
        throw DbError(QStringLiteral("The cursor is not open."));
    m_changes.clear();
    m_adding = false;
    if (n == 0)
        return;
    if ((n > 0 && m_pos >= int(m_rows.size())) || (n < 0 && m_pos < 0))
        throw DbError(QString::fromLatin1(noCurrentRow));
    m_pos = step(m_pos, n);
}

void Cursor::moveNext()
{
    move(1);
}

bool Cursor::atEnd() const
{
    return m_liveRows == 0 || m_pos >= int(m_rows.size());
}

const Cursor::Row &Cursor::currentRow() const
{
    if (!m_refreshed || m_pos < 0 || m_pos >= int(m_rows.size()) || m_rows[size_t(m_pos)].deleted)
        throw DbError(QString::fromLatin1(noCurrentRow));
    return m_rows[size_t(m_pos)];
}

Cursor::Row &Cursor::currentRow()
{
    return const_cast<Row &>(std::as_const(*this).currentRow());
}

QVariant Cursor::field(int column) const
{
    const Row &row = currentRow();
    if (column < 0 || column >= int(m_columns.size()))
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name "
                                     "or ordinal."));
    const Column &c = m_columns[size_t(column)];
    if (!c.lazy)
        return row.values[size_t(column)];
    const QString sql = QStringLiteral("select %1 from %2 where rowid = ?").arg(quoted(c.origin), quoted(c.table));
    return m_db->scalar(sql, {row.rowids[size_t(c.tableIndex)]});
}

void Cursor::requireUpdatable() const
{
    if (!m_refreshed)
        throw DbError(QStringLiteral("The cursor is not open."));
    if (!m_updatable)
        throw DbError(QStringLiteral("The current query cannot be updated."));
}

void Cursor::addNew()
{
    requireUpdatable();
    m_changes.clear();
    m_newValues.clear();
    m_adding = true;
}

void Cursor::setField(const QString &columnName, const QVariant &value)
{
    if (m_adding) {
        m_newValues.emplace_back(columnName, value);
        return;
    }
    for (int i = 0; i < int(m_columns.size()); ++i)
        if (m_columns[size_t(i)].origin.compare(columnName, Qt::CaseInsensitive) == 0) {
            setField(i, value);
            return;
        }
    throw DbError(QStringLiteral("no such column: %1").arg(columnName));
}

void Cursor::setField(int column, const QVariant &value)
{
    requireUpdatable();
    if (m_adding) {
        if (column < 0 || column >= int(m_columns.size()))
            throw DbError(QStringLiteral("no such column"));
        m_newValues.emplace_back(m_columns[size_t(column)].origin, value);
        return;
    }
    currentRow();
    if (column < 0 || column >= int(m_columns.size()))
        throw DbError(QStringLiteral("no such column"));
    m_changes[column] = value;
}

void Cursor::loadRow(Row &row, const QString &table, qint64 rowid) const
{
    Statement stmt = m_db->prepare(QStringLiteral("select * from %1 where rowid = ?").arg(quoted(table)));
    Database::bind(stmt.get(), {rowid});
    if (sqlite3_step(stmt.get()) != SQLITE_ROW)
        throw DbError(m_db->lastError());
    const int n = sqlite3_column_count(stmt.get());
    for (int i = 0; i < n; ++i) {
        const QString origin = QString::fromUtf8(sqlite3_column_name(stmt.get(), i));
        for (size_t c = 0; c < m_columns.size(); ++c)
            if (m_columns[c].table == table && m_columns[c].origin.compare(origin, Qt::CaseInsensitive) == 0
                && !m_columns[c].lazy)
                row.values[c] = Database::columnValue(stmt.get(), i);
    }
}

void Cursor::update()
{
    requireUpdatable();
    if (m_adding) {
        const QString table = m_tables.front();
        QStringList names, marks;
        QVariantList values;
        for (const auto &[name, value] : m_newValues) {
            names << quoted(name);
            marks << QStringLiteral("?");
            values << value;
        }
        const QString sql = names.isEmpty()
                                ? QStringLiteral("insert into %1 default values").arg(quoted(table))
                                : QStringLiteral("insert into %1 (%2) values (%3)")
                                      .arg(quoted(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        m_db->exec(sql, values);
        m_adding = false;
        m_newValues.clear();
        Row row;
        row.values.resize(m_columns.size());
        row.rowids.assign(m_tables.size(), 0);
        row.rowids[0] = sqlite3_last_insert_rowid(m_db->handle());
        loadRow(row, table, row.rowids[0]);
        m_rows.push_back(std::move(row));
        ++m_liveRows;
        m_pos = int(m_rows.size()) - 1;
        return;
    }
    Row &row = currentRow();
    for (const auto &[column, value] : m_changes) {
        const Column &c = m_columns[size_t(column)];
        m_db->exec(QStringLiteral("update %1 set %2 = ? where rowid = ?").arg(quoted(c.table), quoted(c.origin)),
                   {value, row.rowids[size_t(c.tableIndex)]});
        if (!c.lazy)
            row.values[size_t(column)] = value;
    }
    m_changes.clear();
}

void Cursor::deleteRow()
{
    requireUpdatable();
    Row &row = currentRow();
    m_db->exec(QStringLiteral("delete from %1 where rowid = ?").arg(quoted(m_tables.front())), {row.rowids[0]});
    row.deleted = true;
    --m_liveRows;
    m_changes.clear();
}

} // namespace platform
