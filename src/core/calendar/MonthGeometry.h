// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>

// Where the days of a month stand in the month picture: seven columns,
// Monday first, at most six rows.
namespace calendar::MonthGeometry {

constexpr int columns = 7;
constexpr int rows = 6;

// 0 when the 1st is a Monday ... 6 when it is a Sunday.
inline int weekdayOffset(const QDate &date)
{
    const QDate first(date.year(), date.month(), 1);
    const int sundayFirst = first.dayOfWeek() % 7 + 1; // Sunday 1 ... Saturday 7
    return (sundayFirst + 5) % 7;
}
constexpr int column(int offset, int day)
{
    return (offset + day - 1) % columns;
}
constexpr int row(int offset, int day)
{
    return (offset + day - 1) / columns;
}
// The day of month in a cell; outside 1..length when the cell holds no day.
constexpr int dayAt(int offset, int column, int row)
{
    return column + columns * row - offset + 1;
}

} // namespace calendar::MonthGeometry
