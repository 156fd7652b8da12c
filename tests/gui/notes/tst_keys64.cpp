// SPDX-License-Identifier: GPL-3.0-or-later
// Keys are SQLite's own 64-bit integers: an entry keyed past 32 bits is
// told from the entry its lower bits would name, and a key counted past
// 2147483647 keeps its children under it, also after a restart.
#include "gui/notes/OutlineTest.h"

#include "core/common/DateText.h"
#include "core/platform/Clock.h"

using namespace outlinetest;

namespace {

// Runs the whole program on small databases and checks, through the tables and the visible lists,
// that a key too wide for 32 bits survives clicking, deleting, saving and adding. Each test starts
// the program on a named SQL script, works the lists and buttons as a user would, then reads the
// tables back with plain queries. The helpers find controls by name and index, list one table's
// keys, and replace the running window by a new one on the same data.
QListWidget *list(wexli *w, int index)
{
    return testsupport::control<QListWidget>(w, QStringLiteral("List"), index);
}

QPushButton *button(wexli *w, const char *name, int index)
{
    return testsupport::control<QPushButton>(w, QString::fromLatin1(name), index);
}

// The level picks the table, so 2 reads lista2. The order by makes the expected lists independent
// of the order in which rows are stored.
QStringList keys(const QString &db, int level)
{
    return rows(db, QStringLiteral("select identyfikator from lista%1 order by identyfikator").arg(level));
}

// Runs the program again on the same data folder, as a new start would.
void restart(Program &p)
{
    // The old window is destroyed before the new one is made; a plain assignment would start the
    // second program while the first was still alive.
    p.w.reset();
    p.w = testsupport::startProgram();
    QVERIFY(p.w);
    // Only a visible window whose first list has no current row is resized, one pixel taller and
    // back, so it ends at the size it had.
    if (p.w->isVisible() && list(p.w.get(), 1)->currentRow() < 0) {
        const QSize size = p.w->size();
        p.w->resize(size + QSize(0, 1));
        p.w->resize(size);
    }
}

} // namespace

class tst_keys64 final : public QObject {
    Q_OBJECT

private slots:
    // The time is pinned because the last test compares a note stored early on with a date stamp
    // taken at its end.
    void init() { platform::Clock::setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 0))); }
    void cleanup() { platform::Clock::setNow({}); }

    void deletingTheLongKeyDeletesOnlyIt_data();
    void deletingTheLongKeyDeletesOnlyIt();
    void savingIntoTheLongKeyWritesOnlyIt();
    void addingPastTheLargest32BitKey();
};

void tst_keys64::deletingTheLongKeyDeletesOnlyIt_data()
{
    QTest::addColumn<QString>("path"); // level:row clicked, one after another
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("mains");
    QTest::addColumn<QStringList>("secondaries");
    QTest::addColumn<QStringList>("descriptions");

    // 4294967297 is 2^32 + 1, so its lower 32 bits read 1. A key cut to 32 bits would delete entry
    // 1 and leave the long one standing.
    QTest::newRow("description") << "3:1" << 3 << QStringList{"1", "4294967297"} << QStringList{"1", "2", "4294967297"}
                                 << QStringList{"1", "2", "3"};
    // Description 2 goes as well, because deleting a subject takes along what hangs under it,
    // while description 1 must stay.
    QTest::newRow("secondary subject") << "2:1" << 2 << QStringList{"1", "4294967297"} << QStringList{"1", "2"}
                                       << QStringList{"1", "3", "4294967297"};
    // The long key in lista2 stays here: it belongs to another main subject and merely has the
    // same number as the one deleted.
    QTest::newRow("main subject") << "1:1" << 1 << QStringList{"1"} << QStringList{"1", "4294967297"}
                                  << QStringList{"1", "2", "4294967297"};
}

void tst_keys64::deletingTheLongKeyDeletesOnlyIt()
{
    QFETCH(QString, path);
    QFETCH(int, level);
    QFETCH(QStringList, mains);
    QFETCH(QStringList, secondaries);
    QFETCH(QStringList, descriptions);

    auto p = start(QStringLiteral("outline-longkeys.sql"));
    wexli *w = p->w.get();
    // "3:1" splits into list 3 and row 1; rows count from zero, so this is the second entry.
    click(list(w, path.section(':', 0, 0).toInt()), path.section(':', 1).toInt());
    click(button(w, "usun", level));

    // All three tables are compared, since a wrong key at one level would also remove the wrong
    // children below it.
    QCOMPARE(keys(p->db(), 1), mains);
    QCOMPARE(keys(p->db(), 2), secondaries);
    QCOMPARE(keys(p->db(), 3), descriptions);
    QCOMPARE(p->boxes.texts, QStringList());
}

void tst_keys64::savingIntoTheLongKeyWritesOnlyIt()
{
    auto p = start(QStringLiteral("outline-longkeys.sql"));
    wexli *w = p->w.get();
    click(list(w, 3), 1);
    auto *note = testsupport::control<platform::RichTextView>(w, QStringLiteral("teksty"));
    // Shows that the click loaded the long key's own note before anything is typed over it.
    QCOMPARE(note->text(), QStringLiteral("b"));
    note->setFocus();
    note->selectAll();
    typeText(note, QStringLiteral("nowy"));
    click(button(w, "zapisztekst", 0));

    // Both descriptions lie under secondary subject 1, so the query shows the written row beside
    // the one a shortened key would have hit, which must still hold "a".
    QCOMPARE(rows(p->db(),
                  QStringLiteral("select identyfikator, tekst from lista3 where identyfikatorlisty2 = 1 "
                                 "order by identyfikator")),
             (QStringList{"1|a", "4294967297|nowy"}));
    QCOMPARE(p->boxes.texts, QStringList());
}

void tst_keys64::addingPastTheLargest32BitKey()
{
    // Every table's next key is 2147483648, one past what 32 bits hold.
    auto p = start(QStringLiteral("outline-single.sql"),
                   QStringLiteral("update lista1 set identyfikator = 2147483647;"
                                  "update lista2 set identyfikator = 2147483647, identyfikatorlisty1 = 2147483647;"
                                  "update lista3 set identyfikator = 2147483647, identyfikatorlisty2 = 2147483647;"));
    wexli *w = p->w.get();
    type(testsupport::control<QLineEdit>(w, QStringLiteral("Text"), 1), QStringLiteral("Nowy"));
    click(button(w, "dodaj", 1));

    QCOMPARE(rows(p->db(), QStringLiteral("select identyfikator, nazwa1 from lista1 order by 1")),
             (QStringList{"2147483647|Jedyny", "2147483648|Nowy"}));
    // Adding a main subject also creates one entry on each lower level, and each must carry
    // 2147483648 as its parent key. In a signed 32-bit number that value would wrap to
    // -2147483648.
    QCOMPARE(rows(p->db(), QStringLiteral("select identyfikator, identyfikatorlisty1, nazwa2 from lista2 order by 1")),
             (QStringList{"2147483647|2147483647|Jedyny podtemat", "2147483648|2147483648|Nowy2"}));
    QCOMPARE(rows(p->db(), QStringLiteral("select identyfikator, identyfikatorlisty2, nazwa3 from lista3 order by 1")),
             (QStringList{"2147483647|2147483647|Jedyny opis", "2147483648|2147483648|Nowy3"}));
    QCOMPARE(items(list(w, 2)), QStringList{"Nowy2"});
    QCOMPARE(items(list(w, 3)), QStringList{"Nowy3"});

    restart(*p);
    // The earlier pointer died with the old window, so it has to be fetched again.
    w = p->w.get();
    click(list(w, 1), 1);
    QCOMPARE(items(list(w, 2)), QStringList{"Nowy2"});
    QCOMPARE(items(list(w, 3)), QStringList{"Nowy3"});
    QCOMPARE(testsupport::control<platform::RichTextView>(w, QStringLiteral("teksty"))->text(), common::dateStamp());
    QCOMPARE(p->boxes.texts, QStringList());
}

QTEST_MAIN(tst_keys64)
#include "tst_keys64.moc"
