// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/Cursor.h"

#include "core/platform/QueryPlan.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform {

namespace {

// Shared by requireCurrent(), moveFirst(), move() and step(), so that a read without a current row
// and a move past either end fail with the same words.
const char noCurrentRow[] = "Either BOF or EOF is True, or the current record has been deleted. "
                            "Requested operation requires a current record.";

// Prepared statements kept per cursor; a level's query carries its parent's
// key, so a session uses many texts, but a click needs only the last few.
constexpr size_t keptStatements = 24;

// Makes a name usable as an SQL identifier even if it is a keyword or holds a space. Quotes inside
// are doubled: a"b becomes "a""b".
QString quoted(const QString &identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

[[noreturn]] void failOn(sqlite3 *db, int code, DbError::Action action)
{
    throw DbError::fromEngine(db, code, action);
}

Statement prepareOn(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *raw = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &raw, nullptr);
    if (rc != SQLITE_OK)
        failOn(db, sqlite3_extended_errcode(db), DbError::Action::Prepare);
    // The engine reports success but gives no statement for a text of blanks or comments alone, so
    // the null has to be caught apart from the error code.
    if (!raw)
        throw DbError(QStringLiteral("empty statement"), 0, DbError::Action::Prepare);
    return Statement(raw);
}

// Resets a statement however the block is left: a statement that stays
// active would keep the file's read lock past the call.
class Running final {
public:
    explicit Running(sqlite3_stmt *stmt) : m_stmt(stmt) { }
    ~Running()
    {
        sqlite3_reset(m_stmt);
        // A reset alone keeps the bound values. Clearing them makes a parameter that the next run
        // leaves unbound NULL, not a value from this run.
        sqlite3_clear_bindings(m_stmt);
    }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;

private:
    sqlite3_stmt *m_stmt;
};

// Steps a statement that returns no rows.
void runOn(sqlite3 *db, sqlite3_stmt *stmt, const QVariantList &params)
{
    // Stands before the binding, so that the statement is also reset and cleared if the binding
    // throws.
    Running run(stmt);
    Database::bind(stmt, params);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        failOn(db, rc, DbError::Action::Write);
}

} // namespace

// One query text, prepared as its plan says.
struct Cursor::Query : QueryPlan {
    Statement statement;
    qint64 schemaVersion = -1; // of the tables it was prepared over
};

// Attaching lets the connection reach its cursors, to end their use of it through
// connectionGone().
Cursor::Cursor(const Database *db) : m_db(db)
{
    if (m_db)
        m_db->attach(this);
}

Cursor::~Cursor()
{
    if (m_db)
        m_db->detach(this);
}

void Cursor::connectionGone()
{
    m_db = nullptr;
}

// Closes the cursor for reading: requireOpen() throws until the next refresh(), which runs the
// stored text and parameters on the new connection.
void Cursor::setConnection(const Database *db)
{
    if (m_db)
        m_db->detach(this);
    m_db = db;
    if (m_db)
        m_db->attach(this);
    // Prepared statements belong to the connection they were made on, so the current query and
    // both lists of kept ones have to go with it.
    m_query.reset();
    m_queries.clear();
    m_statements.clear();
    clearRows();
    m_refreshed = false;
    m_pos = -1;
}

// The current result has its own copy of the parameters and its own plan, so fetch() can still
// read on in it after this call. The new text counts from the next refresh().
void Cursor::setRecordSource(const QString &sql, const QVariantList &params)
{
    m_sql = sql;
    m_params = params;
}

// Finds the plan kept for a text or makes one. A new text is prepared as given to learn where its
// columns come from; if the plan is updatable, the plan's own text is prepared as well and is the
// one that runs.
std::shared_ptr<Cursor::Query> Cursor::query(const QString &sql, qint64 schemaVersion) const
{
    for (auto it = m_queries.begin(); it != m_queries.end(); ++it)
        if (it->first == sql) {
            if (it->second->schemaVersion != schemaVersion) {
                // The tables changed: the columns may have, and a query
                // that cannot run any more must fail at its refresh.
                m_queries.erase(it);
                break;
            }
            // Moves the entry found to the end, where the most recently used belongs: with A found
            // in A, B, C the order becomes B, C, A.
            std::rotate(it, it + 1, m_queries.end());
            return m_queries.back().second;
        }

    sqlite3 *db = m_db->handle();
    Statement full = prepareOn(db, sql);
    std::vector<ColumnSource> sources(size_t(sqlite3_column_count(full.get())));
    for (size_t i = 0; i < sources.size(); ++i) {
        const char *table = sqlite3_column_table_name(full.get(), int(i));
        const char *origin = sqlite3_column_origin_name(full.get(), int(i));
        const char *decl = sqlite3_column_decltype(full.get(), int(i));
        // For an expression such as count(*) the engine gives null names, which fromUtf8() turns
        // into null strings; the first member tells the plan that the column has no source.
        sources[i] = {table && origin, QString::fromUtf8(table), QString::fromUtf8(origin), QString::fromUtf8(decl)};
    }
    auto q = std::make_shared<Query>();
    static_cast<QueryPlan &>(*q) = QueryPlan::of(sql, sources);
    q->schemaVersion = schemaVersion;
    if (!q->updatable) {
        q->statement = std::move(full);
    } else {
        q->statement = prepareOn(db, q->sql);
        // Where a table has an INTEGER PRIMARY KEY, the engine names that column as the origin of
        // the rowid. Given these names, the plan may change its text, and the statement is then
        // prepared anew.
        std::vector<QString> rowidOrigins;
        for (const int column : q->rowidColumn)
            rowidOrigins.push_back(QString::fromUtf8(sqlite3_column_origin_name(q->statement.get(), column)));
        if (q->useRowidAliases(rowidOrigins))
            q->statement = prepareOn(db, q->sql);
    }

    m_queries.emplace_back(sql, q);
    // The 25th text pushes out the one unused for longest. A result still being read from that
    // plan is not harmed, since m_query shares its ownership.
    if (m_queries.size() > keptStatements)
        m_queries.erase(m_queries.begin());
    return q;
}

// The pointer is borrowed from m_statements. Reordering the list leaves it valid, but it dies when
// newer texts push the entry out or setConnection() clears the list, so callers use it at once and
// do not store it.
sqlite3_stmt *Cursor::statement(const QString &sql) const
{
    for (auto it = m_statements.begin(); it != m_statements.end(); ++it)
        if (it->first == sql) {
            std::rotate(it, it + 1, m_statements.end());
            return m_statements.back().second.get();
        }
    m_statements.emplace_back(sql, prepareOn(m_db->handle(), sql));
    sqlite3_stmt *stmt = m_statements.back().second.get();
    if (m_statements.size() > keptStatements)
        m_statements.erase(m_statements.begin());
    return stmt;
}

Cursor::FileState Cursor::fileState() const
{
    sqlite3_stmt *stmt = statement(
        QStringLiteral("select data_version, schema_version from pragma_data_version, pragma_schema_version"));
    Running run(stmt);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW)
        fail(rc);
    return {sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1), sqlite3_total_changes64(m_db->handle())};
}

void Cursor::fail(int code) const
{
    failOn(m_db->handle(), code, DbError::Action::Read);
}

// Leaves m_query and m_readAt alone: fetch() calls this in the middle of a result and runs the
// same query again, and both it and refresh() set m_readAt right afterwards.
void Cursor::clearRows() const
{
    // clear() keeps the capacity: the next result of the same size allocates nothing.
    m_cells.clear();
    m_rowids.clear();
    m_deleted.clear();
    m_bytes.clear();
    m_rows = 0;
    m_deletedRows = 0;
    m_complete = false;
    m_started = false;
    m_reusable = false;
    m_listed = false;
}

void Cursor::refresh()
{
    if (!m_db)
        throw DbError(QStringLiteral("The cursor has no connection."));
    // The cursor is closed before anything below can throw, so a failed refresh leaves it not open
    // instead of showing the old rows as the new result.
    m_refreshed = false;
    m_pos = -1;
    m_adding = false;
    m_newValues.clear();
    m_changes.clear();

    const FileState now = fileState();
    std::shared_ptr<Query> q = query(m_sql, now.schemaVersion);
    // Comparing the plan pointers covers text and schema at once, as query() gives the same object
    // only while both are unchanged. A single row updated by this connection raises ownChanges by
    // one, and the rows are then read again.
    const bool keep = m_listed && m_reusable && m_query == q && m_resultParams == m_params && m_readAt == now
        && sqlite3_get_autocommit(m_db->handle());
    if (!keep) {
        m_query = std::move(q);
        m_resultParams = m_params;
        clearRows();
        m_readAt = now; // taken before any row is read: a change after it only makes the rows read again
    }
    m_pos = 0; // the first row, or "at end" of an empty set
    m_refreshed = true;
}

// Makes the row with this index available, if the result has it. It is the one place that runs the
// query; refresh() only prepares it. Callers find out whether the row exists by comparing with
// m_rows afterwards.
void Cursor::fetch(int row) const
{
    if (m_complete || row < m_rows || !m_query)
        return;
    sqlite3 *db = m_db->handle();
    int skip = 0;
    int until = row;
    if (m_started) {
        // An earlier call read part of the result: run it again and go on
        // after those rows, at least doubling them so that a walk row by
        // row reads the result a few times, not once per row.
        const FileState now = fileState();
        if (now == m_readAt) {
            skip = m_rows;
            // A walk asking for row 0 reads 1 row; asking for row 1 then gives until = 2 and 3
            // rows in all, asking for row 3 gives until = 6 and 7 rows. The INT_MAX branch keeps
            // the doubling from overflowing.
            until = std::max(row, m_rows > INT_MAX / 2 ? INT_MAX : 2 * m_rows);
        } else {
            clearRows(); // the file changed in between: these rows are the query's no more
            m_readAt = now;
        }
    }
    if (!m_started) {
        m_started = true;
        m_reusable = sqlite3_get_autocommit(db) != 0;
    } else if (!sqlite3_get_autocommit(db)) {
        m_reusable = false; // a rollback could take back what this run sees
    }

    sqlite3_stmt *stmt = m_query->statement.get();
    Running run(stmt);
    Database::bind(stmt, m_resultParams);
    int rc = SQLITE_ROW;
    // A statement that was reset can only start from its first row, so the rows already stored are
    // stepped over without being copied.
    for (int i = 0; i < skip && rc == SQLITE_ROW; ++i)
        rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE)
            fail(rc);
        m_complete = true; // cannot happen on an unchanged file; never read past it
        return;
    }
    // The bound is inclusive because row until exists once m_rows is until + 1. A result of three
    // rows read with until = 2 stops before the end is seen; m_complete is set by the next call,
    // for row 3. With INT_MAX only the end of the result stops the loop.
    while (m_rows <= until) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            appendRow(stmt);
        } else if (rc == SQLITE_DONE) {
            m_complete = true;
            break;
        } else {
            fail(rc);
        }
    }
}

namespace {

// One value for the flat store, its bytes appended after the others.
template <typename Cell>
Cell cellOf(sqlite3_value *value, std::vector<char> &bytes)
{
    Cell c;
    c.type = sqlite3_value_type(value);
    switch (c.type) {
    case SQLITE_INTEGER: c.value = sqlite3_value_int64(value); break;
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(value);
        // The bits are copied unchanged into the integer member, and value() copies them back the
        // same way, so no digit is lost.
        std::memcpy(&c.value, &d, sizeof d);
        break;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const char *data = c.type == SQLITE_TEXT ? reinterpret_cast<const char *>(sqlite3_value_text(value))
                                                 : static_cast<const char *>(sqlite3_value_blob(value));
        // Asked for after the text or blob itself: fetching the text may convert it to UTF-8,
        // which changes the byte count.
        c.size = sqlite3_value_bytes(value);
        // An offset and not a pointer, since m_bytes may move in memory as it grows.
        c.value = qint64(bytes.size());
        bytes.insert(bytes.end(), data, data + c.size);
        break;
    }
    default: break;
    }
    return c;
}

// Each column through one call into the engine: its value object answers
// the rest without taking the connection's lock again.
template <typename Cell>
Cell readCell(sqlite3_stmt *stmt, int column, std::vector<char> &bytes)
{
    return cellOf<Cell>(sqlite3_column_value(stmt, column), bytes);
}

} // namespace

void Cursor::appendRow(sqlite3_stmt *stmt) const
{
    const Query &q = *m_query;
    const size_t first = m_cells.size();
    for (int i = 0; i < q.values; ++i)
        m_cells.push_back(readCell<Cell>(stmt, i, m_bytes));
    // A table's rowid is taken from the row's own values if the plan has it there, else from an
    // extra column. With 3 values a row and 4 rows stored, first is 12, and a rowidValue of 1
    // means cell 13. A NULL rowid, as an outer join without a match gives, is stored as 0.
    for (size_t t = 0; t < q.tables.size(); ++t)
        m_rowids.push_back(q.rowidValue[t] >= 0 ? m_cells[first + size_t(q.rowidValue[t])].value
                                                : sqlite3_column_int64(stmt, q.rowidColumn[t]));
    m_deleted.push_back(0);
    ++m_rows;
}

// Callers rule out negative rows first, since -1 would pass the comparison.
bool Cursor::exists(int row) const
{
    fetch(row);
    return row < m_rows;
}

// If all rows read so far are deleted, one more is asked for: a single live row settles the answer
// without reading the whole result.
bool Cursor::noLiveRows() const
{
    if (m_deletedRows < m_rows)
        return false;
    fetch(m_rows);
    return m_deletedRows == m_rows;
}

int Cursor::liveCount() const
{
    fetch(INT_MAX);
    return m_rows - m_deletedRows;
}

qint64 Cursor::rowid(int row, int table) const
{
    // With two source tables, row 3 and table 1 give index 3 * 2 + 1 = 7.
    return m_rowids[size_t(row) * m_query->tables.size() + size_t(table)];
}

QVariant Cursor::value(int row, int column) const
{
    const Query::Column &col = m_query->columns[size_t(column)];
    // A negative index marks a column the plan left out of the stored values. It is read from the
    // file now, by the rowid of its table; if that row is gone, the value is an invalid QVariant,
    // the same as for NULL.
    if (col.valueIndex < 0) {
        sqlite3_stmt *stmt =
            statement(QStringLiteral("select %1 from %2 where rowid = ?").arg(quoted(col.origin), quoted(col.table)));
        Running run(stmt);
        sqlite3_bind_int64(stmt, 1, rowid(row, col.tableIndex));
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            return Database::columnValue(stmt, 0);
        if (rc != SQLITE_DONE)
            fail(rc);
        return {};
    }
    const Cell &c = m_cells[size_t(row) * size_t(m_query->values) + size_t(col.valueIndex)];
    switch (c.type) {
    case SQLITE_INTEGER: return QVariant(qlonglong(c.value));
    case SQLITE_FLOAT: {
        double d;
        std::memcpy(&d, &c.value, sizeof d);
        return QVariant(d);
    }
    case SQLITE_TEXT:
        // An empty text is a text, not a missing value.
        return c.size ? QVariant(QString::fromUtf8(m_bytes.data() + c.value, c.size)) : QVariant(QStringLiteral(""));
    case SQLITE_BLOB: return QVariant(QByteArray(m_bytes.data() + c.value, c.size));
    default: return {};
    }
}

void Cursor::requireOpen() const
{
    if (!m_refreshed)
        throw DbError(QStringLiteral("The cursor is not open."));
}

void Cursor::requireCurrent() const
{
    // The order of the tests matters: exists() reads as far as the row, and only then may isLive()
    // index m_deleted with it.
    if (!m_refreshed || m_pos < 0 || !exists(m_pos) || !isLive(m_pos))
        throw DbError(QString::fromLatin1(noCurrentRow));
}

int Cursor::step(int from, int count) const
{
    if (count > 0 && m_deletedRows == 0) {
        // Nothing to pass over: read up to the row reached and no further.
        const qint64 to = qint64(from) + count;
        if (to < INT_MAX && exists(int(to)))
            return int(to);
        if (to == m_rows)
            return m_rows; // one past the last row: at end
        throw DbError(QString::fromLatin1(noCurrentRow));
    }
    // Moves |count| live rows from 'from'; deleted rows are passed over.
    int pos = from;
    const int dir = count < 0 ? -1 : 1;
    int left = count < 0 ? -count : count;
    while (left > 0) {
        pos += dir;
        // Stepping off either end uses up one of the moves and is allowed as the last one only:
        // from row 0, -1 gives -1 and -2 throws. With row 1 deleted, two steps on from row 0 reach
        // row 3.
        if (pos < 0 || !exists(pos)) {
            pos = pos < 0 ? -1 : m_rows;
            --left;
            if (left > 0)
                throw DbError(QString::fromLatin1(noCurrentRow));
            break;
        }
        if (isLive(pos))
            --left;
    }
    return pos;
}

void Cursor::readAll() const
{
    // Before a refresh there is nothing to read, and the call returns without throwing.
    if (m_refreshed)
        fetch(INT_MAX);
}

int Cursor::recordCount() const
{
    if (!m_refreshed)
        return 0;
    return liveCount();
}

void Cursor::moveFirst()
{
    requireOpen();
    // Moving drops values set but not yet written, and a new row not yet added; update() has to
    // come before the move.
    m_changes.clear();
    m_adding = false;
    int pos = 0;
    while (exists(pos) && !isLive(pos))
        ++pos;
    if (!exists(pos))
        throw DbError(QString::fromLatin1(noCurrentRow));
    m_pos = pos;
}

void Cursor::move(int n)
{
    requireOpen();
    m_changes.clear();
    m_adding = false;
    if (n == 0)
        return;
    // Only moves further out are refused here. From before the first row move(1) reaches the first
    // live row, and from the end move(-1) reaches the last.
    if ((n > 0 && m_pos >= 0 && !exists(m_pos)) || (n < 0 && m_pos < 0))
        throw DbError(QString::fromLatin1(noCurrentRow));
    m_pos = step(m_pos, n);
}

void Cursor::moveNext()
{
    move(1);
}

bool Cursor::atEnd() const
{
    if (!m_refreshed)
        return true;
    // A result whose rows are all deleted counts as at its end wherever the position is.
    return noLiveRows() || (m_pos >= 0 && !exists(m_pos));
}

QVariant Cursor::field(int column) const
{
    requireCurrent();
    if (column < 0 || column >= fieldCount())
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name "
                                     "or ordinal."));
    return value(m_pos, column);
}

int Cursor::fieldCount() const
{
    return m_query ? int(m_query->columns.size()) : 0;
}

QStringList Cursor::texts(int column) const
{
    requireOpen();
    if (column < 0 || column >= fieldCount())
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name "
                                     "or ordinal."));
    QStringList out;
    // liveCount() reads the whole result, so it does more than size the list: the loop below
    // relies on m_rows being final.
    out.reserve(liveCount());
    const int index = m_query->columns[size_t(column)].valueIndex;
    for (int row = 0; row < m_rows; ++row) {
        if (!isLive(row))
            continue;
        const Cell *c = index < 0 ? nullptr : &m_cells[size_t(row) * size_t(m_query->values) + size_t(index)];
        // Stored text goes straight into the list without a QVariant. The rest passes through
        // value(), where an integer 5 becomes "5" and NULL an empty text; a column left out of the
        // stored values costs one query a row.
        if (c && c->type == SQLITE_TEXT)
            out << QString::fromUtf8(m_bytes.data() + c->value, c->size);
        else
            out << value(row, column).toString();
    }
    // Set after the last row, so that refresh() may keep only a result that was listed to its end.
    m_listed = true;
    return out;
}

void Cursor::requireUpdatable() const
{
    requireOpen();
    if (!m_query || !m_query->updatable)
        throw DbError(QStringLiteral("The current query cannot be updated."));
}

// The position stays where it is, so field() goes on reading the old current row until update()
// has written the new one.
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
        // The name is not checked here; an unknown one fails in update(), when the insert is
        // prepared.
        m_newValues.emplace_back(columnName, value);
        return;
    }
    // Matches the column's name in its table, not an alias given in the query; the first match is
    // taken.
    for (int i = 0; i < fieldCount(); ++i)
        if (m_query->columns[size_t(i)].origin.compare(columnName, Qt::CaseInsensitive) == 0) {
            setField(i, value);
            return;
        }
    throw DbError(QStringLiteral("no such column: %1").arg(columnName));
}

void Cursor::setField(int column, const QVariant &value)
{
    requireUpdatable();
    if (m_adding) {
        if (column < 0 || column >= fieldCount())
            throw DbError(QStringLiteral("no such column"));
        m_newValues.emplace_back(m_query->columns[size_t(column)].origin, value);
        return;
    }
    requireCurrent();
    if (column < 0 || column >= fieldCount())
        throw DbError(QStringLiteral("no such column"));
    // A second value for the same column replaces the first. field() gives the stored value until
    // update().
    m_changes[column] = value;
}

// Run after a write, so that the stored cells show what the file really holds, with defaults, type
// conversions and the work of triggers.
void Cursor::loadRow(int row, const QString &table, qint64 id) const
{
    // Only the columns the cursor keeps, as the file stores them now.
    QStringList names;
    std::vector<int> indexes;
    for (const Query::Column &c : m_query->columns)
        if (c.table == table && c.valueIndex >= 0) {
            names << quoted(c.origin);
            indexes.push_back(c.valueIndex);
        }
    if (names.isEmpty())
        return;
    sqlite3_stmt *stmt = statement(
        QStringLiteral("select %1 from %2 where rowid = ?").arg(names.join(QStringLiteral(", ")), quoted(table)));
    Running run(stmt);
    sqlite3_bind_int64(stmt, 1, id);
    const int rc = sqlite3_step(stmt);
    // No row under this rowid is an error here, unlike in value(), because the caller has just
    // written it.
    if (rc != SQLITE_ROW)
        fail(rc == SQLITE_DONE ? SQLITE_NOTFOUND : rc);
    Cell *cells = &m_cells[size_t(row) * size_t(m_query->values)];
    // New text is added at the end of m_bytes, and the old bytes stay there unused until
    // clearRows().
    for (size_t i = 0; i < indexes.size(); ++i)
        cells[indexes[i]] = readCell<Cell>(stmt, int(i), m_bytes);
}

void Cursor::update()
{
    requireUpdatable();
    // The write changes the file state, and a result read only in part would then be dropped and
    // started afresh by fetch(). Reading it to its end first keeps rows and positions as they are.
    m_db->completeReads();
    sqlite3 *db = m_db->handle();
    if (m_adding) {
        // The new row follows every row of the result: read them first.
        fetch(INT_MAX);
        const QString table = m_query->tables.front();
        QStringList names, marks;
        QVariantList values;
        for (const auto &[name, value] : m_newValues) {
            names << quoted(name);
            marks << QStringLiteral("?");
            values << value;
        }
        // SQL has no insert with an empty column list in SQLite, so a row without any value given
        // needs the default values form.
        const QString sql = names.isEmpty()
            ? QStringLiteral("insert into %1 default values").arg(quoted(table))
            : QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(quoted(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        runOn(db, statement(sql), values);
        // Reached only if the insert succeeded: after a throw the new row is still pending, and
        // update() can be called again.
        m_adding = false;
        m_newValues.clear();
        const qint64 id = sqlite3_last_insert_rowid(db);
        // The new cells have type 0, which value() reads as missing. Columns of the query's other
        // tables stay so, as loadRow() fills those of the first table only.
        m_cells.resize(m_cells.size() + size_t(m_query->values));
        for (size_t t = 0; t < m_query->tables.size(); ++t)
            m_rowids.push_back(t == 0 ? id : 0);
        m_deleted.push_back(0);
        // With 4 rows before, the new one gets index 4 and m_rows becomes 5. All the arrays have
        // to be extended before loadRow() writes into the row.
        m_pos = m_rows++;
        loadRow(m_pos, table, id);
        return;
    }
    requireCurrent();
    std::vector<QString> changedTables;
    for (const auto &[column, value] : m_changes) {
        const Query::Column &c = m_query->columns[size_t(column)];
        // Text the row already holds, by the answer of holdsText(), is not written; if that goes
        // for all changes, the file stays untouched and nothing is reloaded.
        if (value.typeId() == QMetaType::QString
            && m_db->holdsText(c.table, c.origin, rowid(m_pos, c.tableIndex), value.toString()))
            continue;
        runOn(db,
              statement(QStringLiteral("update %1 set %2 = ? where rowid = ?").arg(quoted(c.table), quoted(c.origin))),
              {value, rowid(m_pos, c.tableIndex)});
        if (std::find(changedTables.begin(), changedTables.end(), c.table) == changedTables.end())
            changedTables.push_back(c.table);
    }
    // Cleared only after the last write, so a throw above leaves the changes pending.
    m_changes.clear();
    for (const QString &table : changedTables) {
        const int t = int(std::find(m_query->tables.begin(), m_query->tables.end(), table) - m_query->tables.begin());
        loadRow(m_pos, table, rowid(m_pos, t));
    }
}

void Cursor::deleteRow()
{
    requireUpdatable();
    requireCurrent();
    m_db->completeReads();
    // Removes the row of the query's first table only; rows joined to it from other tables stay in
    // the file.
    runOn(m_db->handle(),
          statement(QStringLiteral("delete from %1 where rowid = ?").arg(quoted(m_query->tables.front()))),
          {rowid(m_pos, 0)});
    // The row is marked and not taken out, so that the indexes of the rows after it, and m_pos
    // itself, keep their meaning. Until the next move, field() throws for lack of a current row.
    m_deleted[size_t(m_pos)] = 1;
    ++m_deletedRows;
    m_changes.clear();
}

} // namespace platform
