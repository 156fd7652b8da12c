// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlineTest.h"

#include "core/common/DateText.h"
#include "core/platform/Clock.h"

using namespace outlinetest;

// After an add each list shows the rows of its level in the file, whatever
// the lists showed before: a selection that failed, or rows another program
// added meanwhile.

class tst_addafterfailure final : public QObject {
    Q_OBJECT

private slots:
    void init() { platform::Clock::setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 0))); }
    void cleanup() { platform::Clock::setNow({}); }
    void listsShowTheFile_data();
    void listsShowTheFile();
};

void tst_addafterfailure::listsShowTheFile_data()
{
    QTest::addColumn<QString>("path");    // entries clicked first
    QTest::addColumn<QString>("byOther"); // rows another program adds then
    QTest::addColumn<int>("level");       // where "Nowy" is added
    QTest::addColumn<QList<QStringList>>("lists");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("stored"); // the new row of the level, as level|parent|name
    QTest::addColumn<int>("messages");   // shown by the failed selection

    const QStringList mains{"Dom", "Praca", "Pusty"};
    // "Bez opisów" has no descriptions: its click fails and List(3) keeps
    // "Projekty"'s entries, and the description is stored under it.
    QTest::newRow("description after a subject without descriptions")
        << "1:1,2:1"
        << "" << 3 << QList<QStringList>{mains, {"Projekty", "Bez opisów"}, {"Nowy"}} << QList<int>{1, 1, 0}
        << "3|22|Nowy" << 1;
    QTest::newRow("secondary subject after a subject without secondary subjects")
        << "1:2"
        << "" << 2 << QList<QStringList>{mains, {"Nowy"}, {"Nowy3"}} << QList<int>{2, 0, 0} << "2|12|Nowy" << 1;
    QTest::newRow("main subject after a subject without descriptions")
        << "1:1,2:1"
        << "" << 1 << QList<QStringList>{mains + QStringList{"Nowy"}, {"Nowy2"}, {"Nowy3"}} << QList<int>{3, 0, 0}
        << "1||Nowy" << 1;
    QTest::newRow("description beside another program's")
        << ""
        << "insert into lista3 (identyfikatorlisty2, nazwa3, tekst) values (5, 'Obcy', '');" << 3
        << QList<QStringList>{mains, {"Kuchnia", "Ogród"}, {"Przepisy", "Zakupy", "Sprzęt", "Obcy", "Nowy"}}
        << QList<int>{0, 0, 4} << "3|5|Nowy" << 0;
    QTest::newRow("secondary subject beside another program's")
        << ""
        << "insert into lista2 (identyfikatorlisty1, nazwa2) values (3, 'Obcy');" << 2
        << QList<QStringList>{mains, {"Kuchnia", "Ogród", "Obcy", "Nowy"}, {"Nowy3"}} << QList<int>{0, 3, 0}
        << "2|3|Nowy" << 0;
    // The new main subject's children go under it, not under the other
    // program's main subject.
    QTest::newRow("main subject beside another program's")
        << ""
        << "insert into lista1 (nazwa1) values ('Obcy');" << 1
        << QList<QStringList>{mains + QStringList{"Obcy", "Nowy"}, {"Nowy2"}, {"Nowy3"}} << QList<int>{4, 0, 0}
        << "1||Nowy" << 0;
}

void tst_addafterfailure::listsShowTheFile()
{
    QFETCH(QString, path);
    QFETCH(QString, byOther);
    QFETCH(int, level);
    QFETCH(QList<QStringList>, lists);
    QFETCH(QList<int>, selected);
    QFETCH(QString, stored);
    QFETCH(int, messages);

    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    clickPath(p->w.get(), path);
    QCOMPARE(p->boxes.texts.size(), messages);
    if (!byOther.isEmpty())
        exec(p->db(), byOther);
    const QStringList before = outline(p->db());
    type(w.Text(level), QStringLiteral("Nowy"));
    click(w.dodaj(level));

    QCOMPARE((QList<QStringList>{items(w.List(1)), items(w.List(2)), items(w.List(3))}), lists);
    QCOMPARE((QList<int>{selectedRow(w.List(1)), selectedRow(w.List(2)), selectedRow(w.List(3))}), selected);
    QCOMPARE(p->boxes.texts.size(), messages);

    // The rows written: the new entry under the current parent, and its
    // children under it.
    QStringList added;
    for (const QString &row : outline(p->db()))
        if (!before.contains(row))
            added << row;
    QCOMPARE(added.size(), 4 - level);
    const QStringList first = added.first().split(QLatin1Char('|'));
    QCOMPARE(first[0] + QLatin1Char('|') + first[2] + QLatin1Char('|') + first[3], stored);
    for (int i = 1; i < added.size(); ++i)
        QCOMPARE(added[i].section(QLatin1Char('|'), 2, 2), added[i - 1].section(QLatin1Char('|'), 1, 1));
    QCOMPARE(w.teksty()->text(), common::dateStamp());
    QCOMPARE(savedInto(*p), added.last().section(QLatin1Char('|'), 1, 1).toInt());
}

QTEST_MAIN(tst_addafterfailure)
#include "tst_addafterfailure.moc"
