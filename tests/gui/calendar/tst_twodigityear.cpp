// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/calendar/CalendarSupport.h"
#include "core/common/AppState.h"
#include "gui/platform/DayGrid.h"

#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>

using namespace calendartest;

namespace {
// This file runs under a system locale whose short date has a two-digit
// year ("7/20/26"); it must be in place before the application reads it.
const bool englishLocale = [] {
    qputenv("LANG", "en_US.UTF-8");
    // Both variables take precedence over LANG for date formats, so a value left in either would
    // undo the line above.
    qunsetenv("LC_ALL");
    qunsetenv("LC_TIME");
    return true;
}();
} // namespace

class TestTwoDigitYear final : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { platform::Clock::setNow(QDateTime()); }
    void dayStaysInItsCentury();
};

// The short date shows only "26", so a year read back from it could land in 1926. The test picks a
// day, saves and changes the month, and checks the full year after each step.
void TestTwoDigitYear::dayStaysInItsCentury()
{
    QVERIFY(englishLocale);
    QCOMPARE(QLocale::system().dateFormat(QLocale::ShortFormat), QStringLiteral("M/d/yy"));
    // The record of 31 July: six months of 31 places, then 31, which is 217.
    auto s = start(QDate(2026, 7, 20), kalWith({{31 * 6 + 31, "2026-07-311Holiday"}}));
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    QCOMPARE(f.Labeldat->text(), QStringLiteral("7/20/26"));
    QCOMPARE(f.grid1->TextMatrix(0, 1), QStringLiteral("July"));

    platform::DayGrid *g = f.grid1;
    // Row 30, counted from 0, is day 31. It has to be scrolled into view first, or the click could
    // fall outside the viewport.
    g->scrollTo(g->model()->index(30, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(30, 0)).center());
    QCOMPARE(f.shownDate(), QDate(2026, 7, 31));
    QCOMPARE(f.Labeldat->text(), QStringLiteral("7/31/26"));
    QCOMPARE(f.LabelData->text(), QStringLiteral("Friday  31 July 2026"));
    QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("Holiday"));

    // Saving keeps the stamp in 2026, the day in July.
    f.TextKal->setFocus();
    // Moves to the end of the text, so that the typed words follow "Holiday".
    QTest::keyClick(f.TextKal, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(f.TextKal, QStringLiteral(" trip"));
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QCOMPARE(s->state->ReminderTable.cell(7, 31), QStringLiteral("2026-07-311Holiday trip"));
    QCOMPARE(recordOf(s->kal(), 31 * 6 + 31), record("2026-07-311Holiday trip"));
    // July and August both have 31 days, so the day number stays while the month moves on.
    QTest::mouseClick(f.Imnkl, Qt::LeftButton);
    QCOMPARE(f.shownDate(), QDate(2026, 8, 31));
    QCOMPARE(f.grid1->TextMatrix(0, 1), QStringLiteral("August"));
}

QTEST_MAIN(TestTwoDigitYear)
#include "tst_twodigityear.moc"
