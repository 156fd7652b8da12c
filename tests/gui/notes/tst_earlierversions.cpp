// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlineTest.h"

#include "core/common/DateText.h"
#include "core/platform/Clock.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTreeWidget>

using namespace outlinetest;

namespace {

// Opens the note box's right-click menu as a right click does.
QMenu *noteMenu(const Program &p)
{
    // The event goes to the viewport, since that is the child widget a real mouse click lands on
    // in a scroll area. Qt wants the position twice: (10, 10) inside the viewport and the same
    // point in screen coordinates.
    platform::RichTextView *box = p.ui().teksty();
    const QPoint at(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->viewport()->mapToGlobal(at));
    QApplication::sendEvent(box->viewport(), &event);
    // sendEvent delivers before it returns, so a menu built by the handler can already be found by
    // its object name. A null result means no such menu exists.
    return p.w->findChild<QMenu *>(QStringLiteral("tekstyMenu"));
}

QWidget *openEarlierVersions(const Program &p)
{
    QMenu *menu = noteMenu(p);
    // The menu has to be on screen before its entries have a usable geometry for the click below.
    // Any step that fails here gives null, which the callers turn into a test failure with
    // QVERIFY.
    if (!menu || !QTest::qWaitForWindowExposed(menu))
        return nullptr;
    QAction *entry = menu->findChild<QAction *>(QStringLiteral("mnuWersje"));
    if (!entry)
        return nullptr;
    // Clicks the middle of the entry's rectangle rather than triggering the action in code, so the
    // menu's own mouse handling is tested too.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    return p.w->findChild<QWidget *>(QStringLiteral("EarlierVersionsWindow"));
}

// Gives one string per top-level row, top to bottom, joining columns 1 and 2 with a space, as in
// "szkic mleko, ser". Column 0 is left out of the comparison.
QStringList listed(QWidget *window)
{
    QStringList lines;
    auto *list = window->findChild<QTreeWidget *>(QStringLiteral("wersje"));
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        lines << list->topLevelItem(i)->text(1) + u' ' + list->topLevelItem(i)->text(2);
    return lines;
}

QString stored(const Program &p, int key)
{
    // value(0) gives an empty string when the query returns no row, so a missing description and
    // an empty note look the same here.
    return rows(p.db(), QStringLiteral("select tekst from lista3 where identyfikator = %1").arg(key)).value(0);
}

} // namespace

class tst_earlierversions final : public QObject {
    Q_OBJECT

private slots:
    // A fixed start time makes the order of versions and drafts depend on the test's own steps and
    // not on how fast it runs.
    void init() { platform::Clock::setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 0))); }
    void cleanup() { platform::Clock::setNow({}); }
    void menuKeepsTheEditorsItems();
    void savesAndRemovalKeepWhatTheyReplace();
    void chosenVersionGoesIntoTheBoxUnsaved();
};

void tst_earlierversions::menuKeepsTheEditorsItems()
{
    auto p = start(QStringLiteral("outline-small.sql"));
    QMenu *menu = noteMenu(*p);
    QVERIFY(menu);
    QStringList names;
    for (const QAction *a : menu->actions())
        if (!a->isSeparator())
            names << a->text();
    // Separators are already left out, so more than three names means the menu holds at least
    // three entries besides the one for earlier versions.
    QVERIFY2(names.size() > 3, qPrintable(names.join(u',')));
    QCOMPARE(names.last(), QString::fromUtf8("Wcześniejsze wersje…"));
    menu->close();
}

void tst_earlierversions::savesAndRemovalKeepWhatTheyReplace()
{
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    click(w.List(3), 1); // Zakupy, "mleko, chleb"
    w.teksty()->setText(QStringLiteral("mleko, chleb, masło"));
    click(w.zapisztekst(0));
    // The first save happens at 10:00:00 and the next two clicks at 10:01:00, which leaves room
    // for a draft dated 10:00:30.
    platform::Clock::advanceSeconds(60);
    click(w.zapisztekst(0)); // unchanged: nothing new to keep
    click(w.zapisztekst(1));
    // Whatever text the last click left in the file; it is compared again after the window has
    // been opened.
    const QString stamp = stored(*p, 4);
    // Typing never saved, kept as a draft between the two.
    const qint64 typed = QDateTime(QDate(2026, 3, 14), QTime(10, 0, 30)).toSecsSinceEpoch();
    exec(p->db(),
         QStringLiteral("insert into note_drafts (description_key, tekst, written_at) values (4, 'mleko, "
                        "ser', %1)")
             .arg(typed));

    QWidget *window = openEarlierVersions(*p);
    QVERIFY(window);
    // Newest first: the text replaced at 10:01:00, the draft of 10:00:30, then the text replaced
    // at 10:00:00. A version kept by the unchanged save would show up as a fourth row.
    QCOMPARE(listed(window), (QStringList{"wersja mleko, chleb, masło", "szkic mleko, ser", "wersja mleko, chleb"}));
    QCOMPARE(stored(*p, 4), stamp);
    // Joining the texts makes a failure print what an unexpected message box said.
    QCOMPARE(p->boxes.texts.join(u'|'), QString());
}

void tst_earlierversions::chosenVersionGoesIntoTheBoxUnsaved()
{
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    click(w.List(3), 0); // Przepisy, two lines
    const QString original = stored(*p, 2);
    w.teksty()->setText(QStringLiteral("inny przepis"));
    click(w.zapisztekst(0));

    QWidget *window = openEarlierVersions(*p);
    QVERIFY(window);
    auto *list = window->findChild<QTreeWidget *>(QStringLiteral("wersje"));
    // One save has replaced one text, so there is a single version to choose.
    QCOMPARE(list->topLevelItemCount(), 1);
    list->setCurrentItem(list->topLevelItem(0));
    // The preview shows the whole text; the list its first line.
    QCOMPARE(window->findChild<QPlainTextEdit *>(QStringLiteral("podglad"))->toPlainText(),
             QStringLiteral("Zupa\nbarszcz czerwony"));
    click(window->findChild<QPushButton *>(QStringLiteral("wstaw")));

    // The box now holds the old text while the file still has the new one, so inserting a version
    // changes nothing stored until the save below.
    QCOMPARE(w.teksty()->storedText(), original);
    QCOMPARE(stored(*p, 2), QStringLiteral("inny przepis"));
    click(w.zapisztekst(0));
    QCOMPARE(stored(*p, 2), original);
    // The text it replaced is a version now.
    QCOMPARE(rows(p->db(), QStringLiteral("select tekst from note_versions where description_key = 2 order by id")),
             (QStringList{original, "inny przepis"}));
    QCOMPARE(p->boxes.texts.join(u'|'), QString());
}

QTEST_MAIN(tst_earlierversions)
#include "tst_earlierversions.moc"
