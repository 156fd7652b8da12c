// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/calendar/CalendarSupport.h"

#include "core/common/AppState.h"
#include "gui/app/DailyBackup.h"
#include "gui/platform/DayGrid.h"

#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>

using namespace calendartest;

// A reminder saved after the data folder was deleted would go into the
// removed kal.dat and reach nobody: the save says so and keeps the text;
// once the folder is back, saving again stores it there.
class TestReminderFileGone final : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { platform::Clock::setNow({}); }

    void saveIntoDeletedFolderSaysSo_data()
    {
        QTest::addColumn<bool>("polish");
        QTest::addColumn<QString>("message"); // %1 is kal.dat
        QTest::newRow("Polish") << true
                                << QStringLiteral(
                                       "Nie można zapisać przypomnienia w pliku %1: plik został usunięty lub "
                                       "przeniesiony, gdy program działał. Przypomnienie pozostaje w oknie "
                                       "do końca działania programu; przywróć folder danych i zapisz je "
                                       "ponownie.");
        QTest::newRow("English") << false
                                 << QStringLiteral(
                                        "The reminder cannot be written to %1: the file was deleted or moved "
                                        "while the program was running. The reminder stays in the window "
                                        "while the program runs; put the data folder back and save it "
                                        "again.");
    }
    void saveIntoDeletedFolderSaysSo()
    {
        QFETCH(bool, polish);
        QFETCH(QString, message);
        auto s = start(QDate(2026, 5, 12));
        QVERIFY(s->main);
        if (!polish)
            QTest::mouseClick(testsupport::control<QCheckBox>(s->main.get(), QStringLiteral("jezyk")), Qt::LeftButton);
        QVERIFY(s->showCalendar());
        const Calendar f = s->calendar();
        const QByteArray before = s->kal();
        QCOMPARE(before.size(), 148800);

        // The day's backup, made after the first paint, is done with the folder.
        auto *backup = s->main->findChild<app::DailyBackup *>(QStringLiteral("dailyBackup"));
        QVERIFY(backup);
        QVERIFY(QTest::qWaitFor([&] { return backup->looks() > 0; }, 20000));
        const QString folder = s->data.path();
        QVERIFY(QDir(folder).removeRecursively());
        testsupport::MessageBoxRecorder boxes;
        f.TextKal->setFocus();
        QTest::keyClicks(f.TextKal, QStringLiteral("Dentysta"));
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(boxes.texts, QStringList{message.arg(s->kalPath())});
        QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("Dentysta"));
        QCOMPARE(s->state->ReminderTable.cell(5, 12), QStringLiteral("2026-05-121Dentysta"));

        // The folder put back (from a backup, say): the next save reaches it.
        QVERIFY(QDir().mkpath(folder));
        testsupport::writeFile(s->kalPath(), before);
        boxes.texts.clear();
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(recordOf(s->kal(), 31 * 4 + 12), record("2026-05-121Dentysta"));
    }
};

QTEST_MAIN(TestReminderFileGone)
#include "tst_reminderfilegone.moc"
