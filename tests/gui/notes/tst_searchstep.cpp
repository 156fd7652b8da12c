// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlineTest.h"

using namespace outlinetest;

// A search step shows a match or nothing: a match deleted since the search
// ran, or one whose subject is gone, is passed over.

namespace {

enum Kind { Names, Texts };

} // namespace

// Each data row runs a search for "ra" part of the way, takes matches away by hand, through the
// database file or by the fixture, and then goes on pressing the search button. Every later press
// must land on a description that still exists and holds the term, which is checked against the
// database as well as the lists. The term is typed once and the box is left alone afterwards,
// since a click into it would restart the search.
class tst_searchstep final : public QObject {
    Q_OBJECT

private slots:
    void neverShowsANonMatch_data();
    void neverShowsANonMatch();
};

void tst_searchstep::neverShowsANonMatch_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("extraSql"); // added to the fixture
    QTest::addColumn<int>("presses");      // before the rows change
    QTest::addColumn<QString>("byHand");   // entries clicked, then the level whose usun is pressed
    QTest::addColumn<QString>("byOther");  // what another program deletes
    QTest::addColumn<QString>("thenClick");
    QTest::addColumn<QList<int>>("shown"); // the description each later press shows

    // A description under a secondary subject that is not there; matches
    // come in the order of their subjects' keys.
    const QString orphan = QStringLiteral("insert into lista3 values (%1, %2, 'bez tematu ra', 'bez tematu ra');");
    // "trawa" follows "rabarbar"; "raport" is the last match.
    QTest::newRow("next match deleted by hand") << int(Names) << "" << 1 << "1:0,2:1,3:0;3"
                                                << ""
                                                << "1:1" << QList<int>{201, 101};
    // Two presses reach 110 before the last match, 201, goes. The next press finds nothing further
    // in the result, so it wraps to 101, then steps to 110 and wraps again.
    QTest::newRow("last match deleted by hand") << int(Names) << "" << 2 << "1:1,2:0,3:1;3"
                                                << ""
                                                << "1:0" << QList<int>{101, 110, 101};
    QTest::newRow("next match deleted by another program") << int(Names) << "" << 1 << ""
                                                           << "delete from lista3 where identyfikator = 110"
                                                           << "1:1" << QList<int>{201, 101};
    // Here usun is pressed on level 2: 110 goes along with its subject and is not deleted on its
    // own.
    QTest::newRow("next match's subject deleted") << int(Names) << "" << 1 << "1:0,2:1;2"
                                                  << ""
                                                  << "1:1" << QList<int>{201, 101};
    // One press has to pass over two missing matches in a row and wrap; after that 101 is its own
    // successor.
    QTest::newRow("every later match deleted by another program")
        << int(Names) << "" << 1 << ""
        << "delete from lista3 where identyfikator in (110, 201)"
        << "1:1" << QList<int>{101, 101};
    // The orphan gets key 105 and the absent subject 15. It holds "ra" in both its name and its
    // text, so the same insert serves the names row and the texts row.
    QTest::newRow("a match without its subject") << int(Names) << orphan.arg(105).arg(15) << 1 << ""
                                                 << ""
                                                 << "" << QList<int>{110, 201, 101};
    // With no press beforehand, the very first step of a new search has to pass over the orphan
    // and open with 101.
    QTest::newRow("first match without its subject") << int(Names) << orphan.arg(99).arg(1) << 0 << ""
                                                     << ""
                                                     << "" << QList<int>{101, 110};
    QTest::newRow("texts, next match deleted by hand") << int(Texts) << "" << 1 << "1:0,2:1,3:0;3"
                                                       << ""
                                                       << "1:1" << QList<int>{201, 101};
    QTest::newRow("texts, a match without its subject") << int(Texts) << orphan.arg(105).arg(15) << 1 << ""
                                                        << ""
                                                        << "" << QList<int>{110, 201, 101};
}

void tst_searchstep::neverShowsANonMatch()
{
    QFETCH(int, kind);
    QFETCH(QString, extraSql);
    QFETCH(int, presses);
    QFETCH(QString, byHand);
    QFETCH(QString, byOther);
    QFETCH(QString, thenClick);
    QFETCH(QList<int>, shown);

    auto p = start(QStringLiteral("search-step.sql"), extraSql);
    QVERIFY(p->w);
    const MainWindow w = p->ui();
    QLineEdit *box = kind == Names ? w.Text2() : w.Text1();
    QPushButton *button = kind == Names ? w.SzukajOpis() : w.SzukajTekst();
    type(box, QStringLiteral("ra"));
    for (int i = 0; i < presses; ++i)
        click(button);
    // "1:0,2:1,3:0;3" splits at the semicolon into the path to click, given as level:row pairs,
    // and the level 3 whose usun is then pressed.
    if (!byHand.isEmpty()) {
        clickPath(p->w.get(), byHand.section(QLatin1Char(';'), 0, 0));
        click(w.usun(byHand.section(QLatin1Char(';'), 1).toInt()));
    }
    if (!byOther.isEmpty())
        exec(p->db(), byOther);
    // Choosing another entry by hand must not end the search: after "1:1" the first data row still
    // expects 201 next, where a new search would begin at 101.
    clickPath(p->w.get(), thenClick);

    const QString column = kind == Names ? QStringLiteral("nazwa3") : QStringLiteral("tekst");
    for (int key : shown) {
        click(button);
        QCOMPARE(chosenKeys(p->w.get(), p->db()).at(2), key);
        const QStringList found =
            rows(p->db(), QStringLiteral("select nazwa3, tekst from lista3 where identyfikator = %1").arg(key));
        // One row proves that the description shown is still stored; the calls to first() below
        // also rely on it.
        QCOMPARE(found.size(), 1);
        QCOMPARE(w.Text(3)->text(), found.first().section(QLatin1Char('|'), 0, 0));
        QCOMPARE(w.teksty()->text(), found.first().section(QLatin1Char('|'), 1));
        // The check reads the column that was searched, so a name match cannot pass on the
        // strength of its text, or the other way round.
        QVERIFY2(rows(p->db(), QStringLiteral("select %1 from lista3 where identyfikator = %2").arg(column).arg(key))
                     .first()
                     .contains(QLatin1String("ra")),
                 "the shown description holds the term");
    }
    QCOMPARE(p->boxes.texts, QStringList());
}

QTEST_MAIN(tst_searchstep)
#include "tst_searchstep.moc"
