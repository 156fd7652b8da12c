// SPDX-License-Identifier: GPL-3.0-or-later
// A start asked to go back to a day: the day's backup is put in place before
// anything opens the files, the start goes on with it and says where the
// files that were current went; a day without a usable backup changes
// nothing and ends the start with a message listing the days there are.
#include "gui/app/StartupFixture.h"
#include "gui/app/Tray.h"
#include "gui/app/TrayRestore.h"
#include "core/platform/Backup.h"
#include "core/platform/Clock.h"
#include "support/WindowSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include <map>

using namespace testsupport;

namespace {

// Pinned as the program's current day by init(). It lies after both backups made by prepare(), the
// 18th and the 20th, and it gives the date part of the before-restore folder's name.
const QDate today(2026, 12, 22);

// One row in each of the three tables, linked by the id 1. The name is what the window's first
// list shows, so it tells which database a start has opened. It goes into the SQL as it is, so it
// must hold no apostrophe.
QString outline(const char *name)
{
    return QStringLiteral("insert into lista1 values (1, '%1');"
                          "insert into lista2 values (1, 1, 'pod');"
                          "insert into lista3 values (1, 1, 'opis', 'notatka');")
        .arg(QLatin1String(name));
}

// File contents keyed by name, so two snapshots compare equal only when the same files hold the
// same bytes. A file added, removed or changed makes them differ, and the order of the listing
// plays no part.
std::map<QString, QByteArray> contents(const QString &folder)
{
    std::map<QString, QByteArray> out;
    for (const QString &name : filesUnder(folder))
        out[name] = readFile(QDir(folder).filePath(name));
    return out;
}

// The current notebook, and backups of two days.
void prepare(const DataFolder &data, bool polish = true)
{
    // The settings decide the language of the expected messages: 1 gives the Polish ones, 0 the
    // English ones.
    writeFile(data.file(QStringLiteral("wexli.dat")), startuptest::settingsWithLanguage(polish ? 1 : 0));
    execSql(data.file(QStringLiteral("wexli.db")), outline("obecny"));
    writeFile(data.file(QStringLiteral("kal.dat")), QByteArray(297600, ' '));
    // Each day's folder holds wexli.db alone, without reminders or settings. The tests rely on
    // this: the success message names that one file, and the current kal.dat stays in use.
    for (const QDate day : {QDate(2026, 12, 18), QDate(2026, 12, 20)}) {
        const QString folder = platform::backup::dayFolder(data.path(), day);
        // The folder has to exist before a database can be created in it; mkpath also makes the
        // parents that are missing.
        QVERIFY(QDir().mkpath(folder));
        // The two days carry different names, "z kopii" for the 20th and "starszy" for the 18th,
        // so restoring the wrong day would show in the list.
        execSql(QDir(folder).filePath(QStringLiteral("wexli.db")), outline(day.day() == 20 ? "z kopii" : "starszy"));
    }
}

} // namespace

// The tests start the program on a data folder of their own and judge it by three things: the
// message boxes recorded, the names in the first list, and the files compared before and after. A
// request made with setRestoreDay() has to come before Form_Load(), whose result tells whether the
// start went on. The tray tests go through the menu entry instead and read the day to restore from
// restartDay().
class tst_restoreday final : public QObject {
    Q_OBJECT

private slots:
    // The time counts as well as the day: 9:30 becomes the "093000" at the end of the folder name
    // that startsOnTheRestoredDay expects.
    void init() { platform::Clock::setNow(QDateTime(today, QTime(9, 30))); }
    // Qt Test runs this after every test and data row, failed ones too, so the pinned time does
    // not reach the next one.
    void cleanup() { platform::Clock::setNow({}); }

    void startsOnTheRestoredDay()
    {
        DataFolder data;
        prepare(data);
        // Read before the start, because the restore moves this file away; the bytes are compared
        // later with the copy found in the aside folder.
        const QByteArray current = readFile(data.file(QStringLiteral("wexli.db")));
        MessageBoxRecorder boxes;
        auto w = std::make_unique<wexli>();
        w->setRestoreDay(QStringLiteral("2026-12-20"));
        QVERIFY(w->Form_Load());
        // Built from the pinned clock: 2026-12-22 at 09:30:00 gives
        // before-restore-2026-12-22-093000.
        const QString aside = data.file(QStringLiteral("before-restore-2026-12-22-093000"));
        QCOMPARE(boxes.texts,
                 QStringList(QStringLiteral("Przywrócono kopię zapasową z dnia 2026-12-20 (wexli.db). Dotychczasowe "
                                            "pliki są w folderze %1; nic nie zostało usunięte.")
                                 .arg(aside)));
        // "obecny" here would mean that the start had opened the current notebook, "starszy" that
        // it had taken the backup of the 18th.
        QCOMPARE(items(control<QListWidget>(w.get(), QStringLiteral("List"), 1)),
                 QStringList(QStringLiteral("z kopii")));
        QCOMPARE(readFile(QDir(aside).filePath(QStringLiteral("wexli.db"))), current);
        // The day had no reminders file: the current one is in use still.
        QCOMPARE(readFile(data.file(QStringLiteral("kal.dat"))).size(), 297600);
        w->exitProgram();
    }

    void nothingChangesWithoutAUsableDay_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("polish");
        QTest::addColumn<QString>("message");
        // The 19th lies between the two backups, so this row also shows that no neighbouring day
        // is taken instead. The days are listed newest first.
        QTest::newRow("no backup that day")
            << "2026-12-19" << true
            << "Nie ma kopii zapasowej z dnia 2026-12-19 w folderze %1. Kopie są z dni: 2026-12-20, 2026-12-18. "
               "Nic nie zostało zmienione.";
        QTest::newRow("no backup that day, English settings")
            << "2026-12-21" << false
            << "There is no backup of 2026-12-21 in the folder %1. Backups exist for the days: 2026-12-20, "
               "2026-12-18. Nothing was changed.";
        // It has the right shape but December has no 32nd day, so it is refused as a date and not
        // reported as a day without a backup. This message names no folder.
        QTest::newRow("not a date") << "2026-12-32" << true
                                    << "„2026-12-32” nie jest datą w postaci RRRR-MM-DD. Kopie są z dni: 2026-12-20, "
                                       "2026-12-18.";
        QTest::newRow("no day given") << "" << true
                                      << "„” nie jest datą w postaci RRRR-MM-DD. Kopie są z dni: 2026-12-20, "
                                         "2026-12-18.";
    }
    void nothingChangesWithoutAUsableDay()
    {
        QFETCH(QString, day);
        QFETCH(bool, polish);
        QFETCH(QString, message);
        DataFolder data;
        prepare(data, polish);
        const auto before = contents(data.path());
        MessageBoxRecorder boxes;
        auto w = std::make_unique<wexli>();
        w->setRestoreDay(day);
        QVERIFY(!w->Form_Load());
        // Only some rows have a place for the backup folder. QString::arg() prints a warning when
        // there is no %1 to replace, so the others are compared as they stand.
        QCOMPARE(boxes.texts,
                 QStringList(message.contains(QLatin1String("%1")) ? message.arg(platform::backup::folder(data.path()))
                                                                   : message));
        w.reset();
        auto after = contents(data.path());
        // The lock file comes from the start itself and was not there when the first snapshot was
        // taken. Erasing a key that is absent does nothing, so the line holds whether or not the
        // file was left behind.
        after.erase(QStringLiteral("wexli.lock"));
        QCOMPARE(after, before);
    }

    // A copy that fails its check is named with the reason in the language
    // of the sentence, and nothing changes.
    void damagedCopySaysWhyInItsLanguage_data()
    {
        QTest::addColumn<bool>("polish");
        QTest::addColumn<QString>("message"); // %1 is the day's copy
        QTest::newRow("Polish")
            << true
            << "Kopii z dnia 2026-12-20 nie można przywrócić: plik %1 jest uszkodzony (jest krótszy, "
               "niż wynika z jego zawartości). Nic nie zostało zmienione. Kopie są z dni: "
               "2026-12-20, 2026-12-18.";
        QTest::newRow("English") << false
                                 << "The backup of 2026-12-20 cannot be put in place: the file %1 is damaged (it is "
                                    "shorter than its own contents say). Nothing was changed. Backups exist for the "
                                    "days: 2026-12-20, 2026-12-18.";
    }
    void damagedCopySaysWhyInItsLanguage()
    {
        QFETCH(bool, polish);
        QFETCH(QString, message);
        DataFolder data;
        prepare(data, polish);
        // Built the same way as in prepare(), because the message must name exactly this path.
        const QString copy =
            QDir(platform::backup::dayFolder(data.path(), QDate(2026, 12, 20))).filePath(QStringLiteral("wexli.db"));
        QFile cut(copy);
        QVERIFY(cut.open(QIODevice::ReadWrite));
        // Cutting the end off leaves the start of the database in place, and with it the size
        // recorded there. The file is then shorter than it says of itself, which is the reason the
        // message gives.
        QVERIFY(cut.resize(cut.size() - 1024));
        cut.close();
        // Taken after the cut, so that the damaged copy belongs to the state that must stay
        // unchanged.
        const auto before = contents(data.path());
        MessageBoxRecorder boxes;
        auto w = std::make_unique<wexli>();
        w->setRestoreDay(QStringLiteral("2026-12-20"));
        QVERIFY(!w->Form_Load());
        QCOMPARE(boxes.texts, QStringList{message.arg(copy)});
        w.reset();
        auto after = contents(data.path());
        after.erase(QStringLiteral("wexli.lock"));
        QCOMPARE(after, before);
    }

    // The tray's "restore a day" lists the days, asks, and ends the program;
    // the next start (main() makes it once the window is gone) puts the day
    // in place. A cancel at either step changes nothing.
    void restoresFromTheTray_data()
    {
        QTest::addColumn<bool>("polish");
        QTest::addColumn<QString>("chosen"); // empty: the list is cancelled
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("question"); // %1 is the data folder
        const QString pl = QStringLiteral("Przywrócić notatki, przypomnienia i ustawienia z dnia 2026-12-20? Program "
                                          "zakończy się i uruchomi ponownie na plikach z tego dnia. Obecne pliki "
                                          "zostaną przeniesione do nowego folderu w %1; nic nie zostanie usunięte. "
                                          "Niezapisane zmiany przepadną.");
        const QString en =
            QStringLiteral("Restore the notes, the reminders and the settings of 2026-12-20? The program "
                           "ends and starts again on that day's files. The current files move into a "
                           "new folder in %1; nothing is deleted. Unsaved changes are lost.");
        QTest::newRow("confirmed") << true << "2026-12-20" << true << pl;
        QTest::newRow("confirmed, English") << false << "2026-12-20" << true << en;
        QTest::newRow("not confirmed") << true << "2026-12-20" << false << pl;
        // With no day chosen the confirmation is never reached, so the empty question stands for
        // no message box at all.
        QTest::newRow("no day chosen") << true << "" << false << "";
    }
    void restoresFromTheTray()
    {
        QFETCH(bool, polish);
        QFETCH(QString, chosen);
        QFETCH(bool, confirmed);
        QFETCH(QString, question);
        DataFolder data;
        prepare(data, polish);
        // Set before the program starts, and answers in place of a real tray, so the test does not
        // depend on the desktop it runs on.
        app::setTrayProbe([] { return true; });
        QStringList offered;
        QString prompt;
        // Takes the place of the day list: it notes what would be shown and returns the row's
        // choice. It refers to local variables of this test, so it must not stay installed after
        // the test ends.
        app::setRestoreDayChooser([&](QWidget *, const QString &text, const QStringList &days) {
            prompt = text;
            offered = days;
            return chosen;
        });
        MessageBoxRecorder boxes(confirmed ? platform::MessageBox::Answer::Ok : platform::MessageBox::Answer::Cancel);
        auto w = startProgram();
        QVERIFY(w);
        QAction *entry =
            control<QAction>(control<QMenu>(w.get(), QStringLiteral("menu")), QStringLiteral("mnuPrzywroc"));
        QCOMPARE(entry->text(), polish ? QStringLiteral("Przywróć dzień…") : QStringLiteral("Restore a day…"));
        // Taken with the program already running, since the start may itself write to the folder.
        const auto before = contents(data.path());
        entry->trigger();
        // Both replacements are removed before the comparisons below, because a failed QCOMPARE
        // returns at once and would skip a removal placed after them.
        app::setRestoreDayChooser({});
        app::setTrayProbe({});
        QCOMPARE(offered, (QStringList{QStringLiteral("2026-12-20"), QStringLiteral("2026-12-18")}));
        QCOMPARE(prompt,
                 polish ? QStringLiteral("Dzień, którego kopię zapasową przywrócić:")
                        : QStringLiteral("The day whose backup to restore:"));
        QCOMPARE(boxes.texts, question.isEmpty() ? QStringList() : QStringList{question.arg(data.path())});
        // Both cancelled rows end here: no day is kept for a restart and the window stays open.
        if (!confirmed) {
            QCOMPARE(w->restartDay(), QString());
            QVERIFY(w->isVisible());
            w->exitProgram();
            return;
        }
        QCOMPARE(w->restartDay(), QStringLiteral("2026-12-20"));
        QVERIFY(!w->isVisible());
        // Nothing is moved while the program still holds the files.
        QCOMPARE(readFile(data.file(QStringLiteral("wexli.db"))), before.at(QStringLiteral("wexli.db")));
        QCOMPARE(QDir(data.path()).entryList({QStringLiteral("before-restore-*")}, QDir::Dirs), QStringList());
        const QString day = w->restartDay();
        // The first program has to be gone before the next start; refusedWhileACopyRuns shows that
        // a restore is turned down while another copy runs.
        w.reset();

        // The recorder still holds the confirmation question; without clearing it the count below
        // would be 2.
        boxes.texts.clear();
        auto next = std::make_unique<wexli>();
        next->setRestoreDay(day);
        QVERIFY(next->Form_Load());
        QCOMPARE(boxes.texts.size(), 1);
        // Only the beginning is compared here; startsOnTheRestoredDay checks the whole sentence,
        // with its file list and folder.
        QVERIFY2(boxes.texts.first().startsWith(polish ? QStringLiteral("Przywrócono kopię zapasową z dnia 2026-12-20")
                                                       : QStringLiteral("The backup of 2026-12-20 was put in place")),
                 qPrintable(boxes.texts.first()));
        QCOMPARE(items(control<QListWidget>(next.get(), QStringLiteral("List"), 1)),
                 QStringList(QStringLiteral("z kopii")));
        next->exitProgram();
    }

    void trayRestoreWithoutBackupsSaysSo()
    {
        // prepare() is left out on purpose, so the folder holds no backups to offer.
        DataFolder data;
        app::setTrayProbe([] { return true; });
        bool asked = false;
        app::setRestoreDayChooser([&](QWidget *, const QString &, const QStringList &) {
            asked = true;
            return QString();
        });
        MessageBoxRecorder boxes;
        auto w = startProgram();
        QVERIFY(w);
        control<QAction>(control<QMenu>(w.get(), QStringLiteral("menu")), QStringLiteral("mnuPrzywroc"))->trigger();
        app::setRestoreDayChooser({});
        app::setTrayProbe({});
        // The message comes instead of the list: an empty list of days is not put before the user.
        QVERIFY(!asked);
        QCOMPARE(boxes.texts,
                 QStringList{QStringLiteral("W folderze %1 nie ma jeszcze kopii zapasowych. Program robi "
                                            "kopię raz dziennie.")
                                 .arg(platform::backup::folder(data.path()))});
        QCOMPARE(w->restartDay(), QString());
        w->exitProgram();
    }

    // The running copy has the files open: a restore asked of a second
    // start says so and changes nothing.
    void refusedWhileACopyRuns()
    {
        DataFolder data;
        prepare(data);
        MessageBoxRecorder boxes;
        auto running = startProgram();
        QVERIFY(running);
        // Taken while the first copy runs, so its lock file is in both snapshots and, unlike in
        // the tests above, need not be erased.
        const auto before = contents(data.path());
        auto second = std::make_unique<wexli>();
        second->setRestoreDay(QStringLiteral("2026-12-20"));
        QVERIFY(!second->Form_Load());
        QCOMPARE(boxes.texts,
                 QStringList(QStringLiteral("Program już działa, a kopię zapasową można przywrócić tylko wtedy, gdy "
                                            "nie jest uruchomiony. Wybierz „Przywróć dzień…” w menu ikony w zasobniku "
                                            "albo zakończ program („Zakończ”) i uruchom go ponownie z --restore.")));
        QCOMPARE(contents(data.path()), before);
        // The running copy still shows the current notebook, untouched by the refused start.
        QCOMPARE(items(control<QListWidget>(running.get(), QStringLiteral("List"), 1)),
                 QStringList(QStringLiteral("obecny")));
        running->exitProgram();
    }
};

QTEST_MAIN(tst_restoreday)
#include "tst_restoreday.moc"
