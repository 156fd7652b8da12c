// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calendar/CatchUp.h"

#include "core/common/Captions.h"
#include "core/common/DateText.h"
#include "core/common/SettingsFile.h"

#include <QLocale>

namespace calendar {

namespace {

// Works out which reminders fell due while the program was not running and words them for display.
// The stored run date becomes a day in lastHandledDay, missedReminders asks dueTexts about each
// day after it, and catchUpText formats the result. Failure travels as emptiness: an unusable date
// gives an invalid QDate, which gives an empty list, which gives an empty text.
const QString flagOn = QStringLiteral("1");
const QString crlf = QStringLiteral("\r\n");

QString trimmedRight(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

// The length test comes first, so an empty or short cell is never taken apart. A yearly mark
// waives the date stamp but not the alert flag.
bool due(const QString &cell, const QDate &day, bool yearly)
{
    using common::ReminderTable;
    if (cell.size() < 11 || ReminderTable::notifyFlag(cell) != flagOn)
        return false;
    return yearly || ReminderTable::dateStamp(cell) == common::isoStamp(day);
}

} // namespace

QDate lastHandledDay(const QString &lastRunDate, const QDate &today)
{
    const QString text = trimmedRight(lastRunDate);
    if (text.isEmpty() || !today.isValid())
        return {};
    const QDate stamp = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    // A text that parses as a stamp is settled here, even when out of range. With today
    // 2024-06-10, stamps from 2023-06-10 to 2024-06-10 are accepted.
    if (stamp.isValid())
        return stamp <= today && stamp >= today.addYears(-catchUpYears) ? stamp : QDate();
    // The short date is written, not parsed: two-digit years and a text cut
    // to the field's 10 characters still match the one day that wrote them.
    for (QDate day = today; day >= today.addYears(-catchUpYears); day = day.addDays(-1))
        if (trimmedRight(common::SettingsFile::fitDate(common::shortDate(day))) == text)
            return day;
    return {};
}

QStringList dueTexts(const common::ReminderTable &table, const YearlyMarks &marks, const QDate &day)
{
    QStringList texts;
    if (!day.isValid())
        return texts;
    const QString &cell = table.cell(day.month(), day.day());
    if (due(cell, day, marks.isMarked(day.month(), day.day())))
        texts << common::ReminderTable::reminderText(cell);
    // A leap-day birthday in a year without one.
    if (day.month() == 2 && day.day() == 28 && !QDate::isLeapYear(day.year()) && marks.isMarked(2, 29)) {
        // Only a yearly 29 February moves to the 28th, after that day's own reminder; its alert
        // flag must still be on.
        const QString &leap = table.cell(2, 29);
        if (due(leap, day, true))
            texts << common::ReminderTable::reminderText(leap);
    }
    return texts;
}

QList<MissedReminder> missedReminders(const common::ReminderTable &table, const YearlyMarks &marks,
                                      const QDate &lastDay, const QDate &today)
{
    QList<MissedReminder> missed;
    if (!lastDay.isValid() || !today.isValid() || lastDay < today.addYears(-catchUpYears))
        return missed;
    // Both ends are left out: lastDay 10 March and today 13 March check the 11th and 12th. A
    // lastDay of yesterday or later gives nothing.
    for (QDate day = lastDay.addDays(1); day < today; day = day.addDays(1))
        for (const QString &text : dueTexts(table, marks, day))
            missed.append({day, text});
    return missed;
}

QString catchUpText(const QList<MissedReminder> &missed, bool polish)
{
    if (missed.isEmpty())
        return {};
    // The locale follows the interface language, not the system, so heading and day names agree.
    const QLocale words =
        polish ? QLocale(QLocale::Polish, QLocale::Poland) : QLocale(QLocale::English, QLocale::UnitedKingdom);
    QString out = common::caption(polish, "Przypomnienia z dni, w których program nie działał:",
                                  "Reminders of the days the program did not run:");
    // The date is repeated for each reminder, even for two on the same day.
    for (const MissedReminder &m : missed)
        out += crlf + crlf + words.toString(m.day, QStringLiteral("dddd d MMMM yyyy")) + crlf + m.text;
    return out;
}

} // namespace calendar
