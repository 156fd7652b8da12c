// SPDX-License-Identifier: GPL-3.0-or-later
// The reminders of the days the program did not run, through the real
// start-up and the running alert check: which are listed, in what order,
// and that the day's own reminder keeps its pop-up beside the list.
#include "gui/app/wexli.h"
#include "gui/calendar/CalendarSupport.h"
#include "core/calendar/CatchUp.h"
#include "core/calendar/RemindersFile.h"
#include "core/common/AppState.h"
#include "core/common/DateText.h"
#include "core/common/SettingsFile.h"
#include "core/platform/Clock.h"
#include "core/platform/LineBreaks.h"
#include "support/WindowSupport.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace testsupport;
using calendartest::topLevel;
using Missed = QList<calendar::MissedReminder>;
using Cells = QList<std::pair<QDate, QString>>;

namespace {

// A hidden window counts as absent here. Where a pop-up has to be gone altogether, the tests ask
// topLevel directly.
QWidget *shown(const char *name)
{
    QWidget *w = topLevel(QLatin1String(name));
    return w && w->isVisible() ? w : nullptr;
}

QString textOf(const QWidget *popup)
{
    return control<QPlainTextEdit>(popup, QStringLiteral("Text1"))->toPlainText();
}

// What the catch-up pop-up shows for these reminders, in the interface language.
QString listed(const Missed &missed, bool polish)
{
    // The expected text comes from the program's own catchUpText, so the tests check which
    // reminders are listed and in what order, not the wording. Line breaks become LF because
    // toPlainText returns them that way.
    return platform::LineBreaks::toLf(calendar::catchUpText(missed, polish));
}

// Builds a cell with its alert on: stamp, then "1", then text, as in "2026-12-161fryzjer". Cells
// with the alert off are written out by hand with "0" in that place.
QString due(const char *stamp, const char *text)
{
    return QLatin1String(stamp) + QLatin1Char('1') + QString::fromUtf8(text);
}

struct Program : TickedProgram {
    void write(const Cells &cells, const QStringList &yearly) const
    {
        using calendar::RemindersFile;
        // Starts with every record zeroed, so days not named in cells hold no reminder.
        QByteArray kal(372 * 400, '\0');
        // Only month and day choose the record; the year of the key is ignored, and two cells for
        // the same day of the year would overwrite each other. Each encoded record must be exactly
        // 400 bytes, or replace would shift all records after it.
        for (const auto &[day, cell] : cells)
            kal.replace(RemindersFile::recordOffset(RemindersFile::recordNumber(day.month(), day.day())), 400,
                        RemindersFile::encodeRecord(cell));
        writeFile(data.file(QStringLiteral("kal.dat")), kal);
        // Without marks the file is not created at all. With them it is the header line followed
        // by one mark per line, such as "02-29".
        if (!yearly.isEmpty())
            writeFile(data.file(QStringLiteral("yearly.dat")),
                      "wexli yearly marks 1\n" + yearly.join(QLatin1Char('\n')).toLatin1() + '\n');
    }
    QByteArray lastRunBytes() const
    {
        // Reads the stored date from the same offset at which atStartUp writes its damage.
        return readFile(data.file(QStringLiteral("wexli.dat"))).mid(39, common::SettingsLayout::dateLength);
    }
};

QByteArray storedDate(const QDate &day)
{
    // Puts a date through the program's own formatting and fitting, so it can be compared byte for
    // byte with lastRunBytes.
    return common::SettingsFile::fitDate(common::shortDate(day)).toLatin1();
}

} // namespace

// Each test writes the data files first, then starts the program on a chosen day and looks at the
// windows that come up. The catch-up list is expected straight after start-up, the day's own
// pop-up after a tick.
class TestCatchUp final : public QObject {
    Q_OBJECT

private slots:
    // Runs after each row, also a failed one, so a day set in one row does not carry over into the
    // next.
    void cleanup() { platform::Clock::setNow({}); }

    void atStartUp_data()
    {
        QTest::addColumn<QDate>("lastRun");     // invalid: no run before
        QTest::addColumn<QByteArray>("damage"); // written over the stored date
        QTest::addColumn<QDate>("today");
        QTest::addColumn<Cells>("cells");
        QTest::addColumn<QStringList>("yearly");
        // In the order the list must show, earliest day first.
        QTest::addColumn<Missed>("missed");

        const QDate dec15(2026, 12, 15), dec16(2026, 12, 16), dec18(2026, 12, 18), dec19(2026, 12, 19),
            dec20(2026, 12, 20), dec21(2026, 12, 21), dec22(2026, 12, 22);
        // Only days strictly between the last run and today count. From the 15th to the 22nd that
        // is the 16th to the 21st: the 15th had its run, the 20th has its alert off, and the 22nd
        // belongs to the day's own pop-up.
        const Cells week{{dec15, due("2026-12-15", "w dniu startu")},
                         {dec16, due("2026-12-16", "fryzjer")},
                         {dec19, due("2026-12-19", "prezenty\r\nkupić")},
                         {dec20, QStringLiteral("2026-12-200bez alertu")},
                         {dec22, due("2026-12-22", "dzisiaj")}};
        // No day lies between the 21st and the 22nd, so even a reminder on the 21st is not listed.
        QTest::newRow("last run yesterday")
            << dec21 << QByteArray() << dec22 << Cells{{dec21, due("2026-12-21", "wczoraj")}} << QStringList()
            << Missed();
        QTest::newRow("a week ago") << dec15 << QByteArray() << dec22 << week << QStringList()
                                    << Missed{{dec16, QStringLiteral("fryzjer")},
                                              {dec19, QStringLiteral("prezenty\r\nkupić")}};
        // The January cell is given first, but the list must follow the dates, with 31 December
        // before 1 January.
        QTest::newRow("across a year end") << QDate(2026, 12, 30) << QByteArray() << QDate(2027, 1, 2)
                                           << Cells{{QDate(2027, 1, 1), due("2027-01-01", "Nowy rok")},
                                                    {QDate(2026, 12, 31), due("2026-12-31", "Sylwester")}}
                                           << QStringList()
                                           << Missed{{QDate(2026, 12, 31), QStringLiteral("Sylwester")},
                                                     {QDate(2027, 1, 1), QStringLiteral("Nowy rok")}};
        QTest::newRow("a leap day") << QDate(2028, 2, 27) << QByteArray() << QDate(2028, 3, 1)
                                    << Cells{{QDate(2028, 2, 29), due("2028-02-29", "przestępny")}} << QStringList()
                                    << Missed{{QDate(2028, 2, 29), QStringLiteral("przestępny")}};
        // The key's 2028 only serves to name 29 February, a date 2027 does not have. The yearly
        // mark makes the 2024 stamp count again, and in a common year the reminder falls on the
        // 28th.
        QTest::newRow("a yearly leap day in a common year")
            << QDate(2027, 2, 27) << QByteArray() << QDate(2027, 3, 1)
            << Cells{{QDate(2028, 2, 29), due("2024-02-29", "urodziny Leny")}} << QStringList{"02-29"}
            << Missed{{QDate(2027, 2, 28), QStringLiteral("urodziny Leny")}};
        // Without the mark, the 2019 stamp would not belong to 2026; with it, the reminder counts
        // for 15 March of the year being caught up.
        QTest::newRow("yearly, stamped years ago")
            << QDate(2026, 3, 10) << QByteArray() << QDate(2026, 3, 20)
            << Cells{{QDate(2026, 3, 15), due("2019-03-15", "rocznica")}} << QStringList{"03-15"}
            << Missed{{QDate(2026, 3, 15), QStringLiteral("rocznica")}};
        QTest::newRow("unknown: first run") << QDate() << QByteArray() << dec22 << week << QStringList() << Missed();
        // The length is given explicitly, and exactly these ten bytes go over the stored date. A
        // date that cannot be read counts as unknown: no list, and no message box either.
        QTest::newRow("unknown: damaged date")
            << dec15 << QByteArray("\xff\x01garbage!", 10) << dec22 << week << QStringList() << Missed();
        // The gap is 386 days. The cells of the week lie inside it, yet nothing is listed.
        QTest::newRow("more than a year back")
            << QDate(2025, 12, 1) << QByteArray() << dec22 << week << QStringList() << Missed();
        QTest::newRow("alert off") << dec15 << QByteArray() << dec22
                                   << Cells{{dec18, QStringLiteral("2026-12-180wyłączony")}} << QStringList()
                                   << Missed();
        // Saved on the 20th for the 18th: the program ran that day.
        QTest::newRow("saved for a past day")
            << dec20 << QByteArray() << dec22 << Cells{{dec18, due("2026-12-18", "za późno")}} << QStringList()
            << Missed();
    }
    void atStartUp()
    {
        QFETCH(QDate, lastRun);
        QFETCH(QByteArray, damage);
        QFETCH(QDate, today);
        QFETCH(Cells, cells);
        QFETCH(QStringList, yearly);
        QFETCH(Missed, missed);
        Program p;
        p.write(cells, yearly);
        // The earlier run is a real start and exit, so the program itself writes the date. An
        // invalid lastRun skips it, which makes the start below the first one.
        if (lastRun.isValid()) {
            QVERIFY(p.start(lastRun));
            p.exit();
            QCOMPARE(p.lastRunBytes(), storedDate(lastRun));
        }
        // Has to come after the first run has exited and before the next start reads the file.
        // Replacing as many bytes as are written keeps the rest of the file in place.
        if (!damage.isEmpty()) {
            QByteArray dat = readFile(p.data.file(QStringLiteral("wexli.dat")));
            dat.replace(39, damage.size(), damage);
            writeFile(p.data.file(QStringLiteral("wexli.dat")), dat);
        }
        // Taken after the earlier run, so the comparison at the end covers just the start and the
        // tick below.
        const QByteArray kal = readFile(p.data.file(QStringLiteral("kal.dat")));
        QVERIFY(p.start(today));
        QWidget *list = shown("catchUp");
        // Checks both directions: a list where something was missed, and no list where nothing
        // was.
        QCOMPARE(list != nullptr, !missed.isEmpty());
        if (list)
            QCOMPARE(textOf(list), listed(missed, p.state->polish()));
        QVERIFY(p.boxes.texts.isEmpty());

        // The day's own reminder keeps its own pop-up, beside the list.
        p.tick();
        // Read from the table the program has loaded, not from the row. It is empty in rows
        // without a reminder for today, and the pop-up is then not checked.
        const QString todays =
            common::ReminderTable::reminderText(p.state->ReminderTable.cell(today.month(), today.day()));
        QWidget *day = shown("info1");
        if (!todays.isEmpty()) {
            QVERIFY(day);
            QCOMPARE(textOf(day), todays);
            if (list)
                QVERIFY(!day->frameGeometry().intersects(list->frameGeometry()));
        }
        // The tick must neither close the list nor bring one up late.
        QCOMPARE(shown("catchUp") != nullptr, !missed.isEmpty());
        QCOMPARE(readFile(p.data.file(QStringLiteral("kal.dat"))), kal);
    }

    // A suspend over days: the next tick lists the days slept through; a
    // night passes without a list; the next start lists only what no run saw.
    void clockJumpingWhileRunning()
    {
        Program p;
        Cells cells;
        // Each day's text is its own number, so a wrong day in the list shows at once. The
        // qPrintable buffers last until the end of the statement, and due copies them before that.
        for (int d = 20; d <= 26; ++d)
            cells.append({QDate(2026, 12, d),
                          due(qPrintable(QDate(2026, 12, d).toString(Qt::ISODate)), qPrintable(QString::number(d)))});
        p.write(cells, {});
        QVERIFY(p.start(QDate(2026, 12, 20)));
        p.tick();
        QVERIFY(shown("info1"));
        // There was no run before this one, so nothing can have been missed.
        QVERIFY(!shown("catchUp"));
        QTest::keyClick(shown("info1"), Qt::Key_Escape);
        // Waits until the pop-up is really gone; otherwise the check after the jump could find the
        // window of the 20th.
        QTRY_VERIFY(!topLevel(QStringLiteral("info1")));

        // Only the clock moves, with no restart. From the 20th to the 23rd the days between are
        // the 21st and 22nd, and the 23rd gets its own pop-up.
        platform::Clock::setNow(QDateTime(QDate(2026, 12, 23), QTime(7, 30)));
        p.tick();
        QWidget *list = shown("catchUp");
        QVERIFY(list);
        QCOMPARE(textOf(list),
                 listed({{QDate(2026, 12, 21), QStringLiteral("21")}, {QDate(2026, 12, 22), QStringLiteral("22")}},
                        p.state->polish()));
        QWidget *day = shown("info1");
        QVERIFY(day);
        QCOMPARE(textOf(day), QStringLiteral("23"));
        QVERIFY(!day->frameGeometry().intersects(list->frameGeometry()));
        // The day handled is in wexli.dat at once, in the form start-up writes.
        QCOMPARE(p.lastRunBytes(), storedDate(QDate(2026, 12, 23)));
        QTest::keyClick(list, Qt::Key_Escape);
        QTRY_VERIFY(!topLevel(QStringLiteral("catchUp")));

        // One second past midnight, the day after the one just handled: no day lies between, so
        // only the pop-up for the 24th is due.
        platform::Clock::setNow(QDateTime(QDate(2026, 12, 24), QTime(0, 0, 1)));
        p.tick();
        QVERIFY(!shown("catchUp"));
        // The pop-up of the 23rd was not closed, so this also checks that the window now shown
        // carries the new day's text.
        QCOMPARE(textOf(shown("info1")), QStringLiteral("24"));
        QCOMPARE(p.lastRunBytes(), storedDate(QDate(2026, 12, 24)));

        p.exit();
        // The last day stored is the 24th, so a start on the 26th lists the 25th alone. The 21st
        // and 22nd were listed while the program ran and must not return.
        QVERIFY(p.start(QDate(2026, 12, 26)));
        list = shown("catchUp");
        QVERIFY(list);
        QCOMPARE(textOf(list), listed({{QDate(2026, 12, 25), QStringLiteral("25")}}, p.state->polish()));
    }
};

QTEST_MAIN(TestCatchUp)
#include "tst_catchup.moc"
