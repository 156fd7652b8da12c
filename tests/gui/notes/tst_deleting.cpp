// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlineTest.h"

#include "core/common/DateText.h"
#include "core/platform/Clock.h"

#include <QApplication>

using namespace outlinetest;

namespace {

// The level chooses the table. Sorting by key lets the callers compare with a fixed list, whatever
// order the rows are stored in.
QStringList keysOf(const QString &db, int level)
{
    return rows(db, QStringLiteral("select identyfikator from lista%1 order by identyfikator").arg(level));
}

} // namespace

// The fixtures differ by purpose: outline-small for what a delete takes along or leaves when
// refused, outline-five for which neighbour is selected next, and outline-single for what replaces
// the last entry of a list.
class tst_deleting final : public QObject {
    Q_OBJECT

private slots:
    // replacement() compares the stamp of a newly made description, so the time must not move
    // between the delete and the check.
    void init() { platform::Clock::setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 0))); }
    void cleanup() { platform::Clock::setNow({}); }
    void cascade_data();
    void cascade();
    void neighbour_data();
    void neighbour();
    void replacement_data();
    void replacement();
    void refusedDeletesEnd_data();
    void refusedDeletesEnd();
    void noSelectionDeletesNothing();
};

void tst_deleting::cascade_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("select"); // level:row clicked first
    QTest::addColumn<QStringList>("mains");
    QTest::addColumn<QStringList>("secondaries");
    QTest::addColumn<QStringList>("descriptions");

    // "Dom" holds two secondary subjects of three descriptions each.
    QTest::newRow("main subject") << 1 << "1:0" << QStringList{"7", "12"} << QStringList{"20", "22"}
                                  << QStringList{"40", "41"};
    // "Kuchnia" has key 5 and the descriptions 2, 4 and 8; these go with it, while "Ogród" (9)
    // keeps 30, 31 and 35.
    QTest::newRow("secondary subject") << 2 << "2:0" << QStringList{"3", "7", "12"} << QStringList{"9", "20", "22"}
                                       << QStringList{"30", "31", "35", "40", "41"};
    // Row 1 of List(3) is the description with key 4, the only row that may go.
    QTest::newRow("description") << 3 << "3:1" << QStringList{"3", "7", "12"} << QStringList{"5", "9", "20", "22"}
                                 << QStringList{"2", "8", "30", "31", "35", "40", "41"};
}

void tst_deleting::cascade()
{
    QFETCH(int, level);
    QFETCH(QString, select);
    QFETCH(QStringList, mains);
    QFETCH(QStringList, secondaries);
    QFETCH(QStringList, descriptions);

    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    // "2:0" is split into List(2) and row 0.
    click(w.List(select.section(':', 0, 0).toInt()), select.section(':', 1).toInt());
    click(w.usun(level));

    // All three tables are checked at every level, so descriptions left behind without a parent
    // would show, as would a parent deleted by mistake.
    QCOMPARE(keysOf(p->db(), 1), mains);
    QCOMPARE(keysOf(p->db(), 2), secondaries);
    QCOMPARE(keysOf(p->db(), 3), descriptions);
    QCOMPARE(QApplication::focusWidget(), w.List(level));
    QCOMPARE(p->boxes.texts, QStringList());
    // A main subject's delete walks its secondary subjects with the cursor
    // of the search results; what that does to a search in progress is in
    // tst_search's deletionEndsASearchInProgress.
}

void tst_deleting::neighbour_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("noteAfter");

    // The entry after the deleted one moves up into its row and is selected: without C, D stands
    // in row 2. When the last entry goes there is none after it, so the selection steps back from
    // row 4 to row 3.
    QTest::newRow("main subject, middle of five") << 1 << 2 << QStringList{"A", "B", "D", "E"} << 2 << "";
    QTest::newRow("main subject, last of five") << 1 << 4 << QStringList{"A", "B", "C", "D"} << 3 << "";
    QTest::newRow("secondary subject, middle of five") << 2 << 2 << QStringList{"A1", "A2", "A4", "A5"} << 2 << "";
    QTest::newRow("secondary subject, last of five") << 2 << 4 << QStringList{"A1", "A2", "A3", "A4"} << 3 << "";
    // Both description rows end on a4: it moves up into row 2 when a3 goes, and it is the new last
    // entry, row 3, when a5 goes.
    QTest::newRow("description, middle of five") << 3 << 2 << QStringList{"a1", "a2", "a4", "a5"} << 2 << "tekst a4";
    QTest::newRow("description, last of five") << 3 << 4 << QStringList{"a1", "a2", "a3", "a4"} << 3 << "tekst a4";
}

void tst_deleting::neighbour()
{
    QFETCH(int, level);
    QFETCH(int, row);
    QFETCH(QStringList, left);
    QFETCH(int, selected);
    QFETCH(QString, noteAfter);

    auto p = start(QStringLiteral("outline-five.sql"));
    const MainWindow w = p->ui();
    click(w.List(level), row);
    click(w.usun(level));

    QCOMPARE(items(w.List(level)), left);
    // Checking the row alone would not do: the number can be right while the box and the lists
    // below still belong to the deleted entry.
    QCOMPARE(selectedRow(w.List(level)), selected);
    // The selection was handled: the level's box and the lists below follow it.
    QCOMPARE(w.Text(level)->text(), left[selected]);
    // There is no list below level 3.
    if (level < 3)
        QCOMPARE(selectedRow(w.List(level + 1)), 0);
    QCOMPARE(w.teksty()->text(), noteAfter);
    QCOMPARE(p->boxes.texts, QStringList());
}

void tst_deleting::replacement_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QStringList>("outline"); // what the whole outline holds afterwards, keys as '#'
    QTest::addColumn<QStringList>("shown");   // the entries of List(1), List(2), List(3)

    const QString stamp = QStringLiteral("<stamp>");
    for (const QString &text1 : {QStringLiteral("Jedyny"), QStringLiteral("   ")}) {
        // The name the replacement is built from: what Text(1) holds, or "notka" when that is
        // blank.
        const QString n = text1.trimmed().isEmpty() ? QStringLiteral("notka") : text1;
        const QString how = text1.trimmed().isEmpty() ? QStringLiteral("blank Text(1)") : QStringLiteral("named");
        // A replaced main subject is called "notka" whatever Text(1) holds, so both passes of the
        // loop expect the same rows.
        QTest::addRow("main subject, %s", qPrintable(how))
            << 1 << text1 << QStringList{"1|#||notka|", "2|#|#|notka2|", "3|#|#|notka3|" + stamp}
            << QStringList{"notka", "notka2", "notka3"};
        // The description's name extends that of the new secondary subject: "Jedyny" gives
        // "Jedyny2" and then "Jedyny23". Under a replaced main subject it is "notka3" instead, not
        // "notka23". The main subject survives and keeps its key 5.
        QTest::addRow("secondary subject, %s", qPrintable(how))
            << 2 << text1 << QStringList{"1|5||Jedyny|", "2|#|5|" + n + "2|", "3|#|#|" + n + "23|" + stamp}
            << QStringList{"Jedyny", n + "2", n + "23"};
        QTest::addRow("description, %s", qPrintable(how))
            << 3 << text1 << QStringList{"1|5||Jedyny|", "2|6|5|Jedyny podtemat|", "3|#|6|" + n + "3|" + stamp}
            << QStringList{"Jedyny", "Jedyny podtemat", n + "3"};
    }
}

void tst_deleting::replacement()
{
    QFETCH(int, level);
    QFETCH(QString, text1);
    QFETCH(QStringList, outline);
    QFETCH(QStringList, shown);

    // With one entry at each level, deleting any of them would leave its list empty, which is when
    // a replacement is made.
    auto p = start(QStringLiteral("outline-single.sql"));
    const MainWindow w = p->ui();
    // Has to precede the delete, as the replacement takes its name from this box, not from the
    // selected main subject.
    type(w.Text(1), text1);
    click(w.usun(level));

    // Qualified because the local variable outline, fetched above, hides the function of that
    // name.
    const QStringList after = outlinetest::outline(p->db());
    QCOMPARE(after.size(), outline.size());
    QString previousKey;
    for (int i = 0; i < after.size(); ++i) {
        QStringList got = after[i].split(QLatin1Char('|'));
        QStringList want = outline[i].replace(QStringLiteral("<stamp>"), common::dateStamp()).split(QLatin1Char('|'));
        if (want[1] == QLatin1String("#")) {
            // Indexed by level, so element 0 is only padding: a new description, for instance,
            // must have a key above 9.
            const int oldKey[] = {0, 5, 6, 9}; // the fixture's key at each level
            QVERIFY2(got[1].toInt() > oldKey[got[0].toInt()], "a replacement gets a new key");
            want[1] = got[1];
        }
        // Works because the rows come parent first: the new description's '#' turns into the key
        // of the secondary subject compared just before it.
        if (want[2] == QLatin1String("#"))
            want[2] = previousKey;
        QCOMPARE(got, want);
        previousKey = got[1];
    }
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(items(w.List(i)), QStringList{shown[i - 1]});
        QCOMPARE(selectedRow(w.List(i)), 0);
    }
    // With a blank box the expected text is "notka" at each level, even where the main subject
    // itself is kept and List(1) still shows "Jedyny".
    QCOMPARE(w.Text(1)->text(), level == 1 || text1.trimmed().isEmpty() ? QStringLiteral("notka") : text1);
    QCOMPARE(w.teksty()->text(), common::dateStamp());
    QCOMPARE(QApplication::focusWidget(), w.List(level));
    QCOMPARE(p->boxes.texts, QStringList());
}

void tst_deleting::refusedDeletesEnd_data()
{
    QTest::addColumn<int>("level");
    // Pasted into the trigger right after "on", so it may hold a "when" condition as well as the
    // table.
    QTest::addColumn<QString>("refusing"); // the table, and which of its rows

    // One refused row keeps the whole delete from happening: no parent goes
    // while its descriptions stay.
    QTest::newRow("main subject, descriptions refused") << 1 << "lista3";
    QTest::newRow("main subject, secondary subjects refused") << 1 << "lista2";
    QTest::newRow("secondary subject, descriptions refused") << 2 << "lista3";
    // Key 4 lies between the other descriptions of "Kuchnia", 2 and 8, which the trigger lets go.
    // They must still be there afterwards, so stopping at the refused row is not enough.
    QTest::newRow("secondary subject, one description refused") << 2 << "lista3 when old.identyfikator = 4";
    QTest::newRow("description refused") << 3 << "lista3";
}

void tst_deleting::refusedDeletesEnd()
{
    QFETCH(int, level);
    QFETCH(QString, refusing);

    auto p = start(QStringLiteral("outline-small.sql"),
                   QStringLiteral("create trigger refuse before delete on %1 begin select raise(abort, 'odmowa'); end;")
                       .arg(refusing));
    const MainWindow w = p->ui();
    const QStringList before = outline(p->db());
    const QStringList shown = items(w.List(level));
    click(w.usun(level));

    // The whole outline is compared, not just the chosen level, so a partly done delete shows
    // wherever it happened.
    QCOMPARE(outline(p->db()), before);
    QCOMPARE(items(w.List(level)), shown);
    QCOMPARE(selectedRow(w.List(level)), 0);
    QCOMPARE(
        p->boxes.texts,
        QStringList{QStringLiteral("Nic nie zostało usunięte: baza danych %1 odrzuciła zmianę: odmowa.").arg(p->db())});
    QCOMPARE(QApplication::focusWidget(), w.List(level));
}

// With nothing selected the current key may belong to an entry the user no
// longer sees; nothing is deleted.
void tst_deleting::noSelectionDeletesNothing()
{
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    click(w.List(1), 2); // "Pusty": List(2) emptied, the current secondary subject is still "Kuchnia"
    // Selecting "Pusty" brings up a message of its own; it is dropped so that the last check sees
    // only what the deletes say.
    p->boxes.texts.clear();
    const QStringList before = outline(p->db());
    click(w.usun(2));
    // The other way to have no selection: here the current entry is cleared directly, while
    // List(2) had no entries to select.
    clearCurrent(w.List(3));
    click(w.usun(3));
    QCOMPARE(outline(p->db()), before);
    // A delete with nothing selected is passed over silently, not reported as an error.
    QCOMPARE(p->boxes.texts, QStringList());
}

QTEST_MAIN(tst_deleting)
#include "tst_deleting.moc"
