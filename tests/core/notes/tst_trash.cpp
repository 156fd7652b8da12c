// SPDX-License-Identifier: GPL-3.0-or-later
// Restores the outline cannot take as it was: a parent gone without the
// trash, a key that another program took meanwhile.
#include "support/TestSupport.h"

#include "core/notes/Schema.h"
#include "core/notes/Trash.h"
#include "core/platform/Transaction.h"

#include <QTest>

#include <sqlite3.h>

using namespace testsupport;

namespace {

// Joins a row's columns with '|' in select order, so a whole query compares as a list: lista2's
// row (20, 10, 'B') behind the literal 2 reads "2|20|10|B".
QStringList rowsOf(const platform::Database &db, const QString &sql)
{
    QStringList out;
    platform::Statement stmt = db.prepare(sql);
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
        QStringList columns;
        for (int i = 0; i < sqlite3_column_count(stmt.get()); ++i)
            columns << platform::Database::columnValue(stmt.get(), i).toString();
        out << columns.join(u'|');
    }
    return out;
}

// The leading literal tells which table a row came from, and order by 2 sorts each table by its
// key, so the expected lists go table by table with rising keys.
QStringList outlineOf(const platform::Database &db)
{
    return rowsOf(db, QStringLiteral("select 1, identyfikator, nazwa1 from lista1 order by 2"))
        + rowsOf(db, QStringLiteral("select 2, * from lista2 order by 2"))
        + rowsOf(db,
                 QStringLiteral("select 3, identyfikator, identyfikatorlisty2, nazwa3 || ':' || tekst from "
                                "lista3 order by 2"));
}

} // namespace

class tst_trash final : public QObject {
    Q_OBJECT

private slots:
    void restoreWhatChanged_data();
    void restoreWhatChanged();
};

void tst_trash::restoreWhatChanged_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<qint64>("key");
    QTest::addColumn<QString>("meanwhile"); // another program's SQL after the delete
    QTest::addColumn<QStringList>("after");

    // Only note 30 went through the trash, so note 31 stays lost. Subject 20 returns under its old
    // key, named notka2, below a new main subject 11, because key 10 still belongs to A.
    QTest::newRow("secondary subject gone without the trash")
        << 3 << qint64(30)
        << "delete from lista3 where identyfikatorlisty2 = 20; delete from lista2 where "
           "identyfikator = 20;"
        << QStringList{"1|10|A", "1|11|notka", "2|20|11|notka2", "3|30|20|C:tekst C"};
    // Subject 20 returns with its parent key 10, which is free again, so a main subject is made
    // under that same key, named notka instead of A.
    QTest::newRow("main subject gone without the trash")
        << 2 << qint64(20) << "delete from lista1 where identyfikator = 10;"
        << QStringList{"1|10|notka", "2|20|10|B", "3|30|20|C:tekst C", "3|31|20|D:tekst D"};
    // The other program's row 30 is left alone, and C takes 32, one past the highest key 31.
    QTest::newRow("key taken meanwhile") << 3 << qint64(30) << "insert into lista3 values (30, 20, 'X', 'inny');"
                                         << QStringList{"1|10|A", "2|20|10|B", "3|30|20|X:inny", "3|31|20|D:tekst D",
                                                        "3|32|20|C:tekst C"};
}

void tst_trash::restoreWhatChanged()
{
    QFETCH(int, level);
    QFETCH(qint64, key);
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, after);

    DataFolder folder;
    auto db = notes::openNotesDatabase(folder.file(QStringLiteral("wexli.db")));
    sqlite3_exec(db->handle(),
                 "insert into lista1 values (10, 'A'); insert into lista2 values (20, 10, 'B');"
                 "insert into lista3 values (30, 20, 'C', 'tekst C'), (31, 20, 'D', 'tekst D');",
                 nullptr, nullptr, nullptr);
    {
        // keep runs while the rows are still there, before the deletes; one transaction makes the
        // trash entry and the deletes take effect together.
        platform::Transaction transaction(*db);
        notes::trash::keep(*db, level, key);
        if (level == 3) {
            db->exec(QStringLiteral("delete from lista3 where identyfikator = ?"), {key});
        } else {
            db->exec(QStringLiteral("delete from lista3 where identyfikatorlisty2 = ?"), {key});
            db->exec(QStringLiteral("delete from lista2 where identyfikator = ?"), {key});
        }
        transaction.commit();
    }
    // sqlite3_exec runs every statement of the string, and the first case has two. A refused one
    // must stop the test, or restore would meet an outline nobody changed.
    QCOMPARE(sqlite3_exec(db->handle(), meanwhile.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);

    const QList<notes::trash::Entry> entries = notes::trash::entries(*db);
    // One delete makes one entry, even at level 2, where it took three rows.
    QCOMPARE(entries.size(), 1);
    notes::trash::restore(*db, entries.first().id);
    QCOMPARE(outlineOf(*db), after);
    QVERIFY(notes::trash::entries(*db).isEmpty());
}

QTEST_GUILESS_MAIN(tst_trash)
#include "tst_trash.moc"
