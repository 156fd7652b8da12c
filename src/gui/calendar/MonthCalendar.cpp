// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/calendar/Form1.h"

#include "core/calendar/MonthGeometry.h"
#include "gui/calendar/MonthPicture.h"
#include "core/common/DateText.h"
#include "core/common/AppState.h"
#include "core/platform/Clock.h"
#include "gui/platform/DayGrid.h"
#include "gui/platform/DesignColours.h"
#include "gui/platform/Twips.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>

namespace geometry = calendar::MonthGeometry;

namespace {
// Paints the month of currentDate on picMonth and turns presses, keys and the month images into a
// new currentDate. In this file the date changes only through SetNewDate, which moves the outline
// within a month and paints everything again for another one. A click then goes on to zmiana,
// which loads the day's text and yearly mark, while a key stops at the outline and the date line.
// Cell sizes come from computeCells, so the painting needs it to have run first.
const QColor dayColour(platform::winColor(platform::DesignColours::dayNumber));
const QColor sundayColour(platform::winColor(platform::DesignColours::sundayNumber));
const QColor todayColour(platform::winColor(platform::DesignColours::todayNumber));
const QColor outlineColour(platform::winColor(platform::DesignColours::dayOutline));
const QColor yearlyColour(platform::winColor(platform::DesignColours::windowText));
// The legs of the yearly mark's corner, in pixels.
constexpr int yearlyCorner = 5;
} // namespace

// The weekday offset is the cell index of day 1, counted from 0 along weeks that end in column 6,
// Sunday. With offset 2, day 15 has index 16, which is row 2, column 2.
void Form1::picMonth_Paint()
{
    picMonth->Cls();
    if (!currentDate.isValid() || cellWidth <= 0 || cellHeight <= 0)
        return;
    const QDate today = platform::Clock::today();
    const bool currentMonth = currentDate.year() == today.year() && currentDate.month() == today.month();
    const int w = geometry::weekdayOffset(currentDate);
    const int n = currentDate.daysInMonth();
    for (int d = 1; d <= n; ++d) {
        const int column = geometry::column(w, d);
        const int row = geometry::row(w, d);
        // Today's colour comes before the Sunday colour, so a Sunday that is today is drawn as
        // today.
        const QColor colour = currentMonth && d == today.day() ? todayColour : column == 6 ? sundayColour : dayColour;
        const QString text = QString::number(d);
        picMonth->Print(column * cellWidth + (cellWidth - picMonth->TextWidth(text)) / 2,
                        row * cellHeight + (cellHeight - picMonth->TextHeight(text)) / 2, text, colour);
        // A yearly reminder: a small corner of the cell in the window's text colour.
        if (yearlyOn(currentDate.month(), d))
            picMonth->Corner((column + 1) * cellWidth, row * cellHeight, yearlyCorner, yearlyColour);
    }
    // Cls has wiped the old outline along with the numbers, so it is drawn again at the end, over
    // the finished cells.
    DrawSelectionBox(true);
}

// The box has no stored position: it is worked out from currentDate, and passing false erases it
// by drawing the same lines in the background colour. Erasing must therefore happen before
// currentDate changes, or the old outline stays on the picture.
void Form1::DrawSelectionBox(bool bSelected)
{
    if (!currentDate.isValid())
        return;
    const QColor colour = bSelected ? outlineColour : picMonth->backColor();
    const int k = geometry::weekdayOffset(currentDate) + currentDate.day() - 1;
    const int x = (k % 7) * cellWidth;
    const int y = (k / 7) * cellHeight;
    picMonth->Line(x, y + cellHeight, x, y, colour);
    picMonth->Line(x, y, x + cellWidth, y, colour);
    picMonth->Line(x + cellWidth, y, x + cellWidth, y + cellHeight, colour);
    picMonth->Line(x + cellWidth, y + cellHeight, x, y + cellHeight, colour);
}

// An invalid date is dropped and the selection stays. Year and month are both compared, since the
// same month of another year has a different layout.
void Form1::SetNewDate(const QDate &newDate)
{
    if (!newDate.isValid())
        return;
    if (currentDate.isValid() && newDate.year() == currentDate.year() && newDate.month() == currentDate.month()) {
        DrawSelectionBox(false);
        currentDate = newDate;
        DrawSelectionBox(true);
    } else {
        currentDate = newDate;
        picMonth_Paint();
    }
}

void Form1::zmiana()
{
    Labeldat->setText(common::shortDate(currentDate));
    // The sizes must be fresh before picMonth_Paint at the end, which places each number by them.
    computeCells();
    Wyswietl_Timer();
    // This replaces whatever the editor holds with the stored reminder of the new day.
    setReminderText(
        common::ReminderTable::reminderText(m_state.ReminderTable.cell(currentDate.month(), currentDate.day())));
    everyYear->setChecked(m_yearly.isMarked(currentDate.month(), currentDate.day()));
    picMonth_Paint();
}

void Form1::picMonth_MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, double x, double y)
{
    // Negative positions must go before the division, which rounds towards zero: with cells 400
    // wide, -100 / 400 is 0 and would count as the first column.
    if (cellWidth <= 0 || cellHeight <= 0 || x < 0 || y < 0)
        return;
    const int column = int(qRound(x)) / cellWidth;
    const int row = int(qRound(y)) / cellHeight;
    // The strip right of and below the last cells belongs to no day.
    if (column >= geometry::columns || row >= geometry::rows)
        return;
    const int d = geometry::dayAt(geometry::weekdayOffset(currentDate), column, row);
    // Cells before day 1 and after the last day give numbers outside the month, and the selection
    // then stays where it is.
    if (d >= 1 && d <= currentDate.daysInMonth())
        SetNewDate(QDate(currentDate.year(), currentDate.month(), d));
}

void Form1::picMonth_Click()
{
    Labeldat->setText(common::shortDate(currentDate));
    computeCells();
    Wyswietl_Timer();
    SetNewDate(currentDate);
    zmiana();
    // Rows of the list are addressed by day of the month, so day 15 is row 15.
    grid1->setRow(currentDate.day());
    grid1->SetFocus();
}

void Form1::picMonth_KeyDown(QKeyEvent *event)
{
    QDate next;
    switch (event->key()) {
    case Qt::Key_Right: next = currentDate.addDays(1); break;
    case Qt::Key_Left: next = currentDate.addDays(-1); break;
    case Qt::Key_Down: next = currentDate.addDays(7); break;
    case Qt::Key_Up: next = currentDate.addDays(-7); break;
    case Qt::Key_PageDown: next = currentDate.addMonths(1); break;
    case Qt::Key_PageUp: next = currentDate.addMonths(-1); break;
    default: return;
    }
    // A key moves the outline and the date line only: the text box and the
    // day list stay as they were until the day is clicked or picked.
    SetNewDate(next);
    // Tells MonthPicture::keyPressEvent that the key is used up; the keys that return above stay
    // ignored and go on to the base class.
    event->accept();
    Labeldat->setText(common::shortDate(currentDate));
    Wyswietl_Timer();
}

// Adding or taking a month keeps the day, cut to the last day of a shorter
// month (QDate::addMonths does so).
void Form1::Impkl_Click()
{
    // The date must change first, because picMonth_Click loads whatever currentDate holds. The cut
    // day is not remembered: 31 March goes back to 28 February in a common year, and forward again
    // to 28 March.
    SetNewDate(currentDate.addMonths(-1));
    picMonth_Click();
    FillDayList();
}

void Form1::Imnkl_Click()
{
    SetNewDate(currentDate.addMonths(1));
    picMonth_Click();
    FillDayList();
}

void Form1::Imokl_Click()
{
    SetNewDate(platform::Clock::today());
    Labeldat->setText(common::shortDate(currentDate));
    Wyswietl_Timer();
    picMonth_Click();
    FillDayList();
}
