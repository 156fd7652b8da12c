// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/notes/Queries.h"
#include "core/notes/Schema.h"
#include "core/platform/Cursor.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace notes;
using platform::Cursor;
using platform::DbError;

// Runs Cursor against a real notes database file, which init makes anew for each test. The usual
// path is setRecordSource, then refresh, then moves or an addNew, setField and update sequence,
// with field reading the current row. Many tests put their rows in with plain SQL and read the
// outcome back through db->scalar, so what the cursor reports is compared with what the file
// holds. Errors are expected as DbError, matched by a part of their text.
class TestCursor final : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after dir, so it is destroyed first and the file is closed before its folder is
    // removed.
    std::unique_ptr<platform::Database> db;

    // Leaves the cursor on the added row, which is how callers can read the generated key with
    // field(0) straight afterwards. It sets the record source anew and refreshes, so the row the
    // cursor stood on before is lost.
    void addMain(Cursor &c, const QString &name)
    {
        c.setRecordSource(Query::mainSubjects);
        c.refresh();
        c.addNew();
        c.setField(QStringLiteral("nazwa1"), name);
        c.update();
    }

private slots:
    void init()
    {
        const QString path = dir.filePath(QStringLiteral("c.db"));
        // The folder lives as long as the test object, so the file of the previous test is still
        // there and its rows would leak into this one.
        QFile::remove(path);
        db = openNotesDatabase(path);
    }
    void cleanup() { db.reset(); }

    void generatedKeyIsReadableAndIncreasing()
    {
        Cursor c(db.get());
        addMain(c, QStringLiteral("a"));
        const int first = c.field(0).toInt();
        addMain(c, QStringLiteral("b"));
        const int second = c.field(0).toInt();
        QVERIFY(second > first);
        // Deleting the newest row does not let its key come back.
        c.deleteRow();
        // If a and b got the keys 1 and 2, c must get 3 or more: taking the highest key left plus
        // one would give 2 again, and anything still referring to the deleted row would then point
        // at c.
        addMain(c, QStringLiteral("c"));
        QVERIFY(c.field(0).toInt() > second);
        c.setRecordSource(Query::mainSubjects);
        c.refresh();
        QCOMPARE(c.recordCount(), 2);
        c.moveFirst();
        // Counted from the first row, so this is position 1, the second of the two rows left, a
        // and c.
        c.move(1);
        QCOMPARE(c.field(1).toString(), QStringLiteral("c"));
    }

    void emptyAndLongTextRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        // A null QString, not just an empty one; the read at the end of the test must still give a
        // text that is not null.
        QTest::newRow("empty") << QString();
        QTest::newRow("crlf and polish") << QStringLiteral("Zażółć\r\ngęślą\r\n");
        QTest::newRow("1 MB") << QString(1 << 20, QLatin1Char('x'));
    }
    void emptyAndLongTextRoundTrip()
    {
        QFETCH(QString, text);
        // The description added below belongs to the secondary subject with key 2, so that row and
        // its main subject go in first.
        testsupport::execSql(db->path(),
                             QStringLiteral("insert into lista1 values (1, 'm'); "
                                            "insert into lista2 values (2, 1, 's');"));
        Cursor c(db.get());
        c.setRecordSource(Query::withKey(Query::descriptionsJoined, 2));
        c.refresh();
        c.addNew();
        c.setField(QStringLiteral("IdentyfikatorListy2"), 2);
        c.setField(QStringLiteral("nazwa3"), QStringLiteral("d"));
        c.setField(QStringLiteral("Tekst"), text);
        c.update();
        // The generated key can be read right after update, without a refresh.
        QVERIFY(c.field(0).toInt() > 0);
        // The row was added through the joined query and is read back through another one, so the
        // text has to come from the table and not from what the cursor was given.
        c.setRecordSource(Query::withKey(Query::descriptionsOf, 2));
        c.refresh();
        QCOMPARE(c.recordCount(), 1);
        QCOMPARE(c.field(3).toString(), text);
        // Checked apart from the comparison above, because QString treats a null and an empty
        // string as equal there.
        QCOMPARE(c.field(3).toString().isNull(), false);
    }

    void joinedQueryKeepsFirstTablesPositions()
    {
        testsupport::execSql(db->path(),
                             QStringLiteral("insert into lista1 values (7, 'main');"
                                            "insert into lista2 values (9, 7, 'sec');"));
        Cursor c(db.get());
        c.setRecordSource(Query::withKey(Query::secondaryJoined, 7));
        c.refresh();
        QCOMPARE(c.recordCount(), 1);
        QCOMPARE(c.field(0).toInt(), 9);
        QCOMPARE(c.field(1).toInt(), 7);
        QCOMPARE(c.field(2).toString(), QStringLiteral("sec"));
        QCOMPARE(c.field(3).toInt(), 7); // lista1.identyfikator
        QCOMPARE(c.field(4).toString(), QStringLiteral("main"));
        c.addNew();
        c.setField(QStringLiteral("IdentyfikatorListy1"), 7);
        c.setField(QStringLiteral("nazwa2"), QStringLiteral("added"));
        c.update();
        QCOMPARE(c.field(2).toString(), QStringLiteral("added"));
        // Adding through a joined query must write to its first table alone: lista2 goes from one
        // row to two, while lista1 keeps its single row.
        QCOMPARE(db->scalar(QStringLiteral("select count(*) from lista2 where identyfikatorlisty1 = 7")).toInt(), 2);
        QCOMPARE(db->scalar(QStringLiteral("select count(*) from lista1")).toInt(), 1);
    }

    void stableOrderAndLongKeys()
    {
        testsupport::execSql(db->path(),
                             QStringLiteral("insert into lista1 values (1234567, 'm');"
                                            "insert into lista2 values (3000001, 1234567, 'b');"
                                            "insert into lista2 values (20, 1234567, 'a');"
                                            "insert into lista2 values (999999, 1234567, 'c');"));
        Cursor c(db.get());
        QStringList first, second;
        // The same query is run twice with one cursor, so that an order which changes from one
        // refresh to the next is noticed.
        for (QStringList *names : {&first, &second}) {
            c.setRecordSource(Query::withKey(Query::secondaryOf, 1234567));
            c.refresh();
            for (c.moveFirst(); !c.atEnd(); c.moveNext())
                *names << c.field(2).toString();
        }
        // The order is by key as a number: 20, 999999, 3000001 gives a, c, b. Compared as text the
        // keys would give a, b, c, and the order of insertion would be b, a, c.
        QCOMPARE(first, (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("b")}));
        QCOMPARE(second, first);
    }

    void updateAndDeleteByPosition()
    {
        testsupport::execSql(db->path(), QStringLiteral("insert into lista1 values (1, 'a'), (5, 'b'), (8, 'c');"));
        Cursor c(db.get());
        c.setRecordSource(Query::mainSubjects);
        c.refresh();
        c.moveFirst();
        // Position 1 is the row with key 5. The keys leave gaps, so an update that mistook the
        // position for the key would rename the row with key 1 instead.
        c.move(1);
        c.setField(1, QStringLiteral("renamed"));
        c.update();
        QCOMPARE(db->scalar(QStringLiteral("select nazwa1 from lista1 where identyfikator = 5")).toString(),
                 QStringLiteral("renamed"));
        // Deleting while walking: the deleted row stays current, moveNext goes on.
        int seen = 0;
        for (c.moveFirst(); !c.atEnd(); c.moveNext()) {
            c.deleteRow();
            ++seen;
        }
        QCOMPARE(seen, 3);
        // The deleted rows stayed in the walk until its end, yet they no longer count once they
        // have gone from the file.
        QCOMPARE(c.recordCount(), 0);
        QCOMPARE(db->scalar(QStringLiteral("select count(*) from lista1")).toInt(), 0);
    }

    void failuresCarryTheirText_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bad query") << "badquery"
                                   << "no such table: missing";
        QTest::newRow("move first on empty") << "movefirst"
                                             << "current record";
        QTest::newRow("field before first") << "before"
                                            << "current record";
        QTest::newRow("move past end") << "pastend"
                                       << "current record";
        QTest::newRow("refused row") << "refused"
                                     << "NOT NULL constraint failed";
    }
    void failuresCarryTheirText()
    {
        QFETCH(QString, what);
        QFETCH(QString, expected);
        Cursor c(db.get());
        c.setRecordSource(Query::mainSubjects);
        c.refresh();
        // The query set up above is a good one and stays outside the try, so an error caught here
        // comes from the case under test.
        try {
            if (what == QLatin1String("badquery")) {
                // Both calls are inside the try, so the test does not depend on which of them
                // reports the missing table.
                c.setRecordSource(QStringLiteral("select * from missing"));
                c.refresh();
            } else if (what == QLatin1String("movefirst")) {
                c.moveFirst();
            } else if (what == QLatin1String("before")) {
                addMain(c, QStringLiteral("x"));
                // The refresh drops the position addMain left behind, so the moves below start
                // from a plain listing of one row.
                c.refresh();
                c.moveFirst();
                c.move(-1);
                c.field(0);
            } else if (what == QLatin1String("pastend")) {
                addMain(c, QStringLiteral("x"));
                c.refresh();
                c.moveFirst();
                // With one row in the list this goes beyond the end, and the move itself has to
                // fail, as no field is read after it.
                c.move(3);
            } else {
                c.addNew();
                // An invalid QVariant stands for SQL NULL, which the column refuses when update
                // writes the row.
                c.setField(QStringLiteral("nazwa1"), QVariant());
                c.update();
            }
            QFAIL("no error");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        }
    }

    // A level's rows are listed without reading their note texts; a text is
    // read, by its row, only when asked for.
    void listingDoesNotReadNoteTexts()
    {
        testsupport::execSql(db->path(), QStringLiteral("insert into lista3 values (1, 2, 'n', 'short');"));
        int reads = 0;
        // For SQLITE_TRACE_STMT the last argument is the SQL text of the statement being started.
        // The lambda must capture nothing to convert to a C function pointer, so the counter
        // travels through the context pointer.
        sqlite3_trace_v2(
            db->handle(), SQLITE_TRACE_STMT,
            [](unsigned, void *ctx, void *, void *x) {
                if (QByteArray(static_cast<const char *>(x)).contains("tekst"))
                    ++*static_cast<int *>(ctx);
                return 0;
            },
            &reads);
        Cursor c(db.get());
        c.setRecordSource(Query::withKey(Query::descriptionsOf, 2));
        c.refresh();
        QCOMPARE(c.field(2).toString(), QStringLiteral("n"));
        // Listing the rows and reading a name must not start a statement that mentions tekst; the
        // field(3) below then starts exactly one.
        QCOMPARE(reads, 0);
        QCOMPARE(c.field(3).toString(), QStringLiteral("short"));
        QCOMPARE(reads, 1);
        // The callback holds the address of the local counter, and the connection lives on after
        // this method, so the trace is taken off first.
        sqlite3_trace_v2(db->handle(), 0, nullptr, nullptr);
    }
};

QTEST_GUILESS_MAIN(TestCursor)
#include "tst_cursor.moc"
