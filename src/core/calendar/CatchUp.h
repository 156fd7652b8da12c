// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calendar/YearlyMarks.h"
#include "core/common/ReminderTable.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace calendar {

// A reminder whose day passed while the program was not running.
struct MissedReminder {
    QDate day;
    QString text;
    bool operator==(const MissedReminder &) const = default;
};

// The longest gap that is caught up: a year. Within it every month and day
// comes round at most once, so each slot of the table, which holds one
// reminder per day of the year, is listed at most once and for the day it
// was meant for. After a longer absence every slot has come round, and a
// yearly reminder would be listed for two years; the list would be long and
// stale, and nothing is listed.
constexpr int catchUpYears = 1;

// The last day the program handled, from the settings' lastRunDate as read
// before start-up writes today into it: the system's short date that
// start-up stores, or the yyyy-mm-dd stamp that a running alert check
// keeps. Invalid when the text is empty or damaged, names no day of the
// last catchUpYears up to today (a clock set back, a long absence), or was
// written in another locale.
QDate lastHandledDay(const QString &lastRunDate, const QDate &today);

// The texts of the reminders that fall due on day: the slot's reminder with
// its alert on and day's stamp, or marked yearly and on day's month and day
// of any year (a yearly 29 February on 28 February of a common year).
QStringList dueTexts(const common::ReminderTable &table, const YearlyMarks &marks, const QDate &day);

// The reminders due on the days after lastDay and before today, oldest
// first. Nothing when lastDay is invalid or more than catchUpYears back.
// A reminder saved for a day already past stays silent as long as lastDay
// is not older than the day it was saved on: its stamp then lies on or
// before lastDay.
QList<MissedReminder> missedReminders(const common::ReminderTable &table, const YearlyMarks &marks,
                                      const QDate &lastDay, const QDate &today);

// The catch-up pop-up's text: a heading, then each reminder under its date
// in words of the interface language. Line breaks are CR LF, as stored.
QString catchUpText(const QList<MissedReminder> &missed, bool polish);

} // namespace calendar
