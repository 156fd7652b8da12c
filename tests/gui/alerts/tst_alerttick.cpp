// SPDX-License-Identifier: GPL-3.0-or-later
// The alert check on its own, over a state of the test's: no window, no
// calendar. Which cells are due, once a day, and what a new day resets.
#include "gui/alerts/AlertTick.h"
#include "core/calendar/YearlyMarks.h"
#include "core/common/AppState.h"
#include "core/platform/Clock.h"

#include <QSignalSpy>
#include <QTest>

// Calls Timer2_Timer directly on an AlertTick over a hand-filled AppState and checks the signals
// it emits and the fields it changes. Cell text, lastRunDate, alertShown and the clock go in;
// reminderDue, checked and dayChanged come out through signal spies, which must be attached before
// the first tick. Clock and lastRunDate are set to agree beforehand, so that a new day is seen
// just where a test moves the clock on.
class TestAlertTick final : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { platform::Clock::setNow({}); }

    void dueCells_data()
    {
        // A cell is ten characters of date, one of flag, then the text: "2026-12-221Dentysta"
        // reads as 2026-12-22, 1, Dentysta.
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("shownBefore");
        QTest::addColumn<QStringList>("alerts");
        QTest::newRow("due") << QStringLiteral("2026-12-221Dentysta") << false << QStringList{"Dentysta"};
        // Eleven characters are enough to be due, and the signal then carries an empty text. The
        // ten-character row below lacks the flag and stays quiet.
        QTest::newRow("due, empty text") << QStringLiteral("2026-12-221") << false << QStringList{""};
        QTest::newRow("alert off") << QStringLiteral("2026-12-220Dentysta") << false << QStringList{};
        QTest::newRow("last year's stamp") << QStringLiteral("2025-12-221Dentysta") << false << QStringList{};
        QTest::newRow("stamp cut short") << QStringLiteral("2026-12-22") << false << QStringList{};
        QTest::newRow("empty day") << QString() << false << QStringList{};
        QTest::newRow("already shown today") << QStringLiteral("2026-12-221Dentysta") << true << QStringList{};
    }
    void dueCells()
    {
        QFETCH(QString, cell);
        QFETCH(bool, shownBefore);
        QFETCH(QStringList, alerts);
        platform::Clock::setNow(QDateTime(QDate(2026, 12, 22), QTime(9, 0)));
        common::AppState state;
        // Names today, so that no tick sees a new day; that would clear alertShown and spoil the
        // "already shown today" row.
        state.settings.lastRunDate = QStringLiteral("2026-12-22");
        state.alertShown = shownBefore;
        state.ReminderTable.cell(12, 22) = cell;
        AlertTick tick(state);
        QSignalSpy due(&tick, &AlertTick::reminderDue);
        // Three ticks against at most one expected text show that a due cell is announced once,
        // not at each tick.
        for (int i = 0; i < 3; ++i)
            tick.Timer2_Timer();
        QStringList texts;
        for (const QList<QVariant> &args : due)
            texts << args.at(0).toString();
        QCOMPARE(texts, alerts);
        // The flag rises with an alert and otherwise keeps its value: a quiet row that began with
        // false must still end with false.
        QCOMPARE(state.alertShown, shownBefore || !alerts.isEmpty());
    }

    // Past midnight the new day's reminder comes, although one came the day before.
    void newDayBringsItsOwnAlert()
    {
        platform::Clock::setNow(QDateTime(QDate(2026, 12, 22), QTime(23, 59, 59)));
        common::AppState state;
        state.settings.lastRunDate = QStringLiteral("2026-12-22");
        state.ReminderTable.cell(12, 22) = QStringLiteral("2026-12-221wczoraj");
        state.ReminderTable.cell(12, 23) = QStringLiteral("2026-12-231dzisiaj");
        AlertTick tick(state);
        QSignalSpy due(&tick, &AlertTick::reminderDue);
        QSignalSpy checked(&tick, &AlertTick::checked);
        // Announces "wczoraj" and sets alertShown. The tick after midnight has to clear that flag,
        // or "dzisiaj" would be held back for the whole day.
        tick.Timer2_Timer();
        platform::Clock::setNow(QDateTime(QDate(2026, 12, 23), QTime(0, 0, 1)));
        tick.Timer2_Timer();
        // A second tick on the new day adds no alert, which keeps the total at two.
        tick.Timer2_Timer();
        QCOMPARE(due.size(), 2);
        QCOMPARE(due.at(0).at(0).toString(), QStringLiteral("wczoraj"));
        QCOMPARE(due.at(1).at(0).toString(), QStringLiteral("dzisiaj"));
        QCOMPARE(state.settings.lastRunDate, QStringLiteral("2026-12-23"));
        // The calendar hears of the new day once.
        QCOMPARE(checked.size(), 3);
        QCOMPARE(checked.at(0).at(0).toBool(), false);
        QCOMPARE(checked.at(1).at(0).toBool(), true);
        QCOMPARE(checked.at(2).at(0).toBool(), false);
    }

    // The date kept in the short form by start-up is today, not a new day:
    // an alert held back since then stays held back.
    void shortFormOfTodayIsNoNewDay()
    {
        platform::Clock::setNow(QDateTime(QDate(2026, 12, 22), QTime(9, 0)));
        common::AppState state;
        state.settings.lastRunDate = QStringLiteral("22.12.2026");
        // Shows up a wrong reading of the short date: if it passed for another day, the flag would
        // be cleared and the due cell announced.
        state.alertShown = true;
        state.ReminderTable.cell(12, 22) = QStringLiteral("2026-12-221Dentysta");
        AlertTick tick(state);
        QSignalSpy due(&tick, &AlertTick::reminderDue);
        tick.Timer2_Timer();
        QCOMPARE(due.size(), 0);
        QVERIFY(state.alertShown);
        // The tick rewrites the date in ISO form even though the day is the same.
        QCOMPARE(state.settings.lastRunDate, QStringLiteral("2026-12-22"));
    }

    // A slot marked yearly is due on its month and day whatever its stamp.
    void yearlyCells_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("cell");     // in today's slot
        QTest::addColumn<QString>("leapCell"); // in 29 February's slot, marked too
        QTest::addColumn<QStringList>("alerts");
        const QDate mar15(2027, 3, 15);
        const QDate feb28(2027, 2, 28);
        // The stamp is eight years old, yet the cell is due on 15 March 2027 because its slot is
        // marked. The flag still counts, as the next row shows.
        QTest::newRow("stamped years ago")
            << mar15 << QStringLiteral("2019-03-151rocznica") << QString() << QStringList{"rocznica"};
        QTest::newRow("alert off") << mar15 << QStringLiteral("2019-03-150rocznica") << QString() << QStringList{};
        // 2027 has no 29 February, so on the 28th that slot is taken in as well. 2028 has one, and
        // there the 28th stays quiet.
        QTest::newRow("leap day on the 28th")
            << feb28 << QString() << QStringLiteral("2024-02-291Lena") << QStringList{"Lena"};
        // Two due texts go out as one signal, the day's own first, with an empty line between
        // them.
        QTest::newRow("the 28th's own and the leap day's")
            << feb28 << QStringLiteral("2027-02-281dentysta") << QStringLiteral("2024-02-291Lena")
            << QStringList{"dentysta\r\n\r\nLena"};
        QTest::newRow("leap day in a leap year waits")
            << QDate(2028, 2, 28) << QString() << QStringLiteral("2024-02-291Lena") << QStringList{};
    }
    void yearlyCells()
    {
        QFETCH(QDate, today);
        QFETCH(QString, cell);
        QFETCH(QString, leapCell);
        QFETCH(QStringList, alerts);
        platform::Clock::setNow(QDateTime(today, QTime(9, 0)));
        common::AppState state;
        state.settings.lastRunDate = today.toString(Qt::ISODate);
        state.ReminderTable.cell(today.month(), today.day()) = cell;
        state.ReminderTable.cell(2, 29) = leapCell;
        calendar::YearlyMarks marks;
        // Both slots are marked in every row; in the March rows the leap cell is empty and adds
        // nothing.
        marks.setMarked(today.month(), today.day(), true);
        marks.setMarked(2, 29, true);
        AlertTick tick(state);
        // The marks are passed by address and must outlive their use, so they are declared before
        // tick. Without this call, as in dueCells, an old stamp stays quiet.
        tick.setYearlyMarks(&marks);
        QSignalSpy due(&tick, &AlertTick::reminderDue);
        for (int i = 0; i < 3; ++i)
            tick.Timer2_Timer();
        QStringList texts;
        for (const QList<QVariant> &args : due)
            texts << args.at(0).toString();
        QCOMPARE(texts, alerts);
    }

    // A jump over days says which day was handled last; a night does too.
    void dayChangeTellsTheLastDay()
    {
        platform::Clock::setNow(QDateTime(QDate(2026, 12, 20), QTime(22, 0)));
        common::AppState state;
        state.settings.lastRunDate = QStringLiteral("2026-12-20");
        AlertTick tick(state);
        QSignalSpy changed(&tick, &AlertTick::dayChanged);
        tick.Timer2_Timer();
        // Three days pass between two ticks. That gives a single signal from the 20th to the 23rd,
        // not one per day, and the extra tick after it gives none.
        platform::Clock::setNow(QDateTime(QDate(2026, 12, 23), QTime(7, 0)));
        tick.Timer2_Timer();
        tick.Timer2_Timer();
        // The first argument is now the 23rd, the day the preceding tick handled, not the 20th on
        // which the test began.
        platform::Clock::setNow(QDateTime(QDate(2026, 12, 24), QTime(0, 0, 1)));
        tick.Timer2_Timer();
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(0).at(0).toDate(), QDate(2026, 12, 20));
        QCOMPARE(changed.at(0).at(1).toDate(), QDate(2026, 12, 23));
        QCOMPARE(changed.at(1).at(0).toDate(), QDate(2026, 12, 23));
        QCOMPARE(changed.at(1).at(1).toDate(), QDate(2026, 12, 24));
    }
};

QTEST_MAIN(TestAlertTick)
#include "tst_alerttick.moc"
