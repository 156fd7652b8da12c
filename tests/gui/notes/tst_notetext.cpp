// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlineTest.h"

#include "core/common/DateText.h"
#include "core/platform/Clock.h"
#include "gui/platform/Twips.h"

#include <QApplication>

using namespace outlinetest;

namespace {

// Notes are stored and read back with CRLF between lines; an Enter typed in the box has to come
// out as this pair.
const QString crlf = QStringLiteral("\r\n");
const QString zupa = "Zupa" + crlf + "barszcz czerwony";

// A missing row gives "(no row)", so a deleted description can't pass for one whose note is empty.
QString noteOf(const QString &db, int key)
{
    const QStringList r = rows(db, QStringLiteral("select tekst from lista3 where identyfikator = %1").arg(key));
    return r.isEmpty() ? QStringLiteral("(no row)") : r.first();
}

// Replaces the note text as a user does: select all, type, Enter between lines.
void typeNote(platform::RichTextView *view, const QStringList &lines)
{
    view->setFocus();
    // The selection lets the first key typed replace the whole old note. An empty string in lines
    // adds no text of its own, so {"a", "", "b"} types a, two Enters and b, which leaves one blank
    // line between them.
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(view, Qt::Key_Return);
        typeText(view, lines[i]);
    }
}

} // namespace

// Checks what the save button, zapisztekst(0), and the remove button, zapisztekst(1), do to the
// stored note of the selected description. Tests that use start() get a program over
// outline-small.sql that already stands on description 2, so several press a button without
// selecting first. Results are read both from the database and from the box, since the two can
// differ. Where nothing else may change, the whole outline is compared before and after.
class tst_notetext final : public QObject {
    Q_OBJECT

private slots:
    // With the clock held still, a stamp computed in a test equals the one the program stores,
    // even if the real date changes during the run.
    void init() { platform::Clock::setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 0))); }
    void cleanup() { platform::Clock::setNow({}); }
    void saveAndRemove_data();
    void saveAndRemove();
    void removeOnAnotherDayReplacesTheStamp();
    void noSelectionStoresNothing_data();
    void noSelectionStoresNothing();
    void unsavedEditsAreDroppedOnAnotherSelection();
    void formattingIsNotStored();
    void saveAfterRenaming_data();
    void saveAfterRenaming();
    void neverIntoAnotherDescription();
    void hugeNote_data();
    void hugeNote();
};

void tst_notetext::saveAndRemove_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("stored");
    QTest::newRow("save") << 0 << "Nowa notatka" + crlf + "z polskim ąęłńóśźż" + crlf + crlf + "koniec";
    QTest::newRow("remove") << 1 << QString(); // the date stamp
}

void tst_notetext::saveAndRemove()
{
    QFETCH(int, button);
    QFETCH(QString, stored);
    // Qt Test builds the data rows before init() sets the clock, so a stamp computed there would
    // carry the real date. The empty value marks the row whose expectation is worked out here.
    if (stored.isEmpty())
        stored = common::dateStamp();

    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    click(w.List(3), 1); // "Zakupy", key 4
    const QStringList before = outline(p->db());
    typeNote(w.teksty(), {"Nowa notatka", "z polskim ąęłńóśźż", "", "koniec"});
    click(w.zapisztekst(button));

    QCOMPARE(noteOf(p->db(), 4), stored);
    QCOMPARE(w.teksty()->text(), stored);
    QCOMPARE(QApplication::focusWidget(), w.teksty());
    QCOMPARE(p->boxes.texts, QStringList());
    QStringList after = outline(p->db());
    // Equal sizes make the indexing below valid; a failed QCOMPARE leaves the test here.
    QCOMPARE(after.size(), before.size());
    int changed = 0;
    // Each differing row adds 1. Only the row of key 4 may differ, so a total of 2 would mean that
    // the button also touched another entry.
    for (int i = 0; i < after.size(); ++i)
        changed += after[i] != before[i];
    QCOMPARE(changed, 1);
}

void tst_notetext::removeOnAnotherDayReplacesTheStamp()
{
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    click(w.zapisztekst(1));
    const QString first = common::dateStamp();
    QCOMPARE(noteOf(p->db(), 2), first);
    platform::Clock::advanceDays(1);
    click(w.zapisztekst(1));
    // Without this check the comparisons below could pass with the first day's stamp still in
    // place. The clock has moved from 14 to 15 March, and the exact match also rules out a second
    // stamp appended to the first.
    QVERIFY(common::dateStamp() != first);
    QCOMPARE(noteOf(p->db(), 2), common::dateStamp());
    QCOMPARE(w.teksty()->text(), common::dateStamp());
    QVERIFY(common::dateStamp().endsWith(crlf));
}

void tst_notetext::noSelectionStoresNothing_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("save") << 0;
    QTest::newRow("remove") << 1;
}

void tst_notetext::noSelectionStoresNothing()
{
    QFETCH(int, button);
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    click(w.List(2), 1);
    // Selecting a secondary subject may bring a description with it, so the selection in the third
    // list is cleared afterwards, and the snapshot is taken after both steps.
    clearCurrent(w.List(3));
    QCOMPARE(selectedRow(w.List(3)), -1);
    const QStringList before = outline(p->db());
    typeNote(w.teksty(), {"nie do zapisania"});
    click(w.zapisztekst(button));

    QCOMPARE(outline(p->db()), before);
    // The typed text stays in the box although neither button had a description to write to.
    QCOMPARE(w.teksty()->text(), QStringLiteral("nie do zapisania"));
    QCOMPARE(p->boxes.texts, QStringList());
}

void tst_notetext::unsavedEditsAreDroppedOnAnotherSelection()
{
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    typeNote(w.teksty(), {"zmiana bez zapisu"});
    // Going to another row and back makes the box load description 2 again; without the round trip
    // it would still show the typed text.
    click(w.List(3), 1);
    click(w.List(3), 0);
    QCOMPARE(w.teksty()->text(), zupa);
    QCOMPARE(noteOf(p->db(), 2), zupa);
}

void tst_notetext::formattingIsNotStored()
{
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    const QColor green = platform::winColor(0x008000);
    w.teksty()->setSelStart(0);
    w.teksty()->setSelLength(4);
    w.teksty()->setSelColor(0x008000);
    // Dropping the selection keeps its highlight from covering the green letters that the next
    // line waits for.
    w.teksty()->setSelLength(0);
    QTRY_VERIFY(showsColor(w.teksty()->viewport(), green));
    click(w.zapisztekst(0));
    QCOMPARE(noteOf(p->db(), 2), zupa);

    click(w.List(3), 1);
    click(w.List(3), 0);
    QCOMPARE(w.teksty()->text(), zupa);
    // The repaint is done at once, so the absence of green is judged on the reloaded note. The
    // second colour check shows that text was really drawn: an empty viewport has no green either.
    w.teksty()->viewport()->repaint();
    QVERIFY(!showsColor(w.teksty()->viewport(), green));
    QVERIFY(showsColor(w.teksty()->viewport(), platform::winColor(0x5A0054)));
}

void tst_notetext::saveAfterRenaming_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("main subject") << 1;
    QTest::newRow("secondary subject") << 2;
    QTest::newRow("description") << 3;
}

// A rename leaves the rows of its own level in the cursor; the note text
// must still reach the selected description.
void tst_notetext::saveAfterRenaming()
{
    QFETCH(int, level);
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    // Key 8 is not the description selected at start. A save that fell back to the first one would
    // change key 2, which is checked at the end.
    click(w.List(3), 2); // "Sprzęt", key 8
    type(w.Text(level), QStringLiteral("Nowa nazwa"));
    click(w.zmien(level));
    typeNote(w.teksty(), {"po zmianie nazwy"});
    click(w.zapisztekst(0));
    QCOMPARE(noteOf(p->db(), 8), QStringLiteral("po zmianie nazwy"));
    QCOMPARE(noteOf(p->db(), 2), zupa);
    QCOMPARE(p->boxes.texts, QStringList());
}

// The shown description was deleted behind the program's back: its text must
// not land in the description that took its place.
void tst_notetext::neverIntoAnotherDescription()
{
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    exec(p->db(), QStringLiteral("delete from lista3 where identyfikator = 2"));
    // Taken after the deletion, so the missing row doesn't count as a change. Comparing the whole
    // outline catches the text landing in any remaining description.
    const QStringList before = outline(p->db());
    typeNote(w.teksty(), {"tekst usuniętego opisu"});
    click(w.zapisztekst(0));
    QCOMPARE(outline(p->db()), before);
    QCOMPARE(w.teksty()->text(), QStringLiteral("tekst usuniętego opisu"));
}

void tst_notetext::hugeNote_data()
{
    QTest::addColumn<QString>("note");
    QString lines;
    // Each line carries the length reached before it: the first says 0 and is 44 characters long,
    // so the second says 44. No two lines are alike, and a lost, repeated or moved piece breaks
    // the comparison. Whole lines are added, so the total may pass ten million slightly.
    while (lines.size() < 10'000'000)
        lines += QStringLiteral("Zażółć gęślą jaźń, wiersz notatki numer %1.\r\n").arg(lines.size());
    QTest::newRow("10 MB in lines") << lines;
    QTest::newRow("10 MB in one word") << QString(10'000'000, QLatin1Char('x'));
}

// The long note has to be in the file before the program opens it, so the set-up is done step by
// step here instead of through start().
void tst_notetext::hugeNote()
{
    QFETCH(QString, note);
    testsupport::DataFolder folder;
    testsupport::MessageBoxRecorder boxes;
    const QString db = folder.file(QStringLiteral("wexli.db"));
    testsupport::execSql(db, QString::fromUtf8(testsupport::readFile(testsupport::dataPath("outline-single.sql"))));
    {
        auto connection = platform::Database::open(db);
        connection->exec(QStringLiteral("update lista3 set tekst = ? where identyfikator = 9"), {note});
    }
    auto program = testsupport::startProgram();
    QVERIFY(program);
    const MainWindow w(program.get());
    click(w.List(1), 0);
    // A failure reports the length of the text instead of the text itself.
    QVERIFY2(w.teksty()->text() == note, qPrintable(QString::number(w.teksty()->text().size())));

    // The file already holds the note, so a save that wrote nothing would pass. Overwriting it
    // with "x" first makes the final comparison prove the write.
    exec(db, QStringLiteral("update lista3 set tekst = 'x' where identyfikator = 9"));
    click(w.zapisztekst(0));
    QVERIFY(noteOf(db, 9) == note);
    QCOMPARE(boxes.texts, QStringList());
}

QTEST_MAIN(tst_notetext)
#include "tst_notetext.moc"
