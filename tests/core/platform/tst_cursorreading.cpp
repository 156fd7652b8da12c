// SPDX-License-Identifier: GPL-3.0-or-later
// How far the cursor reads: up to the row a move reaches, the rows a list
// was filled from kept while the file is unchanged, every change seen, and
// no lock on the file held between calls.
#include "core/notes/Queries.h"
#include "core/notes/Schema.h"
#include "core/platform/Cursor.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace notes;
using platform::Cursor;
using platform::DbError;

namespace {

// init fills lista3 with this many descriptions, keyed 100 to 1099, so a row's key is its position
// plus 100. The limits on runs and the expected counts below are worked out from it.
constexpr int rowCount = 1000;

// Counts the rows of the descriptions' query that SQLite hands out, and the
// statements it starts.
class Trace final {
public:
    // SQLite keeps this object's address until the destructor takes it back, which is why copying
    // is ruled out. A connection has one trace callback at a time, so a second Trace on the same
    // connection would replace this one.
    explicit Trace(sqlite3 *db) : m_db(db)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_ROW | SQLITE_TRACE_STMT, &Trace::record, this);
    }
    // The connection must still be open here, so a Trace has to end before its database does.
    ~Trace() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    Trace(const Trace &) = delete;
    Trace &operator=(const Trace &) = delete;
    // Grows only for rows of the descriptions' query; rows of other statements are left out by
    // record.
    int rows = 0;
    QStringList statements;
    // Runs of the descriptions' query (the pragma that checks the file is another).
    int runs() const { return int(statements.filter(QStringLiteral("identyfikatorlisty2=")).size()); }
    void clear()
    {
        rows = 0;
        statements.clear();
    }

private:
    // A static function, since SQLite calls it through a C pointer; the object comes back as the
    // context argument. Row and statement events both pass the prepared statement, so sqlite3_sql
    // gives the text for either kind.
    static int record(unsigned kind, void *self, void *stmt, void *)
    {
        auto *t = static_cast<Trace *>(self);
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(stmt)));
        if (kind != SQLITE_TRACE_ROW)
            t->statements << sql;
        else if (sql.contains(QLatin1String("identyfikatorlisty2=")))
            ++t->rows;
        return 0;
    }
    sqlite3 *m_db;
};

// A second connection, as another program has one.
class Other final {
public:
    explicit Other(const QString &path)
    {
        // Opened without the flag that creates files, so the path must already be a database; a
        // wrong path gives an error instead of a new empty file.
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    }
    // sqlite3_close does nothing on a null pointer, so the initial value of m_db is enough if no
    // handle was ever set.
    ~Other() { sqlite3_close(m_db); }
    Other(const Other &) = delete;
    Other &operator=(const Other &) = delete;
    // Returns SQLite's own result code, which lets a test compare it with SQLITE_OK and so notice
    // a lock.
    int exec(const char *sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3 *m_db = nullptr;
};

// Takes a position counted from 0 and gives the key as text: row 7 has the key 107.
QString key(int row)
{
    return QString::number(100 + row);
}

} // namespace

// Each test starts with one secondary subject, key 2, that holds all rowCount descriptions. Trace
// counts what the cursor makes SQLite do, and Other changes the same file from a separate
// connection, so both the cost of reading and the freshness of the rows can be checked.
class TestCursorReading final : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<platform::Database> db;
    // Kept as a member because Other opens the same file by its path.
    QString path;

    // Called a second time on the same cursor, this is the way a test asks for the list again: the
    // cursor may then use rows it has kept or must read the file anew.
    void openDescriptions(Cursor &c)
    {
        c.setRecordSource(Query::withKey(Query::descriptionsOf, 2));
        c.refresh();
    }

private slots:
    void init()
    {
        path = dir.filePath(QStringLiteral("r.db"));
        QFile::remove(path);
        db = openNotesDatabase(path);
        db->exec(QStringLiteral("insert into lista1 values (1, 'm'); insert into lista2 values (2, 1, 's');"));
        // The recursive part goes on while i is below rowCount - 1, so i runs from 0 to 999 and
        // the last row gets the key 1099. Name and text carry the same number, which lets a test
        // tell from either which row it has.
        db->exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                                "insert into lista3 select 100 + i, 2, 'opis ' || i, 'tekst ' || i from n")
                     .arg(rowCount - 1));
    }
    void cleanup() { db.reset(); }

    void readsNoFurtherThanTheRowReached_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("first") << 0;
        QTest::newRow("tenth") << 10;
        QTest::newRow("middle") << rowCount / 2;
    }
    void readsNoFurtherThanTheRowReached()
    {
        QFETCH(int, position);
        Cursor c(db.get());
        // Started before the first refresh, so the statements of the whole opening are counted as
        // well.
        Trace trace(db->handle());
        openDescriptions(c);
        c.moveFirst();
        c.move(position);
        QCOMPARE(c.field(DescriptionColumn::key).toString(), key(position));
        // The first row once, then a second run up to the position.
        QVERIFY2(trace.rows <= position + 2, qPrintable(QString::number(trace.rows)));
        // For position 10 the two runs hand out 1 and 11 rows, 12 in all, which is just the limit
        // of position + 2 above.
        QVERIFY(trace.runs() <= 2);
        // Read after the counts are checked, since a note text is fetched separately, by its row.
        QCOMPARE(c.field(DescriptionColumn::text).toString(), QStringLiteral("tekst %1").arg(position));
    }

    void walkingReadsEveryRowInOrder()
    {
        Cursor c(db.get());
        Trace trace(db->handle());
        openDescriptions(c);
        QStringList keys;
        // If the runs reach 1, 2, 4 and so on rows, the eleventh reaches 1024 and covers all 1000.
        // The limit of 12 below leaves one run to spare, whereas a new run for each row would need
        // 1000.
        for (c.moveFirst(); !c.atEnd(); c.moveNext())
            keys << c.field(DescriptionColumn::key).toString();
        QCOMPARE(keys.size(), rowCount);
        QCOMPARE(keys.first(), key(0));
        QCOMPARE(keys.last(), key(rowCount - 1));
        // Each further run at least doubles what has been read.
        QVERIFY2(trace.runs() <= 12, qPrintable(QString::number(trace.runs())));
        QCOMPARE(c.recordCount(), rowCount);
        // The walk ended one place behind the last row, so a step back must land on that row.
        c.move(-1);
        QCOMPARE(c.field(DescriptionColumn::key).toString(), key(rowCount - 1));
    }

    // One cursor walks while another of the connection, or the walker
    // itself, deletes: the walk still meets every row it started with once.
    void aWalkKeepsItsRowsWhileTheConnectionWrites_data()
    {
        QTest::addColumn<bool>("walkerDeletes");
        QTest::newRow("another cursor deletes") << false;
        QTest::newRow("the walker deletes") << true;
    }
    void aWalkKeepsItsRowsWhileTheConnectionWrites()
    {
        QFETCH(bool, walkerDeletes);
        // Both cursors use the same connection, so the deletions are visible to the walker at
        // once, without any commit by another program.
        Cursor walker(db.get());
        Cursor deleter(db.get());
        openDescriptions(walker);
        QStringList met;
        for (walker.moveFirst(); !walker.atEnd(); walker.moveNext()) {
            // The key is taken before the row is deleted, as it is needed afterwards both for the
            // list and for the other cursor's query.
            const QString k = walker.field(DescriptionColumn::key).toString();
            met << k;
            if (walkerDeletes) {
                walker.deleteRow();
            } else {
                deleter.setRecordSource(Query::withKey(Query::descriptionById, k.toLongLong()));
                deleter.refresh();
                deleter.deleteRow();
            }
        }
        // A walk that looked up positions in the shrinking table would skip rows: with key 100
        // deleted, position 1 would hold 102, and only every second row would be met, 500 in all.
        QCOMPARE(met.size(), rowCount);
        QCOMPARE(met.last(), key(rowCount - 1));
        QCOMPARE(db->scalar(QStringLiteral("select count(*) from lista3")).toInt(), 0);
    }

    void listedRowsAreKeptWhileTheFileIsUnchanged()
    {
        Cursor c(db.get());
        openDescriptions(c);
        const QStringList names = c.texts(DescriptionColumn::name);
        QCOMPARE(names.size(), rowCount);
        QCOMPARE(names.at(7), QStringLiteral("opis 7"));

        // Made after the names were read, so its counters show only what the second opening costs.
        Trace trace(db->handle());
        openDescriptions(c);
        c.moveFirst();
        c.move(rowCount - 1);
        QCOMPARE(c.field(DescriptionColumn::key).toString(), key(rowCount - 1));
        // Going to the last row needs no run of the query at all, because the rows kept from texts
        // still match the file.
        QCOMPARE(trace.runs(), 0);
        QCOMPARE(trace.rows, 0);
        QCOMPARE(c.field(DescriptionColumn::text).toString(), QStringLiteral("tekst %1").arg(rowCount - 1));
    }

    // Whoever writes, the next refresh gives the file's rows.
    void everyChangeIsSeen_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::newRow("another program") << "other";
        QTest::newRow("another cursor") << "cursor";
        QTest::newRow("this cursor") << "self";
        QTest::newRow("a new table") << "schema";
    }
    void everyChangeIsSeen()
    {
        QFETCH(QString, writer);
        Cursor c(db.get());
        openDescriptions(c);
        // The result is not used; the call makes the cursor read and keep the whole list, so that
        // there are old rows which the refresh further down must not give back.
        c.texts(DescriptionColumn::name);
        int expected = rowCount + 1;
        if (writer == QLatin1String("other")) {
            Other other(path);
            QCOMPARE(other.exec("insert into lista3 values (5000, 2, 'nowy', '')"), SQLITE_OK);
        } else if (writer == QLatin1String("cursor")) {
            Cursor writerCursor(db.get());
            writerCursor.setRecordSource(Query::withKey(Query::descriptionsJoined, 2));
            writerCursor.refresh();
            writerCursor.addNew();
            writerCursor.setField(DescriptionColumn::IdentyfikatorListy2, 2);
            writerCursor.setField(DescriptionColumn::nazwa3, QStringLiteral("nowy"));
            writerCursor.update();
        } else if (writer == QLatin1String("self")) {
            c.moveFirst();
            c.deleteRow();
            expected = rowCount - 1;
        } else {
            // Changes the structure of the file but none of the listed rows, so the count must
            // stay the same.
            db->exec(QStringLiteral("create table other (x)"));
            expected = rowCount;
        }
        openDescriptions(c);
        QCOMPARE(c.recordCount(), expected);
        const QStringList names = c.texts(DescriptionColumn::name);
        QCOMPARE(names.size(), expected);
        // An added row comes last, since its key, 5000 or a generated one, is above 1099. Deleting
        // the first row, key 100, leaves opis 1 at the top. The new table changes neither end, so
        // there the count alone is checked.
        if (expected > rowCount)
            QCOMPARE(names.last(), QStringLiteral("nowy"));
        else if (expected < rowCount)
            QCOMPARE(names.first(), QStringLiteral("opis 1"));
    }

    // A change between two calls of one walk: the rest comes from the file
    // as it is now, never a mix of before and after.
    void aChangeBetweenCallsReadsAfresh()
    {
        Cursor c(db.get());
        openDescriptions(c);
        c.moveFirst();
        Other other(path);
        QCOMPARE(other.exec("delete from lista3 where identyfikator = 100"), SQLITE_OK);
        // Position 1 is counted in the file as it is now: 101 has moved up to position 0, so the
        // row reached is 102, which is key(2). A row kept from before the change would have given
        // 101.
        c.move(1);
        QCOMPARE(c.field(DescriptionColumn::key).toString(), key(2));
        QCOMPARE(c.recordCount(), rowCount - 1);
    }

    void noLockIsHeldBetweenCalls()
    {
        Cursor c(db.get());
        openDescriptions(c);
        c.moveFirst();
        c.move(5); // the result is read in part
        Other other(path);
        // With the busy timeout at 0 the other connection does not wait, so a read lock left over
        // from the partly read result would show up as a result other than SQLITE_OK.
        QCOMPARE(other.exec("pragma busy_timeout = 0; begin exclusive; "
                            "update lista3 set nazwa3 = 'inny' where identyfikator = 900; commit"),
                 SQLITE_OK);
        c.moveFirst();
        // Position 800 is the row with key 900, the one just renamed.
        c.move(800);
        QCOMPARE(c.field(DescriptionColumn::name).toString(), QStringLiteral("inny"));
    }

    void rowsReadInARolledBackTransactionAreNotKept()
    {
        Cursor c(db.get());
        // The transaction is on the cursor's own connection, so the cursor sees the deletion
        // before it is committed and lists 999 rows.
        db->exec(QStringLiteral("begin"));
        db->exec(QStringLiteral("delete from lista3 where identyfikator = 100"));
        openDescriptions(c);
        QCOMPARE(c.texts(DescriptionColumn::name).size(), rowCount - 1);
        db->exec(QStringLiteral("rollback"));
        openDescriptions(c);
        // The rollback puts the file back as it was, so the 999 rows read inside the transaction
        // may not be reused: all 1000 must be listed.
        QCOMPARE(c.texts(DescriptionColumn::name).size(), rowCount);
    }

    // A failure of the engine carries its result code, what was being done
    // and the file; the cursor's own (no current row) has code 0.
    void failuresCarryTheEnginesCode_data()
    {
        QTest::addColumn<QString>("cause");
        // SQLITE_READONLY_DBMOVED and SQLITE_CONSTRAINT_TRIGGER are extended result codes, so a
        // DbError carrying just the primary code would fail those rows.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("action");
        QTest::newRow("another program writes") << "locked" << SQLITE_BUSY << int(DbError::Action::Write);
        QTest::newRow("folder deleted") << "gone" << SQLITE_READONLY_DBMOVED << int(DbError::Action::Write);
        QTest::newRow("a row refused") << "refused" << SQLITE_CONSTRAINT_TRIGGER << int(DbError::Action::Write);
        QTest::newRow("no current row") << "norow" << 0 << int(DbError::Action::Other);
    }
    void failuresCarryTheEnginesCode()
    {
        QFETCH(QString, cause);
        QFETCH(int, code);
        QFETCH(int, action);
        // A folder of its own, because one of the causes deletes it with everything in it.
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("f.db"));
        auto fdb = openNotesDatabase(file);
        fdb->exec(QStringLiteral("insert into lista1 values (1, 'm')"));
        Other other(file);
        // begin immediate takes the write lock and keeps it until the other connection closes.
        // Reading still works meanwhile, so moveFirst succeeds and it is the update that fails.
        if (cause == QLatin1String("locked"))
            QCOMPARE(other.exec("begin immediate; insert into lista1 values (7, 'x')"), SQLITE_OK);
        // Deleted while the database is open: on Unix the open file can still be read, so the
        // trouble shows only at the write.
        if (cause == QLatin1String("gone"))
            QVERIFY(QDir(folder.path()).removeRecursively());
        if (cause == QLatin1String("refused"))
            fdb->exec(
                QStringLiteral("create trigger no before update on lista1 begin select raise(abort, 'nie'); end"));

        Cursor c(fdb.get());
        c.setRecordSource(Query::mainSubjects);
        c.refresh();
        try {
            // Has to succeed whatever the cause; were the read to fail, the action reported for
            // the first three causes would not be Write.
            c.moveFirst();
            if (cause == QLatin1String("norow")) {
                // There is one main subject, so this step leaves the cursor without a current row
                // for the field call below.
                c.move(1);
                c.field(MainColumn::name);
            } else {
                c.setField(MainColumn::name, QStringLiteral("nowa"));
                c.update();
            }
            QFAIL("no failure");
        } catch (const platform::DbError &e) {
            QCOMPARE(e.code(), code);
            QCOMPARE(int(e.action()), action);
            if (code == 0) {
                QVERIFY(e.message().contains(QLatin1String("current record")));
            } else {
                QCOMPARE(e.message().isEmpty(), false);
                // Only the last part of the path is compared, so the form in which the folder is
                // written does not matter.
                QCOMPARE(QFileInfo(e.file()).fileName(), QStringLiteral("f.db"));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestCursorReading)
#include "tst_cursorreading.moc"
