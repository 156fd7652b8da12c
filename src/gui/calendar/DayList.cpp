// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/calendar/Form1.h"

#include "gui/calendar/ReminderEdit.h"
#include "core/common/Captions.h"
#include "core/common/DateText.h"
#include "core/common/AppState.h"
#include "core/platform/Clock.h"
#include "gui/platform/DayGrid.h"
#include "gui/platform/MessageBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QScreen>

using common::ReminderTable;
using namespace calendar::RemindersLayout;

namespace {
// Fills and edits the calendar's day list: a row for each day of the shown month, with its date
// stamp and its alert mark. The handlers work on currentDate, which grid1_SelChange sets from the
// chosen row. An edit changes the reminder table in memory, goes to the file through writeRecord
// and comes back to the row through markText. A stored reminder is one string: ten characters of
// date, the alert flag as the eleventh, then the text. The yearly marks are kept apart from it and
// saved to their own file.
const QString mark = QStringLiteral("X");
// In place of the alert's mark: the reminder comes back every year. One
// character, as the column holds no more.
const QString yearlyMark = QStringLiteral("\u21bb");
// The flags are one character long, so grid1_DblClick can exchange the eleventh character without
// shifting the text after it.
const QString flagOn = QStringLiteral("1");
const QString flagOff = QStringLiteral("0");

// Pads with a zero: 7 gives "07", 12 stays "12".
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
} // namespace

// Inserts co so that it starts at position gdzie, counted from 1. With "abcd", "X" and 3, rest is
// 4 + 1 - 3 = 2, giving "ab" + "X" + "cd". Position 5 appends; 6 makes rest negative and leaves
// the string alone.
void Form1::wstaw(QString &cel, const QString &co, int gdzie)
{
    const qsizetype rest = cel.size() + 1 - gdzie;
    if (rest < 0 || gdzie < 1)
        return;
    cel = cel.left(gdzie - 1) + co + cel.right(rest);
}

// Removes ile characters from position gdzie, counted from 1: "abcd" with ile 1 and gdzie 3 gives
// "ab" + "d". A position past the end changes nothing.
void Form1::usun(QString &cel, int ile, int gdzie)
{
    if (gdzie < 1 || ile < 0)
        return;
    cel = cel.left(gdzie - 1) + cel.mid(qsizetype(gdzie) - 1 + ile);
}

QPoint Form1::clearPlace(const QPoint &place, const QSize &size) const
{
    const QRect calendar = frameGeometry();
    // Without a visible calendar, an overlap or a screen there is nothing to avoid, and the wanted
    // place stands.
    if (!isVisible() || !QRect(place, size).intersects(calendar) || !screen())
        return place;
    // Right, below, left, above: the first side with room on the screen.
    const QRect room = screen()->availableGeometry();
    // QRect's right() and bottom() are the last pixels inside, hence the + 1: a calendar at 100
    // with width 332 has right() 431, and the free side starts at 432.
    const QPoint sides[] = {
        {calendar.right() + 1, place.y()},
        {place.x(), calendar.bottom() + 1},
        {calendar.left() - size.width(), place.y()},
        {place.x(), calendar.top() - size.height()},
    };
    for (const QPoint &side : sides) {
        // Kept along the calendar's edge, on the screen.
        QRect candidate(side, size);
        // The highest allowed top is bottom - height + 1: with a bottom of 1079 and a height of
        // 200 that is 880, and rows 880 to 1079 are exactly 200.
        if (candidate.top() < room.top() || candidate.bottom() > room.bottom())
            candidate.moveTop(qBound(room.top(), candidate.top(), room.bottom() - size.height() + 1));
        if (candidate.left() < room.left() || candidate.right() > room.right())
            candidate.moveLeft(qBound(room.left(), candidate.left(), room.right() - size.width() + 1));
        // Tested again after the shift, as a side without enough room is pushed back over the
        // calendar and must be passed over.
        if (room.contains(candidate) && !candidate.intersects(calendar))
            return candidate.topLeft();
    }
    // No side has room: overlapping at the wanted place is accepted.
    return place;
}

void Form1::FillDayList()
{
    const int n = currentDate.daysInMonth();
    // Remembered so that writeCaptions can rewrite the month's name when the language changes.
    listMonth = currentDate.month();
    grid1->setTextMatrix(0, 1, common::dateWords(m_state.polish()).standaloneMonthName(listMonth));
    // Row 0 is the heading, so a month of 31 days needs 32 rows and a row's number is its day.
    grid1->setRows(n + 1);
    const int m = currentDate.month();
    const int s = currentDate.day();
    for (int i = 1; i <= n; ++i) {
        const QString &c = m_state.ReminderTable.cell(m, i);
        grid1->setTextMatrix(i, 0, QString::number(i));
        grid1->setTextMatrix(i, 1, ReminderTable::dateStamp(c));
        grid1->setTextMatrix(i, 2, markText(m, i));
    }
    grid1->setRow(s);
    grid1->SetFocus();
}

void Form1::layoutDayList()
{
    const int day = currentDate.day();
    grid1->setRow(day);
    grid1->setFixedRows(1);
    grid1->setTextMatrix(day, 2, markText(currentDate.month(), day));
    // Replaces the width Form_Resize worked out for this column.
    grid1->setColWidth(1, 1600);
    grid1->setColWidth(2, 300);
    grid1->setTextMatrix(0, 2, QStringLiteral("P"));
}

void Form1::grid1_SelChange()
{
    // The row is the day of the shown month; set on the date itself, never
    // through its text (a two-digit year would read back as another century).
    const QDate picked(currentDate.year(), currentDate.month(), grid1->Row());
    // The heading row gives day 0, which is no valid date: currentDate then stays, and the steps
    // below refresh the display for it.
    if (grid1->Row() >= 1 && picked.isValid())
        SetNewDate(picked);
    Labeldat->setText(common::shortDate(currentDate));
    Wyswietl_Timer();
    SetNewDate(currentDate);
    zmiana();
}

void Form1::grid1_DblClick()
{
    const int month = currentDate.month();
    const int day = currentDate.day();
    const int row = grid1->Row();
    QString flag;
    // The alert goes on only for a day with a stamp and no mark. A day without a stamp has no
    // reminder to announce, and a marked one is being switched off.
    if (grid1->TextMatrix(row, 1).isEmpty() || !grid1->TextMatrix(row, 2).isEmpty()) {
        grid1->setTextMatrix(row, 2, QString());
        flag = flagOff;
    } else {
        grid1->setTextMatrix(row, 2, mark);
        flag = flagOn;
    }
    QString c = m_state.ReminderTable.cell(month, day);
    // Takes out the old flag and puts the new one in its place. An empty cell stays empty: wstaw
    // gets 0 + 1 - 11 = -10 as rest and returns.
    usun(c, 1, 11);
    wstaw(c, flag, 11);
    m_state.ReminderTable.cell(month, day) = c;
    writeRecord(calendar::RemindersFile::recordNumber(month, day), c, false);
    if (!c.isEmpty())
        grid1->setTextMatrix(row, 2, markText(month, day));
}

// Saves the editor's text for the selected day. An empty editor leaves s empty, which clears the
// reminder, and Command3_Click relies on that.
void Form1::Command1_Click()
{
    const int month = currentDate.month();
    const int day = currentDate.day();
    // The stamp carries today's year, whatever year the calendar shows.
    const QString stamp = QStringLiteral("%1-%2-%3")
                              .arg(platform::Clock::today().year(), 4, 10, QLatin1Char('0'))
                              .arg(twoDigits(month), twoDigits(day));
    QString s;
    if (!TextKal->toPlainText().isEmpty()) {
        s = stamp + flagOn + reminderText();
        grid1->setTextMatrix(grid1->Row(), 2, mark);
    }
    // Cuts the whole string, stamp and flag included. The editor is then refilled from the result,
    // so the user sees what was kept.
    s = s.left(maxText);
    m_state.alertShown = true;
    m_state.ReminderTable.cell(month, day) = s;
    setReminderText(s.mid(11));
    writeRecord(calendar::RemindersFile::recordNumber(month, day), s, s.isEmpty());
    // The box's choice goes with the text; a cleared day keeps no mark.
    storeYearly(month, day, !s.isEmpty() && everyYear->isChecked());
    if (!s.isEmpty())
        grid1->setTextMatrix(grid1->Row(), 2, markText(month, day));
    else
        everyYear->setChecked(false);
    picMonth_Paint();
    // Row and column are chosen first because setText names neither. An empty s clears the stamp.
    grid1->setRow(day);
    grid1->setCol(1);
    grid1->setText(s.left(stampLength));
    grid1->SetFocus();
    grid1->setFixedRows(1);
}

void Form1::Command3_Click()
{
    setReminderText(QString());
    Command1_Click();
    grid1->setTextMatrix(grid1->Row(), 2, QString());
}

void Form1::Command4_Click()
{
    const QString question = common::caption("wcześniejsze dane będą usunięte.", "earlier datas will be removed.");
    const auto answer = platform::MessageBox::show(this, question, platform::MessageBox::Buttons::OkCancel);
    const int month = currentDate.month();
    const int day = currentDate.day();
    if (answer == platform::MessageBox::Answer::Ok) {
        // The purge runs over record numbers below this one, so earlier months are included and
        // the selected day is kept.
        const int selected = calendar::RemindersFile::recordNumber(month, day);
        bool marksChanged = false;
        for (int r = 1; r < selected; ++r) {
            // The first record that does not reach the file ends the purge.
            if (!writeRecord(r, QString(), true)) {
                if (marksChanged)
                    saveYearly();
                return;
            }
            const int m = calendar::RemindersFile::monthOf(r);
            const int d = calendar::RemindersFile::dayOf(r);
            // Cleared after the file took the record: a failed write leaves this reminder in
            // memory as well.
            m_state.ReminderTable.cell(m, d).clear();
            if (m_yearly.isMarked(m, d)) {
                m_yearly.setMarked(m, d, false);
                // Only noted here, so that the marks file is written once, not for each record;
                // the early return above saves what was changed so far.
                marksChanged = true;
            }
        }
        if (marksChanged) {
            saveYearly();
            picMonth_Paint();
        }
        // Earlier months are not in the list, so just the rows above the selected day need
        // emptying.
        for (int row = 1; row < day; ++row) {
            grid1->setTextMatrix(row, 1, QString());
            grid1->setTextMatrix(row, 2, QString());
        }
    }
    grid1->setRow(day);
    grid1->SetFocus();
}

// The alert flag decides first: a yearly reminder with its alert off shows no mark at all.
QString Form1::markText(int month, int day) const
{
    if (ReminderTable::notifyFlag(m_state.ReminderTable.cell(month, day)) != flagOn)
        return QString();
    return yearlyOn(month, day) ? yearlyMark : mark;
}

// A mark counts only together with a stored reminder.
bool Form1::yearlyOn(int month, int day) const
{
    return !m_state.ReminderTable.cell(month, day).isEmpty() && m_yearly.isMarked(month, day);
}

void Form1::everyYear_Click()
{
    const int month = currentDate.month();
    const int day = currentDate.day();
    // A day without a stored reminder takes the choice when it is saved.
    if (m_state.ReminderTable.cell(month, day).isEmpty())
        return;
    storeYearly(month, day, everyYear->isChecked());
    grid1->setTextMatrix(day, 2, markText(month, day));
    picMonth_Paint();
}

void Form1::storeYearly(int month, int day, bool marked)
{
    // An unchanged choice returns before the save, so saving a day's text does not rewrite the
    // marks file each time.
    if (m_yearly.isMarked(month, day) == marked)
        return;
    m_yearly.setMarked(month, day, marked);
    saveYearly();
}

// On failure the user is told and false is returned; nothing is rolled back.
bool Form1::saveYearly()
{
    QString error;
    if (m_yearly.save(m_yearlyPath, &error))
        return true;
    // The marks stay in memory for this run; the user must know they are not on disk.
    platform::MessageBox::show(this, calendar::YearlyMarks::saveMessage(m_yearlyPath, error, m_state.polish()));
    return false;
}
