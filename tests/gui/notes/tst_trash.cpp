// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlineTest.h"

#include "core/platform/Clock.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QTreeWidget>

using namespace outlinetest;

namespace {

// Opens a control's right-click menu as a right click does, and clicks its
// entry named action.
void chooseFromMenu(QWidget *window, QAbstractScrollArea *control, const QString &menuName, const QString &action)
{
    // The event carries the same point twice, in viewport coordinates and in screen coordinates,
    // and goes to the viewport because that is the child of a scroll area that receives its mouse
    // and menu events.
    const QPoint at(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, control->viewport()->mapToGlobal(at));
    QApplication::sendEvent(control->viewport(), &event);
    auto *menu = window->findChild<QMenu *>(menuName);
    // A failed check returns from this helper only: the test is marked as failed, but the caller
    // runs on. The bare return inside the macro is also why the helper returns void.
    QVERIFY2(menu, qPrintable(menuName));
    // The click below is aimed with actionGeometry, so the menu has to be on screen and laid out
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QAction *entry = menu->findChild<QAction *>(action);
    QVERIFY2(entry && entry->isEnabled(), qPrintable(action));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
}

// Gives null until the trash window exists as a descendant of the main window. A hidden one is
// found too, which is why deleteThenRestore also asks isVisible.
QWidget *trashWindow(QWidget *window)
{
    return window->findChild<QWidget *>(QStringLiteral("TrashWindow"));
}

// The lines come in the order of the list, so an index into the result is the row that restoreRow
// takes. The trash window must have been opened before.
QStringList trashLines(QWidget *window)
{
    QStringList lines;
    auto *list = trashWindow(window)->findChild<QTreeWidget *>(QStringLiteral("entries"));
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        lines << list->topLevelItem(i)->text(0);
    return lines;
}

// Restores the trash window's entry at row.
void restoreRow(QWidget *window, int row)
{
    auto *list = trashWindow(window)->findChild<QTreeWidget *>(QStringLiteral("entries"));
    list->setCurrentItem(list->topLevelItem(row));
    click(trashWindow(window)->findChild<QPushButton *>(QStringLiteral("przywroc")));
}

// Joins the names selected on the three levels. A level without a selection adds an empty name, so
// there are always two slashes and a missing choice shows as a gap, as in "Dom//".
QString shownPlace(const MainWindow &w)
{
    QStringList names;
    for (int level = 1; level <= 3; ++level)
        names << (w.List(level)->currentItem() ? w.List(level)->currentItem()->text() : QString());
    return names.join(u'/');
}

} // namespace

// The tests compare snapshots from outline(): one is taken before a delete, and a restore through
// the trash window has to bring the database back to it. Each test starts its own program on the
// small outline, and the age of what lies in the trash is controlled through the platform clock.
class tst_trash final : public QObject {
    Q_OBJECT

private slots:
    // Every data row begins at the same fixed moment, so the 30-day limit can be tested to the
    // minute without waiting.
    void init() { platform::Clock::setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 0))); }
    void cleanup() { platform::Clock::setNow({}); }
    void deleteThenRestore_data();
    void deleteThenRestore();
    void parentDeletedToo();
    void keptOverARestart_data();
    void keptOverARestart();
    void emptyingLeavesNoText();
    void captions_data();
    void captions();
};

void tst_trash::deleteThenRestore_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("select"); // level:row clicked first
    QTest::addColumn<QString>("place");  // as the trash lists it
    QTest::addColumn<QString>("shown");  // what the lists select after the restore

    // Restoring a subject also selects a description beneath it: the trash lists just "Dom", yet
    // the lists end up on Dom/Kuchnia/Przepisy.
    QTest::newRow("main subject") << 1 << "1:0"
                                  << "Dom"
                                  << "Dom/Kuchnia/Przepisy";
    QTest::newRow("secondary subject") << 2 << "2:1"
                                       << "Dom › Ogród"
                                       << "Dom/Ogród/Róże";
    QTest::newRow("description") << 3 << "3:1"
                                 << "Dom › Kuchnia › Zakupy"
                                 << "Dom/Kuchnia/Zakupy";
}

void tst_trash::deleteThenRestore()
{
    QFETCH(int, level);
    QFETCH(QString, select);
    QFETCH(QString, place);
    QFETCH(QString, shown);

    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    const QStringList before = outline(p->db());
    // "2:1" means level 2, row 1. The levels above keep the selection the program starts with.
    click(w.List(select.section(':', 0, 0).toInt()), select.section(':', 1).toInt());
    click(w.usun(level));
    // Without this check, a delete that did nothing would let the comparison after the restore
    // succeed.
    QVERIFY(outline(p->db()) != before);

    chooseFromMenu(p->w.get(), w.List(level), QStringLiteral("listaMenu"), QStringLiteral("mnuKosz"));
    QVERIFY(trashWindow(p->w.get()) && trashWindow(p->w.get())->isVisible());
    QCOMPARE(trashLines(p->w.get()), QStringList{place});
    restoreRow(p->w.get(), 0);

    // Every row is back under its own key, and the trash is empty.
    QCOMPARE(outline(p->db()), before);
    QCOMPARE(trashLines(p->w.get()), QStringList());
    // The list in the window could be empty while rows stayed behind, so the table is counted as
    // well.
    QCOMPARE(rows(p->db(), QStringLiteral("select count(*) from trash_lista3")), QStringList{"0"});
    QCOMPARE(shownPlace(w), shown);
    QCOMPARE(p->boxes.texts.join(u'|'), QString());
}

// A description deleted, then its secondary subject: the description's
// restore brings the subject back first, with what it took along.
void tst_trash::parentDeletedToo()
{
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    const QStringList before = outline(p->db());
    // The description goes first and its subject second, which leaves two separate entries in the
    // trash; deleting the subject does not absorb the earlier one.
    click(w.List(3), 1);
    click(w.usun(3));
    click(w.List(2), 0);
    click(w.usun(2));

    p->w->findChild<QMenu *>(QStringLiteral("menu"))->findChild<QAction *>(QStringLiteral("mnuKosz"))->trigger();
    QCOMPARE(trashLines(p->w.get()), (QStringList{"Dom › Kuchnia", "Dom › Kuchnia › Zakupy"}));
    // Only row 1, the description, is restored, yet both entries must leave the trash, since the
    // description cannot return without Kuchnia.
    restoreRow(p->w.get(), 1);

    QCOMPARE(outline(p->db()), before);
    QCOMPARE(trashLines(p->w.get()), QStringList());
    QCOMPARE(shownPlace(w), QStringLiteral("Dom/Kuchnia/Zakupy"));
    QCOMPARE(p->boxes.texts.join(u'|'), QString());
}

void tst_trash::keptOverARestart_data()
{
    QTest::addColumn<qint64>("later"); // seconds after the delete
    QTest::addColumn<bool>("kept");
    constexpr qint64 day = 86400;
    QTest::newRow("the next day") << day << true;
    // The limit is 30 * 86400 = 2592000 seconds; this row and the next lie 60 seconds on either
    // side of it.
    QTest::newRow("30 days less a minute") << 30 * day - 60 << true;
    QTest::newRow("30 days and a minute") << 30 * day + 60 << false;
}

// The trash outlives the program; the start-up erases what lay there longer
// than 30 days, with the versions of its descriptions.
void tst_trash::keptOverARestart()
{
    QFETCH(qint64, later);
    QFETCH(bool, kept);

    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    const QStringList before = outline(p->db());
    click(w.List(2), 1);
    click(w.List(3), 0);
    // Saving a changed text stores a version for description 30, which gives the trash something
    // besides the outline rows to keep or erase.
    w.teksty()->setText(QStringLiteral("podlać dwa razy"));
    click(w.zapisztekst(0));
    // Taken after the save, so the restore has to bring back the new text and not the one from the
    // fixture.
    const QStringList saved = outline(p->db());
    click(w.usun(2));
    QCOMPARE(rows(p->db(), QStringLiteral("select count(*) from note_versions where description_key = 30")),
             QStringList{"1"});

    // The program is closed before the clock moves, so the erasing falls to the next start. The w
    // made above refers to the window destroyed here; from now on controls are looked up through
    // p->w.
    p->w.reset();
    platform::Clock::advanceSeconds(later);
    p->w = testsupport::startProgram();
    QVERIFY(p->w);
    p->w->findChild<QMenu *>(QStringLiteral("menu"))->findChild<QAction *>(QStringLiteral("mnuKosz"))->trigger();
    QCOMPARE(trashLines(p->w.get()), kept ? QStringList{"Dom › Ogród"} : QStringList());
    QCOMPARE(rows(p->db(), QStringLiteral("select count(*) from note_versions where description_key = 30")),
             QStringList{kept ? "1" : "0"});
    if (kept) {
        restoreRow(p->w.get(), 0);
        QCOMPARE(outline(p->db()), saved);
    } else {
        QVERIFY(outline(p->db()) != before);
    }
}

// Erased for good means the words are nowhere in the file.
void tst_trash::emptyingLeavesNoText()
{
    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    const QByteArray marker = "ZNACZNIK-7f3a-tajny";
    const QByteArray other = "INNY-9c2e-tajny";
    click(w.List(3), 1);
    // The text is 19 + 1 + 6000 = 6020 bytes, more than SQLite's default page of 4096, so at that
    // page size it spills into overflow pages, which must lose the words too.
    w.teksty()->setText(QString::fromLatin1(marker + " " + QByteArray(6000, 'x')));
    click(w.zapisztekst(0));
    // The second save moves the marker text into the versions and leaves the other as the current
    // text, so the delete below covers both places where words are kept.
    w.teksty()->setText(QString::fromLatin1(other));
    click(w.zapisztekst(0));
    click(w.usun(3));
    // A file that cannot be opened also gives false. The two positive checks that follow show that
    // it opens and that the words can be found in it.
    const auto fileHolds = [&p](const QByteArray &text) {
        QFile file(p->db());
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
    };
    QVERIFY(fileHolds(marker));
    QVERIFY(fileHolds(other));

    chooseFromMenu(p->w.get(), w.List(3), QStringLiteral("listaMenu"), QStringLiteral("mnuKosz"));
    click(trashWindow(p->w.get())->findChild<QPushButton *>(QStringLiteral("oproznij")));
    QCOMPARE(trashLines(p->w.get()), QStringList());
    QCOMPARE(rows(p->db(), QStringLiteral("select count(*) from note_versions")), QStringList{"0"});
    // Empty tables are not proof enough, because SQLite can leave deleted content in unused parts
    // of the file.
    QVERIFY(!fileHolds(marker));
    QVERIFY(!fileHolds(other));
    // A rollback journal holds earlier copies of changed pages, so one left behind could still
    // contain the words.
    QVERIFY(!QFile::exists(p->db() + QStringLiteral("-journal")));
    QCOMPARE(p->boxes.texts, QStringList());
}

void tst_trash::captions_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("texts"); // the menus' entries, the window's title and buttons
    QTest::newRow("Polish") << false << QStringList{"Kosz…", "Kosz…", "Kosz", "przywróć", "opróżnij kosz", "zamknij"};
    QTest::newRow("English") << true << QStringList{"Trash…", "Trash…", "Trash", "restore", "empty trash", "close"};
}

void tst_trash::captions()
{
    QFETCH(bool, english);
    QFETCH(QStringList, texts);

    auto p = start(QStringLiteral("outline-small.sql"));
    const MainWindow w = p->ui();
    if (english)
        QTest::mouseClick(control<QCheckBox>(p->w.get(), QStringLiteral("jezyk")), Qt::LeftButton);
    // Filled in the order of the expected list: main menu entry, list menu entry, window title,
    // then the three buttons.
    QStringList shown;
    shown << p->w->findChild<QMenu *>(QStringLiteral("menu"))->findChild<QAction *>(QStringLiteral("mnuKosz"))->text();
    const QPoint at(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, w.List(2)->viewport()->mapToGlobal(at));
    QApplication::sendEvent(w.List(2)->viewport(), &event);
    auto *menu = p->w->findChild<QMenu *>(QStringLiteral("listaMenu"));
    QVERIFY(menu);
    shown << menu->findChild<QAction *>(QStringLiteral("mnuKosz"))->text();
    menu->findChild<QAction *>(QStringLiteral("mnuKosz"))->trigger();
    // Triggering the action from code does not close the popup as a click would, so it is closed
    // here.
    menu->close();
    QWidget *window = trashWindow(p->w.get());
    shown << window->windowTitle();
    // These are object names, the same in both languages; only the captions change.
    for (const char *name : {"przywroc", "oproznij", "zamknij"})
        shown << window->findChild<QPushButton *>(QLatin1String(name))->text();
    QCOMPARE(shown, texts);
}

QTEST_MAIN(tst_trash)
#include "tst_trash.moc"
