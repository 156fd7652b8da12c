// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlineTest.h"

#include "core/common/DateText.h"
#include "core/platform/Clock.h"
#include "gui/platform/Twips.h"

#include <QApplication>

using namespace outlinetest;

namespace {

// The first start speaks the desktop's language (ctest runs this under en_US and C too).
const QString emptyName = qEnvironmentVariable("LANG").startsWith(QLatin1String("pl"))
    ? QStringLiteral("Temat nie może być pusty. Popraw.")
    : QStringLiteral("The subject cannot be empty. Correct it.");

// The rows of the outline that are not in before.
QStringList newRows(const QStringList &before, const QStringList &after)
{
    // Rows are compared as whole strings, so an old row whose parent, name or text changed counts
    // as new too, and a row that vanished goes unnoticed. The order of after is kept, and add()
    // relies on it when it takes a row's parent from the row before it.
    QStringList added;
    for (const QString &row : after)
        if (!before.contains(row))
            added << row;
    return added;
}

} // namespace

// Each test starts the program on a fixture file, puts a name into Text(level), presses
// dodaj(level) and then compares both the file and the window with what is expected. The outline
// is read before the press, so rows already in the fixture are not taken for added ones.
class tst_adding final : public QObject {
    Q_OBJECT

private slots:
    // Runs before every data row. With the time pinned, the stamp the program stores and the one
    // the test computes afterwards cannot fall on different days.
    void init() { platform::Clock::setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 0))); }
    // Runs after a failed test as well, so the pinned time does not outlast the test that set it.
    void cleanup() { platform::Clock::setNow({}); }
    void add_data();
    void add();
    void emptyNameIsRefused_data();
    void emptyNameIsRefused();
    void sameNameTwice_data();
    void sameNameTwice();
    void longName();
    void refusedRow_data();
    void refusedRow();
};

void tst_adding::add_data()
{
    QTest::addColumn<int>("level");
    // Two shorthands are resolved in add(): an empty name stands for the trimmed typed name, and
    // '#' as the parent stands for the key of the row above. A number as the parent is a fixture
    // key: 3 is "Dom", 5 is "Kuchnia".
    QTest::addColumn<QStringList>("rows"); // level|key|parent|name|text, keys as '#'
    QTest::addColumn<QStringList>("list1");
    QTest::addColumn<QStringList>("list2");
    QTest::addColumn<QStringList>("list3");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("boxes");

    // A placeholder, because data functions run before init() pins the clock; add() puts the real
    // stamp in.
    const QString stamp = QStringLiteral("<stamp>");
    QTest::newRow("main subject") << 1 << QStringList{"1|#|||", "2|#|#|Nowy  temat2|", "3|#|#|Nowy  temat3|" + stamp}
                                  << QStringList{"Dom", "Praca", "Pusty", "Nowy  temat"} << QStringList{"Nowy  temat2"}
                                  << QStringList{"Nowy  temat3"} << QList<int>{3, 0, 0}
                                  << QStringList{"Nowy  temat", "Nowy  temat2", "Nowy  temat3"};
    // The child's name is the typed name plus the number of the child's own level, hence "temat3"
    // here. Only descriptions carry the stamp as their text.
    QTest::newRow("secondary subject") << 2 << QStringList{"2|#|3|Nowy  temat|", "3|#|#|Nowy  temat3|" + stamp}
                                       << QStringList{"Dom", "Praca", "Pusty"}
                                       << QStringList{"Kuchnia", "Ogród", "Nowy  temat"} << QStringList{"Nowy  temat3"}
                                       << QList<int>{0, 2, 0} << QStringList{"Dom", "Nowy  temat", "Nowy  temat3"};
    QTest::newRow("description") << 3 << QStringList{"3|#|5|Nowy  temat|" + stamp}
                                 << QStringList{"Dom", "Praca", "Pusty"} << QStringList{"Kuchnia", "Ogród"}
                                 << QStringList{"Przepisy", "Zakupy", "Sprzęt", "Nowy  temat"} << QList<int>{0, 0, 3}
                                 << QStringList{"Dom", "Kuchnia", "Nowy  temat"};
}

void tst_adding::add()
{
    QFETCH(int, level);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, list1);
    QFETCH(QStringList, list2);
    QFETCH(QStringList, list3);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, boxes);

    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    const QStringList before = outline(p->db());
    // The blanks around the name must go, while the two blanks inside it must survive in the file,
    // the lists and the boxes.
    type(w.Text(level), QStringLiteral("  Nowy  temat   "));
    click(w.dodaj(level));

    // The new rows hang together: each child names the key of the row above.
    QStringList added = newRows(before, outline(p->db()));
    // Has to come before the loop: a mismatch ends the test here, so rows[i] and added.last()
    // below cannot reach outside their lists.
    QCOMPARE(added.size(), rows.size());
    QString parentKey;
    for (int i = 0; i < added.size(); ++i) {
        QStringList got = added[i].split(QLatin1Char('|'));
        QStringList want = rows[i].replace(QStringLiteral("<stamp>"), common::dateStamp()).split(QLatin1Char('|'));
        // Keys are compared within one level only, since each level has its own table: the first
        // character of a row is its level.
        for (const QString &old : before)
            if (old.startsWith(got[0]))
                QVERIFY2(got[1].toInt() > old.split(QLatin1Char('|'))[1].toInt(), "keys increase");
        // For "secondary subject" the first row keeps its literal parent 3, and the second,
        // "3|#|#|...", gets the key just read from the first. This needs the added rows to come
        // parent first.
        if (want[2] == QLatin1String("#"))
            want[2] = parentKey;
        if (want[3].isEmpty())
            want[3] = QStringLiteral("Nowy  temat");
        // The exact key is not predicted. It only had to exceed the older keys of its level, which
        // was checked above.
        want[1] = got[1];
        QCOMPARE(got, want);
        parentKey = got[1];
    }

    QCOMPARE(items(w.List(1)), list1);
    QCOMPARE(items(w.List(2)), list2);
    QCOMPARE(items(w.List(3)), list3);
    QCOMPARE((QList<int>{selectedRow(w.List(1)), selectedRow(w.List(2)), selectedRow(w.List(3))}), selected);
    QCOMPARE((QStringList{w.Text(1)->text(), w.Text(2)->text(), w.Text(3)->text()}), boxes);
    QCOMPARE(w.teksty()->text(), common::dateStamp());
    // Index 2 is the third level, so the selected description must be the last row added,
    // whichever level the add started on.
    QCOMPARE(chosenKeys(p->w.get(), p->db()).at(2), added.last().split(QLatin1Char('|'))[1].toInt());
    // After a successful add the focus is on the list, whereas a refused empty name leaves it in
    // the box.
    QCOMPARE(QApplication::focusWidget(), w.List(level));
    // repaint() paints at once instead of waiting for the event loop, so the colour check does not
    // depend on a pending update.
    w.teksty()->viewport()->repaint();
    // The date stamp is short in some locales ("12/22/26"): its strokes show
    // the note colour only nearly.
    QVERIFY(showsColor(w.teksty()->viewport(), platform::winColor(0x5A0054), 24));
    // A new description leaves the caret after its text, ready for typing.
    if (level == 3)
        QCOMPARE(w.teksty()->selStart(), w.teksty()->length());
    QCOMPARE(p->boxes.texts, QStringList());
    // The program stands on the new description.
    QCOMPARE(savedInto(*p), added.last().split(QLatin1Char('|'))[1].toInt());
}

void tst_adding::emptyNameIsRefused_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("name");
    // Nothing and blanks only must behave alike at each level, which gives six data rows.
    for (int level = 1; level <= 3; ++level) {
        QTest::addRow("level %d, nothing", level) << level << QString();
        QTest::addRow("level %d, blanks", level) << level << QStringLiteral("     ");
    }
}

void tst_adding::emptyNameIsRefused()
{
    QFETCH(int, level);
    QFETCH(QString, name);
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    const QStringList before = outline(p->db());
    type(w.Text(level), name);
    click(w.dodaj(level));

    QCOMPARE(p->boxes.texts, QStringList{emptyName});
    QCOMPARE(p->boxes.buttons, QList<platform::MessageBox::Buttons>{platform::MessageBox::Buttons::Ok});
    QCOMPARE(outline(p->db()), before);
    // In the rows with blanks this also shows that the five typed blanks were removed from the
    // box.
    QCOMPARE(w.Text(level)->text(), QString());
    QCOMPARE(QApplication::focusWidget(), w.Text(level));
    QCOMPARE(items(w.List(3)), (QStringList{"Przepisy", "Zakupy", "Sprzęt"}));
}

void tst_adding::sameNameTwice_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("main subject") << 1;
    QTest::newRow("secondary subject") << 2;
    QTest::newRow("description") << 3;
}

void tst_adding::sameNameTwice()
{
    QFETCH(int, level);
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    // Names need not be unique. At levels 2 and 3 both twins land under the same parent, as an add
    // leaves the selection above it alone.
    for (int i = 0; i < 2; ++i) {
        type(w.Text(level), QStringLiteral("Bliźniak"));
        click(w.dodaj(level));
    }
    QCOMPARE(items(w.List(level)).count(QStringLiteral("Bliźniak")), 2);
    // The second twin is the last entry and must be the selected one; a lookup by name could stop
    // at the first.
    QCOMPARE(selectedRow(w.List(level)), w.List(level)->count() - 1);
    const QString table = QStringLiteral("lista%1").arg(level);
    // The level picks both the table and its name column: level 2 counts nazwa2 in lista2.
    QCOMPARE(rows(p->db(), QStringLiteral("select count(*) from %1 where nazwa%2 = 'Bliźniak'").arg(table).arg(level)),
             QStringList{"2"});
    QCOMPARE(p->boxes.texts, QStringList());
}

void tst_adding::longName()
{
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    QString name;
    // Each piece carries the length reached so far (0, then 15, then 31), so the pieces differ and
    // a lost or repeated stretch would change the text.
    while (name.size() < 200'000)
        name += QStringLiteral("Źdźbło trawy %1 ").arg(name.size());
    // The last piece ends in a blank, which the program would trim; without this the comparisons
    // below would be one character off.
    name = name.trimmed();
    w.Text(1)->setText(name);
    click(w.dodaj(1));

    // The fixture's highest main subject key is 12, so only the new row matches. SQLite's length()
    // counts characters, not bytes, so the Polish letters do not upset the comparison with size().
    QCOMPARE(rows(p->db(), QStringLiteral("select length(nazwa1) from lista1 where identyfikator > 12")),
             QStringList{QString::number(name.size())});
    QCOMPARE(w.List(1)->count(), 4);
    QVERIFY(w.List(1)->item(3)->text() == name);
    QVERIFY(w.Text(1)->text() == name);
    QVERIFY(w.Text(3)->text() == name + QLatin1Char('3'));
    QVERIFY(rows(p->db(), QStringLiteral("select nazwa3 from lista3 order by identyfikator desc limit 1"))
            == QStringList{name + QLatin1Char('3')});
    QCOMPARE(p->boxes.texts, QStringList());
}

void tst_adding::refusedRow_data()
{
    QTest::addColumn<int>("level");
    // At levels 1 and 2 this is the table of the first child, so the entry's own row has already
    // been accepted when the refusal comes.
    QTest::addColumn<QString>("refusingTable");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("keptRows");
    QTest::addColumn<QString>("focus");

    // An add stores all its rows or none: a row refused after the first
    // leaves none of them. Every level says that the add failed, naming the
    // file (%1), and keeps the name typed.
    // The first start speaks the desktop's language (ctest runs this under en_US and C too).
    const QString failed = qEnvironmentVariable("LANG").startsWith(QLatin1String("pl"))
        ? QStringLiteral("Dodawanie „Nowy” nie powiodło się: baza danych %1 odrzuciła zmianę: odmowa. Nazwa pozostaje "
                         "w polu.")
        : QStringLiteral("Adding \"Nowy\" failed: the database %1 refused the change: odmowa. The name stays in the "
                         "box.");
    QTest::newRow("main subject") << 1 << "lista2" << QStringList{failed} << QStringList{} << "dodaj(1)";
    // The expected focus differs by level: it stays on the button for a main subject and is in the
    // name box for the other two.
    QTest::newRow("secondary subject") << 2 << "lista3" << QStringList{failed} << QStringList{} << "Text(2)";
    QTest::newRow("description") << 3 << "lista3" << QStringList{failed} << QStringList{} << "Text(3)";
}

void tst_adding::refusedRow()
{
    QFETCH(int, level);
    QFETCH(QString, refusingTable);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, keptRows);
    QFETCH(QString, focus);

    // raise(abort) undoes only the statement that failed. Rows inserted earlier in the same add
    // disappear only if the program rolls its transaction back, which is what the comparison with
    // keptRows checks. The text 'odmowa' reappears in the message.
    auto p = start(QStringLiteral("outline-small.sql"),
                   QStringLiteral("create trigger refuse before insert on %1 begin select raise(abort, 'odmowa'); end;")
                       .arg(refusingTable));
    const MainWindow w = p->ui();
    const QStringList before = outline(p->db());
    const QList<QStringList> listsBefore{items(w.List(1)), items(w.List(2)), items(w.List(3))};
    const QList<int> selectedBefore{selectedRow(w.List(1)), selectedRow(w.List(2)), selectedRow(w.List(3))};
    const QString noteBefore = w.teksty()->text();
    type(w.Text(level), QStringLiteral("Nowy"));
    click(w.dodaj(level));

    // The path of the database is known only once start() has run, so the data rows leave %1 open.
    for (QString &m : messages)
        m = m.arg(p->db());
    QCOMPARE(p->boxes.texts, messages);
    QCOMPARE(newRows(before, outline(p->db())), keptRows);
    // The window shows what it showed before the press.
    QCOMPARE((QList<QStringList>{items(w.List(1)), items(w.List(2)), items(w.List(3))}), listsBefore);
    QCOMPARE((QList<int>{selectedRow(w.List(1)), selectedRow(w.List(2)), selectedRow(w.List(3))}), selectedBefore);
    // Guards the next comparison: had the note been empty from the beginning, a note wiped by the
    // failed add would pass unnoticed.
    QVERIFY(!noteBefore.isEmpty());
    QCOMPARE(w.teksty()->text(), noteBefore);
    // Compared by object name, because the data rows are built before any window exists.
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(w.Text(level)->text(), QStringLiteral("Nowy"));
}

QTEST_MAIN(tst_adding)
#include "tst_adding.moc"
