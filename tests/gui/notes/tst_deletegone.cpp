// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlineTest.h"

#include <QApplication>

using namespace outlinetest;

// An entry whose own row another program has deleted: the delete still
// takes what is left under it and the entry leaves the list, without a word.

class tst_deletegone final : public QObject {
    Q_OBJECT

private slots:
    void rowAlreadyGone_data();
    void rowAlreadyGone();
};

void tst_deletegone::rowAlreadyGone_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("goneSql");
    QTest::addColumn<QStringList>("left");     // List(level) afterwards
    QTest::addColumn<QList<int>>("rowCounts"); // lista1, lista2, lista3 afterwards

    // "Dom" has two secondary subjects and six descriptions, so the tables go from 3, 4 and 8 rows
    // to 2, 2 and 2.
    QTest::newRow("main subject") << 1 << "delete from lista1 where identyfikator = 3" << QStringList{"Praca", "Pusty"}
                                  << QList<int>{2, 2, 2};
    QTest::newRow("secondary subject") << 2 << "delete from lista2 where identyfikator = 5" << QStringList{"Ogród"}
                                       << QList<int>{3, 3, 5};
    QTest::newRow("description") << 3 << "delete from lista3 where identyfikator = 2" << QStringList{"Zakupy", "Sprzęt"}
                                 << QList<int>{3, 4, 7};
}

void tst_deletegone::rowAlreadyGone()
{
    QFETCH(int, level);
    QFETCH(QString, goneSql);
    QFETCH(QStringList, left);
    QFETCH(QList<int>, rowCounts);

    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    exec(p->db(), goneSql);
    click(w.usun(level));

    QList<int> counts;
    for (int i = 1; i <= 3; ++i)
        counts << rows(p->db(), QStringLiteral("select count(*) from lista%1").arg(i)).first().toInt();
    QCOMPARE(counts, rowCounts);
    QCOMPARE(items(w.List(level)), left);
    // The next entry moves up into row 0 and becomes the selected one.
    QCOMPARE(selectedRow(w.List(level)), 0);
    QCOMPARE(p->boxes.texts, QStringList());
    QCOMPARE(QApplication::focusWidget(), w.List(level));
}

QTEST_MAIN(tst_deletegone)
#include "tst_deletegone.moc"
