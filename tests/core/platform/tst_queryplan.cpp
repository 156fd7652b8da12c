// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/QueryPlan.h"

#include <QTest>

using platform::ColumnSource;
using platform::QueryPlan;

namespace {

// Sets the first field to true, where the default-made source below leaves it unset; the default
// type is one that is read with the row, not lazily.
ColumnSource col(const char *table, const char *origin, const char *type = "INTEGER")
{
    return {true, QString::fromLatin1(table), QString::fromLatin1(origin), QString::fromLatin1(type)};
}

const ColumnSource expression = {};

} // namespace

// addColumn and QFETCH carry cells by meta type, so the vectors are declared here, outside any
// namespace and before the class that uses them.
Q_DECLARE_METATYPE(std::vector<ColumnSource>)
Q_DECLARE_METATYPE(std::vector<int>)

// What a cursor runs for a query text, from the text and its columns'
// sources: which queries can be written through, the narrowed text without
// the long columns, and where each table's rowid is read.
class TestQueryPlan final : public QObject {
    Q_OBJECT
private slots:
    // Both index columns count positions in the result of the narrowed query, where the values
    // come first and the rowids follow them.
    void plan_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<std::vector<ColumnSource>>("sources");
        QTest::addColumn<bool>("updatable");
        QTest::addColumn<QString>("narrowed");
        QTest::addColumn<std::vector<int>>("valueIndexes"); // per column, -1 for a lazy one
        QTest::addColumn<std::vector<int>>("rowidColumns"); // per table

        const std::vector<ColumnSource> lista1 = {col("lista1", "identyfikator"), col("lista1", "nazwa1", "TEXT")};
        QTest::newRow("select *, one table")
            << "select * from lista1 order by identyfikator" << lista1 << true
            << R"(select "lista1"."identyfikator", "lista1"."nazwa1", "lista1".rowid from lista1 order by identyfikator)"
            << std::vector<int>{0, 1} << std::vector<int>{2};
        // Only the star is replaced; letter case, tab and line break around it stay as typed.
        QTest::newRow("any case and spacing")
            << "  SELECT\t*\nFROM lista1" << lista1 << true
            << "  SELECT\t\"lista1\".\"identyfikator\", \"lista1\".\"nazwa1\", \"lista1\".rowid\nFROM lista1"
            << std::vector<int>{0, 1} << std::vector<int>{2};
        // The long column gets -1 and takes no place in the result, so the rowid stands at 3
        // although the table has four columns.
        QTest::newRow("a long text is left out")
            << "select * from lista3 where identyfikatorlisty2 = ?"
            << std::vector<ColumnSource>{col("lista3", "identyfikator"), col("lista3", "identyfikatorlisty2"),
                                         col("lista3", "nazwa3", "TEXT"), col("lista3", "tekst", "longtext")}
            << true
            << R"(select "lista3"."identyfikator", "lista3"."identyfikatorlisty2", "lista3"."nazwa3", "lista3".rowid from lista3 where identyfikatorlisty2 = ?)"
            << std::vector<int>{0, 1, 2, -1} << std::vector<int>{3};
        // Rowids come in the order in which the tables first appear among the sources: three
        // values at 0 to 2, then lista1 at 3 and lista2 at 4. The join text after the star is
        // carried over as it is.
        QTest::newRow("two tables, a rowid each")
            << "select * from lista1 join lista2 on lista2.identyfikatorlisty1 = lista1.identyfikator"
            << std::vector<ColumnSource>{col("lista1", "identyfikator"), col("lista2", "identyfikator"),
                                         col("lista2", "nazwa2", "TEXT")}
            << true
            << R"(select "lista1"."identyfikator", "lista2"."identyfikator", "lista2"."nazwa2", "lista1".rowid, "lista2".rowid from lista1 join lista2 on lista2.identyfikatorlisty1 = lista1.identyfikator)"
            << std::vector<int>{0, 1, 2} << std::vector<int>{3, 4};
        // The sources hold the bare names a"b and x"y; the doubling is done when the plan writes
        // them into the text.
        QTest::newRow("a quote in a name is doubled")
            << "select * from \"a\"\"b\"" << std::vector<ColumnSource>{col("a\"b", "x\"y")} << true
            << R"(select "a""b"."x""y", "a""b".rowid from "a""b")" << std::vector<int>{0} << std::vector<int>{1};

        // Read-only: run as written, every column a value.
        const QString named = QStringLiteral("select identyfikator, nazwa1 from lista1");
        // The sources are the same as in the first row, so it is the text alone that makes this
        // one read-only.
        QTest::newRow("named columns") << named << lista1 << false << named << std::vector<int>{0, 1}
                                       << std::vector<int>{};
        const QString withExpression = QStringLiteral("select * from (select 1 as x)");
        // The text does begin with "select * from", but its column comes from no table, so there
        // is no rowid to write through.
        QTest::newRow("an expression column") << withExpression << std::vector<ColumnSource>{expression} << false
                                              << withExpression << std::vector<int>{0} << std::vector<int>{};
        const QString selfJoin = QStringLiteral("select * from lista1 a, lista1 b");
        // One origin column turns up twice, the second time in capitals, so the comparison has to
        // ignore case. Rowids are addressed by table name, and that name cannot tell a from b.
        QTest::newRow("the same table twice")
            << selfJoin << std::vector<ColumnSource>{col("lista1", "identyfikator"), col("lista1", "IDENTYFIKATOR")}
            << false << selfJoin << std::vector<int>{0, 1} << std::vector<int>{};
        const QString noColumns = QStringLiteral("select * from t");
        // With no sources there is nothing to put in place of the star, so the text must stay
        // whole.
        QTest::newRow("no columns") << noColumns << std::vector<ColumnSource>{} << false << noColumns
                                    << std::vector<int>{} << std::vector<int>{};
        const QString longRead = QStringLiteral("select tekst from lista3");
        // The type alone does not make a column lazy: in a read-only query it keeps its index 0,
        // because the text still asks for it.
        QTest::newRow("a long text read by name is read")
            << longRead << std::vector<ColumnSource>{col("lista3", "tekst", "LONGTEXT")} << false << longRead
            << std::vector<int>{0} << std::vector<int>{};
    }
    void plan()
    {
        QFETCH(QString, sql);
        QFETCH(std::vector<ColumnSource>, sources);
        QFETCH(bool, updatable);
        QFETCH(QString, narrowed);
        QFETCH(std::vector<int>, valueIndexes);
        QFETCH(std::vector<int>, rowidColumns);
        const QueryPlan plan = QueryPlan::of(sql, sources);
        QCOMPARE(plan.updatable, updatable);
        QCOMPARE(plan.sql, narrowed);
        std::vector<int> indexes;
        for (const QueryPlan::Column &c : plan.columns)
            indexes.push_back(c.valueIndex);
        QCOMPARE(indexes, valueIndexes);
        QCOMPARE(plan.rowidColumn, rowidColumns);
        // The number of values is also the position of the first rowid, so lazy columns must not
        // be counted.
        QCOMPARE(plan.values, int(std::count_if(indexes.begin(), indexes.end(), [](int i) { return i >= 0; })));
    }

    // Only a query that begins "select * from " is written through; letter
    // case and the white space between the words do not matter.
    void starQuery_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("narrowed"); // empty: read-only, run as written

        // CR LF counts as white space between the words and is kept in the narrowed text.
        QTest::newRow("capitals, tab and line break") << "SELECT\t*\r\nFROM t"
                                                      << "SELECT\t\"t\".\"a\", \"t\".rowid\r\nFROM t";
        QTest::newRow("spaces around") << "  select  *  from  t"
                                       << R"(  select  "t"."a", "t".rowid  from  t)";
        // SQL itself would accept this text and the next one; the plan asks for white space on
        // both sides of the star and otherwise runs the query as written.
        QTest::newRow("no space after the star") << "select *from t" << QString();
        QTest::newRow("no space before the star") << "select* from t" << QString();
        // "from" has to end at white space, or a longer word would pass as a match of its first
        // four letters.
        QTest::newRow("a longer word than from") << "select * fromage t" << QString();
        QTest::newRow("ends after from") << "select * from" << QString();
        QTest::newRow("another word first") << "explain select * from t" << QString();
        QTest::newRow("a longer word than select") << "selected * from t" << QString();
    }
    void starQuery()
    {
        QFETCH(QString, sql);
        QFETCH(QString, narrowed);
        // The one source is an ordinary table column in every row, so only the wording of the
        // query can change the outcome.
        const QueryPlan plan = QueryPlan::of(sql, {col("t", "a")});
        QCOMPARE(plan.updatable, !narrowed.isEmpty());
        QCOMPARE(plan.sql, narrowed.isEmpty() ? sql : narrowed);
    }

    // An integer primary key is the rowid under its own name: its value
    // serves, and the rowid is not read twice.
    void rowidAliases()
    {
        // Three values at 0 to 2 put the two rowids at 3 and 4 before any alias is known.
        QueryPlan plan =
            QueryPlan::of(QStringLiteral("select * from lista1, lista2"),
                          {col("lista1", "identyfikator"), col("lista2", "nazwa2", "TEXT"), col("lista2", "klucz")});
        QCOMPARE(plan.rowidColumn, (std::vector<int>{3, 4}));
        // lista1's rowid is its identyfikator; lista2's has no name of its own.
        QVERIFY(plan.useRowidAliases({QStringLiteral("IDENTYFIKATOR"), QStringLiteral("rowid")}));
        // The names are given one per table, in table order, and match without regard to case.
        // Only lista1's rowid is dropped from the text, and the true result says that the text has
        // changed.
        QCOMPARE(
            plan.sql,
            QStringLiteral(R"(select "lista1"."identyfikator", "lista2"."nazwa2", "lista2"."klucz", "lista2".rowid )"
                           R"(from lista1, lista2)"));
        // For each table, rowidValue gives the value that serves as rowid and rowidColumn the
        // extra column, with -1 for the one not in use. Dropping lista1's rowid moves lista2's
        // from 4 to 3, so a position read before this call no longer holds.
        QCOMPARE(plan.rowidValue, (std::vector<int>{0, -1}));
        QCOMPARE(plan.rowidColumn, (std::vector<int>{-1, 3}));

        // No alias: nothing to prepare again.
        QueryPlan plain = QueryPlan::of(QStringLiteral("select * from t"), {col("t", "a")});
        const QString before = plain.sql;
        // An empty name stands for a table without an alias; false means the statement already
        // prepared still fits the text.
        QVERIFY(!plain.useRowidAliases({QString()}));
        QCOMPARE(plain.sql, before);
        QCOMPARE(plain.rowidValue, (std::vector<int>{-1}));

        // A lazy column is never the rowid: it is not in the row's values.
        QueryPlan lazy = QueryPlan::of(QStringLiteral("select * from t"), {col("t", "a", "LONGTEXT"), col("t", "b")});
        // "a" does match a column, but one with value index -1. The rowid must go on being read by
        // itself, at 1 after the single value b.
        QVERIFY(!lazy.useRowidAliases({QStringLiteral("a")}));
        QCOMPARE(lazy.rowidColumn, (std::vector<int>{1}));
    }
};

// The plan works on text alone, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestQueryPlan)
#include "tst_queryplan.moc"
