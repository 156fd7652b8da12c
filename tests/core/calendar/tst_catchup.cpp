// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calendar/CatchUp.h"
#include "core/common/DateText.h"
#include "core/common/SettingsFile.h"

#include <QLocale>
#include <QTest>

using calendar::MissedReminder;
using calendar::YearlyMarks;
using common::ReminderTable;

namespace {

// Cells by slot, as "mm-dd" -> stored string.
using Cells = QMap<QString, QString>;
using Slots = QStringList;

// The lastRunDate field as start-up writes it into wexli.dat on that day.
QString storedBy(const QDate &day)
{
    // The result depends on the locale's short date, so rows built with it test the form start-up
    // would store here.
    return common::SettingsFile::fitDate(common::shortDate(day));
}

// A slot is split at fixed places: "03-09" fills the cell of month 3, day 9. Slots not named stay
// as a new table has them.
ReminderTable tableOf(const Cells &cells)
{
    ReminderTable table;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        table.cell(it.key().left(2).toInt(), it.key().mid(3).toInt()) = it.value();
    return table;
}

YearlyMarks marksOf(const Slots &marked)
{
    YearlyMarks marks;
    for (const QString &s : marked)
        marks.setMarked(s.left(2).toInt(), s.mid(3).toInt(), true);
    return marks;
}

// One string per reminder in the order given, so comparing the lists checks the order and the day
// as well as the text.
QStringList listed(const QList<MissedReminder> &missed)
{
    QStringList out;
    for (const MissedReminder &m : missed)
        out << common::isoStamp(m.day) + QLatin1Char(' ') + m.text;
    return out;
}

} // namespace

// Checks how missed reminders are found from the stored date of the last run, and how they are put
// into words. Qt Test runs each _data function first and then its namesake once per row. Today is
// a column of the rows, so results do not hang on the day the test is run.
class TestCatchUp final : public QObject {
    Q_OBJECT
private slots:
    void missed_data();
    void missed();
    void lastRunDateReads_data();
    void lastRunDateReads();
    void textListsEachUnderItsDate_data();
    void textListsEachUnderItsDate();
};

// A cell is a ten-character stamp, then 1 or 0 for the alert, then the text: "2026-03-081second"
// is 8 March 2026, alert on, "second". A reminder is expected only for days after the last run and
// before today.
void TestCatchUp::missed_data()
{
    QTest::addColumn<QString>("lastRun");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<Slots>("yearly");
    QTest::addColumn<QStringList>("expected");

    const QDate mar10(2026, 3, 10);
    // No day lies between 9 and 10 March, so neither cell is listed: the first was handled
    // yesterday, the second belongs to today's own alert.
    QTest::newRow("last run yesterday") << storedBy(mar10.addDays(-1)) << mar10
                                        << Cells{{"03-09", "2026-03-091shown yesterday"},
                                                 {"03-10", "2026-03-101today's own"}}
                                        << Slots{} << QStringList{};
    // With the last run on 3 March and today the 10th, the days looked at are 4 to 9 March, which
    // leaves the 5th and the 8th.
    QTest::newRow("a week ago, oldest first")
        << storedBy(QDate(2026, 3, 3)) << mar10
        << Cells{{"03-08", "2026-03-081second"},
                 {"03-03", "2026-03-031the last day, handled then"},
                 {"03-05", "2026-03-051first\r\nof two lines"},
                 {"03-10", "2026-03-101today's own"}}
        << Slots{} << QStringList{"2026-03-05 first\r\nof two lines", "2026-03-08 second"};
    // The days run from 29 December to 2 January, so December must come before January although
    // its slot sorts later. The year each stamp must carry changes on the way: 2026 for 30
    // December, 2027 for 1 January.
    QTest::newRow("across a year end") << storedBy(QDate(2026, 12, 28)) << QDate(2027, 1, 3)
                                       << Cells{{"12-30", "2026-12-301Sylwester party"},
                                                {"01-01", "2027-01-011New year"},
                                                {"12-29", "2025-12-291an old year's stamp"},
                                                {"01-02", "2026-01-021a year too early"}}
                                       << Slots{} << QStringList{"2026-12-30 Sylwester party", "2027-01-01 New year"};
    // 2028 has a 29 February, so the reminder keeps its own day and needs no yearly mark.
    QTest::newRow("a leap day") << storedBy(QDate(2028, 2, 27)) << QDate(2028, 3, 2)
                                << Cells{{"02-29", "2028-02-291leap"}, {"03-01", "2028-03-011March"}} << Slots{}
                                << QStringList{"2028-02-29 leap", "2028-03-01 March"};
    // 2027 has no 29 February, so the yearly reminder falls on the 28th, listed after the one that
    // belongs to that day.
    QTest::newRow("a yearly leap day in a common year")
        << storedBy(QDate(2027, 2, 26)) << QDate(2027, 3, 2)
        << Cells{{"02-29", "2024-02-291born on a leap day"}, {"02-28", "2027-02-281the day's own"}} << Slots{"02-29"}
        << QStringList{"2027-02-28 the day's own", "2027-02-28 born on a leap day"};
    // The yearly mark makes the stamp's year irrelevant: 2019 is listed under 2026. The unmarked
    // cell beside it, stamped just as long ago, shows that the mark makes the difference.
    QTest::newRow("yearly, stamped years ago")
        << storedBy(QDate(2026, 12, 20)) << QDate(2026, 12, 27)
        << Cells{{"12-24", "2019-12-241Mum's birthday"}, {"12-25", "2019-12-251not yearly"}} << Slots{"12-24"}
        << QStringList{"2026-12-24 Mum's birthday"};
    // The 0 after the stamp wins over the yearly mark.
    QTest::newRow("yearly with its alert off")
        << storedBy(QDate(2026, 12, 20)) << QDate(2026, 12, 27) << Cells{{"12-24", "2019-12-240quiet"}}
        << Slots{"12-24"} << QStringList{};
    QTest::newRow("alert off") << storedBy(QDate(2026, 3, 3)) << mar10 << Cells{{"03-05", "2026-03-050no alert"}}
                               << Slots{} << QStringList{};
    // Saved on 10 March, when the program ran, for 7 March: its stamp lies
    // before the last day handled, so it never fires.
    QTest::newRow("saved for a past day") << storedBy(mar10) << QDate(2026, 3, 12)
                                          << Cells{{"03-07", "2026-03-071saved late"}} << Slots{} << QStringList{};
    // While running, the alert check keeps the day in stamp form.
    QTest::newRow("the clock jumps while running")
        << QStringLiteral("2026-03-05") << mar10 << Cells{{"03-07", "2026-03-071during the suspend"}} << Slots{}
        << QStringList{"2026-03-07 during the suspend"};
    // In stamp form: a short date cut to the field (C's "10 Mar 2025") does
    // not tell a year ago from today, and is taken as today.
    QTest::newRow("exactly a year back") << QStringLiteral(
        "2025-03-10") << mar10 << Cells{{"03-11", "2025-03-111the day after"}, {"03-09", "2026-03-091the day before"}}
                                         << Slots{}
                                         << QStringList{"2025-03-11 the day after", "2026-03-09 the day before"};
    // From 9 March 2025 to 10 March 2026 is 366 days, one more than in the row above, and the
    // whole gap is dropped rather than cut to its last year.
    QTest::newRow("more than a year back")
        << storedBy(QDate(2025, 3, 9)) << mar10 << Cells{{"03-11", "2025-03-111too old"}} << Slots{} << QStringList{};
    // Ten null characters hold no date. With the last day unknown nothing is listed, even for a
    // cell only five days old.
    QTest::newRow("unknown: a new settings file")
        << QString(10, QChar(0)) << mar10 << Cells{{"03-05", "2026-03-051x"}} << Slots{} << QStringList{};
    QTest::newRow("unknown: blanks") << QString(10, QLatin1Char(' ')) << mar10 << Cells{{"03-05", "2026-03-051x"}}
                                     << Slots{} << QStringList{};
    QTest::newRow("damaged") << QStringLiteral("\x01\xff\u0142garbage") << mar10 << Cells{{"03-05", "2026-03-051x"}}
                             << Slots{} << QStringList{};
    // A last run on 20 March lies after today, the 10th, so there are no days to catch up; the
    // cell for the 15th must not show.
    QTest::newRow("after today: the clock was set back")
        << storedBy(QDate(2026, 3, 20)) << mar10 << Cells{{"03-15", "2026-03-151x"}} << Slots{} << QStringList{};
    // The first cell ends before its alert digit and the second has no full stamp. Both are marked
    // yearly, so a mismatched year cannot be what keeps them out.
    QTest::newRow("a damaged cell") << storedBy(QDate(2026, 3, 3)) << mar10
                                    << Cells{{"03-05", "2026-03-05"}, {"03-06", "1"}} << Slots{"03-05", "03-06"}
                                    << QStringList{};
}

void TestCatchUp::missed()
{
    QFETCH(QString, lastRun);
    QFETCH(QDate, today);
    // The alias is needed: the comma in QMap<QString, QString> would split the macro's argument.
    QFETCH(Cells, cells);
    QFETCH(Slots, yearly);
    QFETCH(QStringList, expected);
    // The day goes straight into the search, so rows with an unreadable date check both steps
    // together.
    const QDate last = calendar::lastHandledDay(lastRun, today);
    QCOMPARE(listed(calendar::missedReminders(tableOf(cells), marksOf(yearly), last, today)), expected);
}

void TestCatchUp::lastRunDateReads_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QDate>("today");
    QTest::newRow("this year") << QDate(2026, 3, 9) << QDate(2026, 3, 10);
    // With a two-digit year, 99 must be read as 1999, just before today, and not as 2099.
    QTest::newRow("the last day of a century") << QDate(1999, 12, 31) << QDate(2000, 1, 2);
    // Here 00 must give 2100 and not 2000.
    QTest::newRow("the first of a century") << QDate(2100, 1, 1) << QDate(2100, 1, 5);
    // "29 Feb 2028" has 11 characters and the field holds 10, so the year's last digit has to be
    // worked out from today.
    QTest::newRow("a leap day") << QDate(2028, 2, 29) << QDate(2028, 3, 1);
}

void TestCatchUp::lastRunDateReads()
{
    // What start-up stored in this locale reads back as the day: two-digit
    // years, and short dates cut to the field (the C locale's "29 Feb 2028").
    QFETCH(QDate, day);
    QFETCH(QDate, today);
    QCOMPARE(calendar::lastHandledDay(storedBy(day), today), day);
    // The stamp form must give the same day, because the alert check stores it while the program
    // runs.
    QCOMPARE(calendar::lastHandledDay(common::isoStamp(day), today), day);
}

void TestCatchUp::textListsEachUnderItsDate_data()
{
    QTest::addColumn<bool>("polish");
    QTest::addColumn<QString>("expected");
    // Lines end in CRLF. A blank line follows the heading and parts the reminders, and nothing
    // follows the last one.
    QTest::newRow("Polish") << true
                            << QStringLiteral("Przypomnienia z dni, w których program nie działał:\r\n\r\n"
                                              "poniedziałek 28 grudnia 2026\r\nDentysta\r\n\r\n"
                                              "piątek 1 stycznia 2027\r\nŻyczenia\r\ndla Oli");
    QTest::newRow("English") << false
                             << QStringLiteral("Reminders of the days the program did not run:\r\n\r\n"
                                               "Monday 28 December 2026\r\nDentysta\r\n\r\n"
                                               "Friday 1 January 2027\r\nŻyczenia\r\ndla Oli");
}

void TestCatchUp::textListsEachUnderItsDate()
{
    QFETCH(bool, polish);
    QFETCH(QString, expected);
    // The second text has a line break of its own, which must come through unchanged.
    const QList<MissedReminder> missed{{QDate(2026, 12, 28), QStringLiteral("Dentysta")},
                                       {QDate(2027, 1, 1), QStringLiteral("Życzenia\r\ndla Oli")}};
    QCOMPARE(calendar::catchUpText(missed, polish), expected);
    // With nothing missed the text is empty, without even the heading.
    QCOMPARE(calendar::catchUpText({}, polish), QString());
}

// The guiless main makes a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestCatchUp)
#include "tst_catchup.moc"
