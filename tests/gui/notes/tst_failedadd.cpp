// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlineTest.h"

#include "core/platform/Clock.h"

using namespace outlinetest;

// An add that another program's write lock refuses leaves the window as it
// was: the lists, their selection and the note text, typed or stored. The
// next save then stores what the box shows into the description it shows.

class tst_failedadd final : public QObject {
    Q_OBJECT

private slots:
    void init() { platform::Clock::setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 0))); }
    void cleanup() { platform::Clock::setNow({}); }
    void lockedAddKeepsTheWindow_data();
    void lockedAddKeepsTheWindow();
};

void tst_failedadd::lockedAddKeepsTheWindow_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("typed"); // typed into the note before the add
    QTest::addColumn<QString>("message");

    // %1: the notes file.
    const QString refused =
        QStringLiteral("Dodawanie „nowy” nie powiodło się: baza danych %1 jest używana przez inny "
                       "program; zakończ tamten program i spróbuj ponownie. Nazwa pozostaje w polu.");
    for (int level : {1, 2, 3}) {
        QTest::addRow("level %d, stored note", level) << level << QString() << refused;
        QTest::addRow("level %d, typed note", level) << level << QStringLiteral(" i coś nowego") << refused;
    }
}

void tst_failedadd::lockedAddKeepsTheWindow()
{
    QFETCH(int, level);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    auto p = start(QStringLiteral("outline-small.sql"),
                   QStringLiteral("update lista3 set tekst = 'ważna notatka' where identyfikator = 4;"));
    const MainWindow w = p->ui();
    clickPath(p->w.get(), QStringLiteral("3:1"));
    QCOMPARE(w.teksty()->text(), QStringLiteral("ważna notatka"));
    if (!typed.isEmpty()) {
        w.teksty()->setFocus();
        QTest::keyClick(w.teksty(), Qt::Key_End, Qt::ControlModifier);
        typeText(w.teksty(), typed);
    }
    const QString shown = w.teksty()->text();
    const QStringList before = outline(p->db());
    const QList<QStringList> lists{items(w.List(1)), items(w.List(2)), items(w.List(3))};
    const QList<int> selected{selectedRow(w.List(1)), selectedRow(w.List(2)), selectedRow(w.List(3))};

    type(w.Text(level), QStringLiteral("nowy"));
    {
        OtherProgram other(p->db(), Writing);
        QVERIFY(other.holding());
        click(w.dodaj(level));
        QCOMPARE(p->boxes.texts.size(), 1);
        QCOMPARE(p->boxes.texts.first(), message.arg(p->db()));
        QCOMPARE(w.Text(level)->text(), QStringLiteral("nowy"));
    }

    QCOMPARE(outline(p->db()), before);
    QCOMPARE((QList<QStringList>{items(w.List(1)), items(w.List(2)), items(w.List(3))}), lists);
    QCOMPARE((QList<int>{selectedRow(w.List(1)), selectedRow(w.List(2)), selectedRow(w.List(3))}), selected);
    QCOMPARE(w.teksty()->text(), shown);

    click(w.zapisztekst(0));
    QCOMPARE(p->boxes.texts.size(), 1);
    QCOMPARE(rows(p->db(), QStringLiteral("select tekst from lista3 where identyfikator = 4")), QStringList{shown});
    // The add goes through once the lock is gone.
    click(w.dodaj(level));
    QCOMPARE(p->boxes.texts.size(), 1);
    QCOMPARE(outline(p->db()).size(), before.size() + 4 - level);
}

QTEST_MAIN(tst_failedadd)
#include "tst_failedadd.moc"
