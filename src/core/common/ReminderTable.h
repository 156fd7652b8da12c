// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

namespace common {

// One stored reminder string per day slot: month 1..12, day 1..31. Index 0
// of either dimension is never used. A stored reminder is the date stamp
// (yyyy-mm-dd), the alert flag ("1"/"0") and the text; empty means none.
class ReminderTable final {
public:
    static constexpr int months = 13;
    static constexpr int days = 32;

    // The caller gives a slot, month 1..12 and day 1..31; anything else
    // reaches the unused slot 0 in a release build.
    QString &cell(int month, int day)
    {
        Q_ASSERT_X(isSlot(month, day), "ReminderTable::cell", "no such day slot");
        return m_cells[clampMonth(month)][clampDay(day)];
    }
    const QString &cell(int month, int day) const
    {
        Q_ASSERT_X(isSlot(month, day), "ReminderTable::cell", "no such day slot");
        return m_cells[clampMonth(month)][clampDay(day)];
    }
    static constexpr bool isSlot(int month, int day) { return month >= 1 && month < months && day >= 1 && day < days; }
    void clear()
    {
        for (auto &row : m_cells)
            for (auto &c : row)
                c.clear();
    }

    static QString dateStamp(const QString &cell) { return cell.left(10); }
    static QString notifyFlag(const QString &cell) { return cell.mid(10, 1); }
    static QString reminderText(const QString &cell) { return cell.mid(11); }

private:
    static int clampMonth(int m) { return m < 0 || m >= months ? 0 : m; }
    static int clampDay(int d) { return d < 0 || d >= days ? 0 : d; }
    QString m_cells[months][days];
};

} // namespace common
