// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/QueryPlan.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace platform {

namespace {

// Turns a query text and its columns' sources into the statement that a cursor prepares. of()
// decides whether the query is updatable, numbers the kept values and lets narrow() write the
// column list over the star; useRowidAliases() may later run narrow() again with fewer rowids.
// Both passes start from m_written, so m_star stays a valid offset. In the narrowed statement the
// kept values come first and the rowids follow in table order.
QString quoted(const QString &identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

const QRegularExpression &selectStar()
{
    // Group 1 is the star alone, so its offset can be replaced; "select *, x from t" does not
    // match.
    static const QRegularExpression re(QStringLiteral("^\\s*select\\s+(\\*)\\s+from\\s"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Whether two columns name the same column of the same table: the rows of
// such a result cannot be told apart by one rowid per table.
bool repeats(const std::vector<QueryPlan::Column> &columns)
{
    for (size_t i = 0; i < columns.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (columns[i].table == columns[j].table
                && columns[i].origin.compare(columns[j].origin, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

} // namespace

QueryPlan QueryPlan::of(const QString &sql, const std::vector<ColumnSource> &sources)
{
    QueryPlan plan;
    plan.sql = sql;
    plan.m_written = sql;
    plan.columns.resize(sources.size());
    bool haveOrigins = true;
    for (size_t i = 0; i < sources.size(); ++i) {
        if (!sources[i].known) {
            haveOrigins = false;
            continue;
        }
        Column &c = plan.columns[i];
        c.table = sources[i].table;
        c.origin = sources[i].origin;
        c.lazy = sources[i].declaredType.compare(QLatin1String("LONGTEXT"), Qt::CaseInsensitive) == 0;
    }
    const QRegularExpressionMatch star = selectStar().match(sql);
    plan.updatable = star.hasMatch() && haveOrigins && !sources.empty() && !repeats(plan.columns);
    // Read-only: nothing can be fetched later by rowid, so no column stays lazy and valueIndex
    // equals the column's position.
    if (!plan.updatable) {
        for (Column &c : plan.columns) {
            c.lazy = false;
            c.valueIndex = plan.values++;
        }
        return plan;
    }
    plan.m_star = star.capturedStart(1);
    for (Column &c : plan.columns) {
        auto it = std::find(plan.tables.begin(), plan.tables.end(), c.table);
        if (it == plan.tables.end()) {
            plan.tables.push_back(c.table);
            // push_back may move the storage, so the iterator is taken anew before the index is
            // computed from it.
            it = plan.tables.end() - 1;
        }
        c.tableIndex = int(it - plan.tables.begin());
        if (!c.lazy)
            c.valueIndex = plan.values++;
    }
    plan.rowidValue.assign(plan.tables.size(), -1);
    plan.narrow(std::vector<bool>(plan.tables.size(), true));
    return plan;
}

void QueryPlan::narrow(const std::vector<bool> &withRowid)
{
    QStringList list;
    for (const Column &c : columns)
        if (c.valueIndex >= 0)
            list << quoted(c.table) + QLatin1Char('.') + quoted(c.origin);
    // With 3 kept values and 2 tables the rowids land in columns 3 and 4; if table 0 is skipped,
    // its entry stays -1 and table 1 gets column 3.
    rowidColumn.assign(tables.size(), -1);
    int next = values;
    for (size_t t = 0; t < tables.size(); ++t)
        if (withRowid[t]) {
            list << quoted(tables[t]) + QStringLiteral(".rowid");
            rowidColumn[t] = next++;
        }
    sql = m_written;
    sql.replace(m_star, 1, list.join(QStringLiteral(", ")));
}

bool QueryPlan::useRowidAliases(const std::vector<QString> &rowidOrigins)
{
    if (!updatable)
        return false;
    std::vector<bool> withRowid(tables.size(), true);
    bool aliased = false;
    for (size_t t = 0; t < tables.size() && t < rowidOrigins.size(); ++t) {
        if (rowidOrigins[t].isEmpty())
            continue;
        for (const Column &c : columns)
            if (c.tableIndex == int(t) && c.valueIndex >= 0
                && c.origin.compare(rowidOrigins[t], Qt::CaseInsensitive) == 0) {
                // From here the rowid is read from this value, and narrow() leaves the table's
                // rowidColumn at -1.
                rowidValue[t] = c.valueIndex;
                withRowid[t] = false;
                aliased = true;
            }
    }
    if (aliased)
        narrow(withRowid);
    return aliased;
}

} // namespace platform
