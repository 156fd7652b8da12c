// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlineTest.h"

#include "gui/platform/Twips.h"

#include <QApplication>

#include <sqlite3.h>

using namespace outlinetest;

namespace {

const QString crlf = QStringLiteral("\r\n");

// Collects the statements that the program's connection runs.
int traceStatement(unsigned, void *context, void *stmt, void *)
{
    char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(stmt));
    static_cast<QStringList *>(context)->append(QString::fromUtf8(sql));
    sqlite3_free(sql);
    return 0;
}

// How many of the statements read note texts (or every column).
qsizetype notesRead(const QStringList &statements)
{
    return statements.filter(QRegularExpression(QStringLiteral("tekst|\\*"), QRegularExpression::CaseInsensitiveOption))
        .size();
}

} // namespace

class tst_navigation final : public QObject {
    Q_OBJECT

private slots:
    void showingSelectsFirstNote();
    void click_data();
    void click();
    void autoSelectOffLeavesNoteAndFocusMoveLoadsNothing();
    void keys_data();
    void keys();
    void keysInEmptyList();
    void noSelection();
    void everyClickReadsTheDatabase();
    void listsNeverReadNoteTexts();
};

void tst_navigation::showingSelectsFirstNote()
{
    auto p = start(QStringLiteral("outline-small.sql"));
    QVERIFY(p->w);
    const MainWindow w = p->ui();
    QCOMPARE(selectedRow(w.List(1)), 0);
    QCOMPARE(items(w.List(2)), (QStringList{"Kuchnia", "Ogród"}));
    QCOMPARE(selectedRow(w.List(2)), 0);
    QCOMPARE(items(w.List(3)), (QStringList{"Przepisy", "Zakupy", "Sprzęt"}));
    QCOMPARE(selectedRow(w.List(3)), 0);
    QCOMPARE(w.teksty()->text(), "Zupa" + crlf + "barszcz czerwony");
    QCOMPARE(w.teksty()->selStart(), 0);
    QCOMPARE(w.teksty()->selLength(), 0);
    QTRY_VERIFY(showsColor(w.teksty()->viewport(), platform::winColor(0x5A0054)));
    QCOMPARE(QApplication::focusWidget(), w.List(1));
    QCOMPARE(p->boxes.texts, QStringList());
}

void tst_navigation::click_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QList<int>>("keys"); // main, secondary, description
    QTest::addColumn<QStringList>("list2");
    QTest::addColumn<QStringList>("list3");
    QTest::addColumn<QList<int>>("selected"); // in List(1), List(2), List(3)
    QTest::addColumn<QStringList>("boxes");   // Text(1), Text(2), Text(3)
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("messages");
    QTest::addColumn<int>("saved"); // the description a save of the note text writes into

    const QStringList dom{"Kuchnia", "Ogród"};
    const QStringList kuchnia{"Przepisy", "Zakupy", "Sprzęt"};
    const QString zupa = "Zupa" + crlf + "barszcz czerwony";
    QTest::newRow("main subject") << "1:1" << QList<int>{7, 20, 40} << QStringList{"Projekty", "Bez opisów"}
                                  << QStringList{"Plan", "Budżet"} << QList<int>{1, 0, 0}
                                  << QStringList{"Praca", "Projekty", "Plan"} << "Q1" + crlf + "Q2" << 0 << 40;
    QTest::newRow("back to the first") << "1:1,1:0" << QList<int>{3, 5, 2} << dom << kuchnia << QList<int>{0, 0, 0}
                                       << QStringList{"Dom", "Kuchnia", "Przepisy"} << zupa << 0 << 2;
    QTest::newRow("secondary subject") << "2:1" << QList<int>{3, 9, 30} << dom
                                       << QStringList{"Róże", "Tulipany", "Trawa"} << QList<int>{0, 1, 0}
                                       << QStringList{"Dom", "Ogród", "Róże"} << "podlać" << 0 << 30;
    QTest::newRow("third description") << "3:2" << QList<int>{3, 5, 8} << dom << kuchnia << QList<int>{0, 0, 2}
                                       << QStringList{"Dom", "Kuchnia", "Sprzęt"} << "garnek" + crlf + crlf + "patelnia"
                                       << 0 << 8;
    QTest::newRow("empty note text") << "2:1,3:2" << QList<int>{3, 9, 35} << dom
                                     << QStringList{"Róże", "Tulipany", "Trawa"} << QList<int>{0, 1, 2}
                                     << QStringList{"Dom", "Ogród", "Trawa"} << "" << 0 << 35;
    // The failures keep what the lower levels showed and tell the engine's text.
    QTest::newRow("main subject without secondary subjects")
        << "1:2" << QList<int>{12, 5, 2} << QStringList{} << kuchnia << QList<int>{2, -1, 0}
        << QStringList{"Dom", "Kuchnia", "Przepisy"} << zupa << 1 << 2;
    // The program stands on the subject without descriptions: a save finds no row.
    QTest::newRow("secondary subject without descriptions")
        << "1:1,2:1" << QList<int>{7, 22, 40} << QStringList{"Projekty", "Bez opisów"} << QStringList{"Plan", "Budżet"}
        << QList<int>{1, 1, 0} << QStringList{"Praca", "Projekty", "Plan"} << "Q1" + crlf + "Q2" << 1 << 0;
}

void tst_navigation::click()
{
    QFETCH(QString, path);
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, list2);
    QFETCH(QStringList, list3);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, boxes);
    QFETCH(QString, note);
    QFETCH(int, messages);
    QFETCH(int, saved);

    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    clickPath(p->w.get(), path);

    QCOMPARE(chosenKeys(p->w.get(), p->db()), QList<qint64>(keys.cbegin(), keys.cend()));
    QCOMPARE(items(w.List(2)), list2);
    QCOMPARE(items(w.List(3)), list3);
    QCOMPARE((QList<int>{selectedRow(w.List(1)), selectedRow(w.List(2)), selectedRow(w.List(3))}), selected);
    QCOMPARE((QStringList{w.Text(1)->text(), w.Text(2)->text(), w.Text(3)->text()}), boxes);
    QCOMPARE(w.teksty()->text(), note);
    QCOMPARE(w.teksty()->selStart(), 0);
    QCOMPARE(w.teksty()->selLength(), 0);
    QCOMPARE(p->boxes.texts.size(), messages);
    for (const QString &text : p->boxes.texts)
        QVERIFY(!text.isEmpty());
    QCOMPARE(p->boxes.buttons, QList<platform::MessageBox::Buttons>(messages, platform::MessageBox::Buttons::Ok));
    QCOMPARE(savedInto(*p), saved);
    // A save that lands nowhere says so; one that lands says nothing.
    QStringList after = p->boxes.texts.mid(0, messages);
    if (!saved)
        after << QStringLiteral("Tekst nie został zapisany: nie znaleziono w bazie danych opisu zaznaczonego na "
                                "liście. Tekst pozostaje w polu i można go zapisać ponownie.");
    QCOMPARE(p->boxes.texts, after);
}

// A search walks down to its find choosing the entry of each level with
// nothing chosen in the list below it: only the found note is read.
void tst_navigation::autoSelectOffLeavesNoteAndFocusMoveLoadsNothing()
{
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    QStringList statements;
    sqlite3_trace_v2(p->connection, SQLITE_TRACE_STMT, traceStatement, &statements);
    type(w.Text2(), QStringLiteral("tulip"));
    outlinetest::click(w.SzukajOpis());
    sqlite3_trace_v2(p->connection, 0, nullptr, nullptr);
    // The found row's text, and the same once more as the find is shown.
    QCOMPARE(notesRead(statements), 2);
    QCOMPARE(items(w.List(3)), (QStringList{"Róże", "Tulipany", "Trawa"}));
    QCOMPARE(selectedRow(w.List(3)), 1);
    QCOMPARE(chosenKeys(p->w.get(), p->db()), (QList<qint64>{3, 9, 31}));
    QCOMPARE(w.Text(2)->text(), QStringLiteral("Ogród"));
    QCOMPARE(w.Text(3)->text(), QStringLiteral("Tulipany"));
    QCOMPARE(w.teksty()->text(), QStringLiteral("wykopać cebulki"));

    // A list so filled, with nothing chosen, takes the focus without loading.
    outlinetest::click(w.List(3), 2); // "Trawa", an empty note
    clearCurrent(w.List(3));
    w.List(2)->setFocus();
    QTest::keyClick(w.List(2), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), w.List(3));
    QCOMPARE(selectedRow(w.List(3)), -1);
    QCOMPARE(w.List(3)->currentRow(), -1);
    QCOMPARE(w.Text(3)->text(), QStringLiteral("Trawa"));
    QCOMPARE(w.teksty()->text(), QString());
    QCOMPARE(p->boxes.texts, QStringList());

    // The first key press in it is the user's choice and loads the entry.
    QTest::keyClick(w.List(3), Qt::Key_Down);
    QCOMPARE(selectedRow(w.List(3)), 0);
    QCOMPARE(w.teksty()->text(), QStringLiteral("podlać"));
}

void tst_navigation::keys_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("focusLevel");
    QTest::addColumn<int>("selectedAfter");
    QTest::addColumn<QString>("noteAfter");

    QTest::newRow("Right from 1") << 1 << 0 << int(Qt::Key_Right) << 2 << 0 << "Zupa";
    QTest::newRow("Right from 2") << 2 << 0 << int(Qt::Key_Right) << 3 << 0 << "Zupa";
    QTest::newRow("Right from 3 wraps to 1") << 3 << 0 << int(Qt::Key_Right) << 1 << 0 << "Zupa";
    QTest::newRow("Left from 3") << 3 << 1 << int(Qt::Key_Left) << 2 << 1 << "mleko, chleb";
    QTest::newRow("Left from 2") << 2 << 0 << int(Qt::Key_Left) << 1 << 0 << "Zupa";
    QTest::newRow("Left from 1 wraps to 3") << 1 << 0 << int(Qt::Key_Left) << 3 << 0 << "Zupa";
    QTest::newRow("Down on the last entry") << 3 << 2 << int(Qt::Key_Down) << 3 << 0 << "Zupa";
    QTest::newRow("Up on the first entry") << 3 << 0 << int(Qt::Key_Up) << 3 << 2 << "garnek";
    QTest::newRow("Down in the middle") << 3 << 0 << int(Qt::Key_Down) << 3 << 1 << "mleko, chleb";
    QTest::newRow("Down on the last main subject") << 1 << 2 << int(Qt::Key_Down) << 1 << 0 << "Zupa";
    QTest::newRow("Down on the last secondary subject") << 2 << 1 << int(Qt::Key_Down) << 2 << 0 << "Zupa";
}

void tst_navigation::keys()
{
    QFETCH(int, level);
    QFETCH(int, row);
    QFETCH(int, key);
    QFETCH(int, focusLevel);
    QFETCH(int, selectedAfter);
    QFETCH(QString, noteAfter);

    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    outlinetest::click(w.List(level), row);
    w.List(level)->setFocus();
    QTest::keyClick(w.List(level), Qt::Key(key));

    QCOMPARE(QApplication::focusWidget(), w.List(focusLevel));
    QCOMPARE(selectedRow(w.List(level)), selectedAfter);
    // The selection was handled: the edit box and the note follow it.
    QCOMPARE(w.Text(level)->text(), w.List(level)->item(selectedAfter)->text());
    QVERIFY2(w.teksty()->text().startsWith(noteAfter), qPrintable(w.teksty()->text()));
    // Only the click on "Pusty", which has no secondary subjects, says anything.
    QCOMPARE(p->boxes.texts.size(), level == 1 && row == 2 ? 1 : 0);
}

void tst_navigation::keysInEmptyList()
{
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    outlinetest::click(w.List(1), 2); // "Pusty": List(2) is emptied
    p->boxes.texts.clear();
    w.List(2)->setFocus();
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up})
        QTest::keyClick(w.List(2), key);
    QCOMPARE(w.List(2)->count(), 0);
    QCOMPARE(p->boxes.texts, QStringList());
    // The program still stands on "Kuchnia": its first note takes a save.
    QCOMPARE(chosenKeys(p->w.get(), p->db()).at(1), 5);
    QCOMPARE(savedInto(*p), 2);
}

// A list's entry is cleared from code while the program listens: the
// handling runs without a selection, fails on the row and says so. (The
// program's own clearing, when a level loses its last entry, loads nothing;
// tst_deleting's replacement cases show it.)
void tst_navigation::noSelection()
{
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    outlinetest::click(w.List(3), 1);
    QCOMPARE(w.teksty()->text(), QStringLiteral("mleko, chleb"));
    QCOMPARE(p->boxes.texts, QStringList());

    w.List(3)->setCurrentIndex(QModelIndex());
    QCOMPARE(selectedRow(w.List(3)), -1);
    QCOMPARE(p->boxes.texts.size(), 1);
    QCOMPARE(chosenKeys(p->w.get(), p->db()).at(2), 4);
    QCOMPARE(w.teksty()->text(), QStringLiteral("mleko, chleb"));
}

void tst_navigation::everyClickReadsTheDatabase()
{
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    exec(p->db(),
         QStringLiteral("insert into lista2 (identyfikator, identyfikatorlisty1, nazwa2) values (90, 3, 'Strych');"
                        "update lista3 set tekst = 'nowy' where identyfikator = 2;"));
    outlinetest::click(w.List(1), 1);
    outlinetest::click(w.List(1), 0);
    QCOMPARE(items(w.List(2)), (QStringList{"Kuchnia", "Ogród", "Strych"}));
    QCOMPARE(w.teksty()->text(), QStringLiteral("nowy"));
}

void tst_navigation::listsNeverReadNoteTexts()
{
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    QStringList statements;
    sqlite3_trace_v2(p->connection, SQLITE_TRACE_STMT, traceStatement, &statements);

    // Filling List(3) reads none of its three notes; showing a description
    // reads its one note text, once for the choice the level above makes
    // from code, once for a click and once for a key.
    outlinetest::click(w.List(2), 1);
    QVERIFY(!statements.isEmpty());
    QCOMPARE(notesRead(statements), 1);
    QCOMPARE(w.teksty()->text(), QStringLiteral("podlać"));
    outlinetest::click(w.List(3), 1);
    QCOMPARE(notesRead(statements), 2);
    QTest::keyClick(w.List(3), Qt::Key_Down);
    QCOMPARE(notesRead(statements), 3);
    QCOMPARE(w.teksty()->text(), QString());
    sqlite3_trace_v2(p->connection, 0, nullptr, nullptr);
}

QTEST_MAIN(tst_navigation)
#include "tst_navigation.moc"
