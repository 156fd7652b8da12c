// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlineTest.h"

#include <QApplication>

using namespace outlinetest;

namespace {
const QString emptyName = QStringLiteral("Temat nie może być pusty. Popraw.");
const QString zupa = QStringLiteral("Zupa\r\nbarszcz czerwony");
} // namespace

// Renames the selected entry at each of the three levels: the new name goes into Text(level) and
// zmien(level) applies it. The same level number picks the list, the name box and the button,
// which lets one test body serve all three. The tests compare the outline in the database with the
// lists on screen, and watch the message boxes for refusals.
class tst_renaming final : public QObject {
    Q_OBJECT

private slots:
    void rename_data();
    void rename();
    void emptyNameIsRefused_data();
    void emptyNameIsRefused();
    void noSelection();
    void longName();
};

// A changedRow reads level, key, parent key, name and note: "3|8|5|..." is description 8 under
// secondary subject 5. Blanks around the typed name are dropped and those inside it kept, as the
// double blank in "Naczynia i  sprzęt" shows.
void tst_renaming::rename_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("changedRow"); // the one row that changes, as it becomes
    QTest::addColumn<QStringList>("list");

    QTest::newRow("main subject with children") << 1 << 0 << "  Mieszkanie  "
                                                << "1|3||Mieszkanie|" << QStringList{"Mieszkanie", "Praca", "Pusty"};
    QTest::newRow("secondary subject") << 2 << 1 << " Sad"
                                       << "2|9|3|Sad|" << QStringList{"Kuchnia", "Sad"};
    QTest::newRow("third description") << 3 << 2 << "Naczynia i  sprzęt "
                                       << "3|8|5|Naczynia i  sprzęt|garnek\r\n\r\npatelnia"
                                       << QStringList{"Przepisy", "Zakupy", "Naczynia i  sprzęt"};
    // Names need not be unique. Key 4 takes the name that another description already has, and
    // only its own row may change.
    QTest::newRow("name of another entry")
        << 3 << 1 << "Przepisy"
        << "3|4|5|Przepisy|mleko, chleb" << QStringList{"Przepisy", "Przepisy", "Sprzęt"};
}

void tst_renaming::rename()
{
    QFETCH(int, level);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, changedRow);
    QFETCH(QStringList, list);

    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    // For the first row of level 1 the click is left out, so that case renames the entry selected
    // by the program at start.
    if (level > 1 || row > 0)
        click(w.List(level), row);
    const QString note = w.teksty()->text();
    const QList<qint64> keys = chosenKeys(p->w.get(), p->db());
    const QStringList before = outline(p->db());
    // The empty list at index 0 lets levels 1 to 3 be used as indexes directly.
    const QStringList lists[] = {{}, items(w.List(1)), items(w.List(2)), items(w.List(3))};
    type(w.Text(level), typed);
    click(w.zmien(level));

    const QStringList after = outline(p->db());
    QCOMPARE(after.size(), before.size());
    QStringList changed;
    // Rows are compared by position, which the size check above makes valid. The new form of each
    // differing row is collected, so a failure shows what else changed.
    for (int i = 0; i < after.size(); ++i)
        if (after[i] != before[i])
            changed << after[i];
    QCOMPARE(changed, QStringList{changedRow});

    QCOMPARE(items(w.List(level)), list);
    for (int other = 1; other <= 3; ++other)
        if (other != level)
            QCOMPARE(items(w.List(other)), lists[other]);
    QCOMPARE(selectedRow(w.List(level)), row);
    // The box must show the name as stored: " Sad" typed becomes "Sad".
    QCOMPARE(w.Text(level)->text(), list[row]);
    QCOMPARE(chosenKeys(p->w.get(), p->db()), keys);
    QCOMPARE(w.teksty()->text(), note);
    // After a successful rename the focus is in the list; a refused one leaves it in the name box,
    // as emptyNameIsRefused() checks.
    QCOMPARE(QApplication::focusWidget(), w.List(level));
    QCOMPARE(p->boxes.texts, QStringList());
    // The program still stands on the description it showed.
    QCOMPARE(savedInto(*p), keys.at(2));
}

void tst_renaming::emptyNameIsRefused_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("typed");
    // Two rows for each level, six in all. A name of blanks counts as empty, because nothing is
    // left of it after trimming.
    for (int level = 1; level <= 3; ++level) {
        QTest::addRow("level %d, nothing", level) << level << QString();
        QTest::addRow("level %d, blanks", level) << level << QStringLiteral("   ");
    }
}

void tst_renaming::emptyNameIsRefused()
{
    QFETCH(int, level);
    QFETCH(QString, typed);
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    const QStringList before = outline(p->db());
    const QStringList list = items(w.List(level));
    type(w.Text(level), typed);
    click(w.zmien(level));

    QCOMPARE(p->boxes.texts, QStringList{emptyName});
    QCOMPARE(p->boxes.buttons, QList<platform::MessageBox::Buttons>{platform::MessageBox::Buttons::Ok});
    QCOMPARE(outline(p->db()), before);
    QCOMPARE(items(w.List(level)), list);
    // For the rows with three blanks this means that the refusal also empties the box.
    QCOMPARE(w.Text(level)->text(), QString());
    QCOMPARE(QApplication::focusWidget(), w.Text(level));
}

void tst_renaming::noSelection()
{
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    clearCurrent(w.List(3));
    const QStringList before = outline(p->db());
    // The name is not blank, so the one message expected below has the missing selection as its
    // cause, not an empty name.
    type(w.Text(3), QStringLiteral("Bez wyboru"));
    click(w.zmien(3));

    // The engine's own text, OK only; nothing changed.
    QCOMPARE(p->boxes.texts.size(), 1);
    QVERIFY(!p->boxes.texts.first().isEmpty());
    QCOMPARE(p->boxes.buttons, QList<platform::MessageBox::Buttons>{platform::MessageBox::Buttons::Ok});
    QCOMPARE(outline(p->db()), before);
    QCOMPARE(items(w.List(3)), (QStringList{"Przepisy", "Zakupy", "Sprzęt"}));
}

void tst_renaming::longName()
{
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    QString name;
    while (name.size() < 100'000)
        name += QStringLiteral("Łódź %1 ").arg(name.size());
    // Each piece ends in a blank, as in "Łódź 0 ", and a rename drops outer blanks. Untrimmed, the
    // name could not equal what is stored.
    name = name.trimmed();
    w.Text(2)->setText(name);
    // No click comes first: the secondary subject selected at start is key 5, in the first row of
    // its list, and both checks below look there.
    click(w.zmien(2));

    QVERIFY(rows(p->db(), QStringLiteral("select nazwa2 from lista2 where identyfikator = 5")) == QStringList{name});
    QVERIFY(w.List(2)->item(0)->text() == name);
    QCOMPARE(p->boxes.texts, QStringList());
}

QTEST_MAIN(tst_renaming)
#include "tst_renaming.moc"
