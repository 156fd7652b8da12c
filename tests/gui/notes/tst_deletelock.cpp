// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlineTest.h"

#include <QApplication>
#include <QCheckBox>

using namespace outlinetest;

// A delete while another program holds the notes file: nothing is deleted,
// the lists keep showing what the file holds, one message says why, and the
// program waits for the other program once, not once per row.

namespace {

// "Ogród" (key 9, under "Dom") gets 17 descriptions more: 20 in all.
const QString twentyDescriptions = QStringLiteral(
    "with recursive n(i) as (select 1 union all select i + 1 from n where i < 17) "
    "insert into lista3 (identyfikatorlisty2, nazwa3, tekst) select 9, 'opis ' || i, 'tekst ' || i from n;");

// Counts the waits for a lock on the program's connection: each starts with
// a call for its first retry. Gives up at once, so that the test does not
// wait; how long one wait lasts is the connection's busy timeout.
int countWait(void *waits, int retry)
{
    if (retry == 0)
        ++*static_cast<int *>(waits);
    return 0;
}

// What each list should show: the rows of its level in the file, under the
// entries selected above it.
QList<QStringList> fileLevels(const QWidget *window, const QString &db)
{
    const QList<qint64> keys = chosenKeys(window, db);
    return {rows(db, QStringLiteral("select nazwa1 from lista1 order by identyfikator")),
            rows(db,
                 QStringLiteral("select nazwa2 from lista2 where identyfikatorlisty1 = %1 order by identyfikator")
                     .arg(keys.at(0))),
            rows(db,
                 QStringLiteral("select nazwa3 from lista3 where identyfikatorlisty2 = %1 order by identyfikator")
                     .arg(keys.at(1)))};
}

QList<QStringList> shownLevels(const MainWindow &w)
{
    return {items(w.List(1)), items(w.List(2)), items(w.List(3))};
}

QList<int> selection(const MainWindow &w)
{
    return {selectedRow(w.List(1)), selectedRow(w.List(2)), selectedRow(w.List(3))};
}

} // namespace

class tst_deletelock final : public QObject {
    Q_OBJECT

private slots:
    void nothingIsDeleted_data();
    void nothingIsDeleted();
};

void tst_deletelock::nothingIsDeleted_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("hold");
    QTest::addColumn<bool>("polish");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<int>>("rowsLeft"); // lista1, lista2, lista3 once the delete is let through

    // %1 is the database file.
    const QString pl = QStringLiteral("Nic nie zostało usunięte: baza danych %1 jest używana przez inny program; "
                                      "zakończ tamten program i spróbuj ponownie.");
    const QString en = QStringLiteral("Nothing was deleted: the database %1 is in use by another program; end that "
                                      "program and try again.");
    // The outline holds 3 main subjects, 4 secondary subjects and 25 descriptions.
    QTest::newRow("main subject, writing") << 1 << int(Writing) << true << pl << QList<int>{2, 2, 2};
    QTest::newRow("secondary subject, writing") << 2 << int(Writing) << true << pl << QList<int>{3, 3, 5};
    QTest::newRow("description, writing") << 3 << int(Writing) << true << pl << QList<int>{3, 4, 24};
    QTest::newRow("secondary subject, writing, English") << 2 << int(Writing) << false << en << QList<int>{3, 3, 5};
    // The program cannot even read: the delete stops at its start.
    QTest::newRow("secondary subject, writing exclusively")
        << 2 << int(WritingExclusively) << true << pl << QList<int>{3, 3, 5};
    // The rows go in the program's transaction; the other program's read
    // keeps it from committing them.
    QTest::newRow("main subject, reading") << 1 << int(Reading) << true << pl << QList<int>{2, 2, 2};
    QTest::newRow("secondary subject, reading") << 2 << int(Reading) << true << pl << QList<int>{3, 3, 5};
}

void tst_deletelock::nothingIsDeleted()
{
    QFETCH(int, level);
    QFETCH(int, hold);
    QFETCH(bool, polish);
    QFETCH(QString, message);
    QFETCH(QList<int>, rowsLeft);

    auto p = start(QStringLiteral("outline-small.sql"), twentyDescriptions);
    QVERIFY(p->w);
    const MainWindow w = p->ui();
    if (!polish)
        QTest::mouseClick(control<QCheckBox>(p->w.get(), QStringLiteral("jezyk")), Qt::LeftButton);
    click(w.List(2), 1); // "Ogród"
    click(w.List(3), 4); // "opis 2"
    QCOMPARE(items(w.List(3)).size(), 20);
    const QStringList before = outline(p->db());
    const QList<QStringList> shown = shownLevels(w);
    const QList<int> selected = selection(w);
    p->boxes.texts.clear();

    int waits = 0;
    sqlite3_busy_handler(p->connection, countWait, &waits);
    OtherProgram other(p->db(), Hold(hold));
    QVERIFY(other.holding());
    click(w.usun(level));

    QCOMPARE(p->boxes.texts, QStringList{message.arg(p->db())});
    QCOMPARE(waits, 1);
    other.release();
    QCOMPARE(outline(p->db()), before);
    QCOMPARE(shownLevels(w), shown);
    QCOMPARE(selection(w), selected);
    QCOMPARE(shownLevels(w), fileLevels(p->w.get(), p->db()));
    QCOMPARE(QApplication::focusWidget(), w.List(level));

    // With the file free again the same delete goes through.
    p->boxes.texts.clear();
    click(w.usun(level));
    QCOMPARE(p->boxes.texts, QStringList());
    QList<int> counts;
    for (int i = 1; i <= 3; ++i)
        counts << rows(p->db(), QStringLiteral("select count(*) from lista%1").arg(i)).first().toInt();
    QCOMPARE(counts, rowsLeft);
    QCOMPARE(shownLevels(w), fileLevels(p->w.get(), p->db()));
}

QTEST_MAIN(tst_deletelock)
#include "tst_deletelock.moc"
