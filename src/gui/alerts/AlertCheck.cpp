// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/calendar/Form1.h"

#include "core/common/DateText.h"
#include "core/common/Module1.h"
#include "core/common/SettingsFile.h"
#include "core/platform/Clock.h"
#include "gui/platform/Screens.h"
#include "gui/platform/Twips.h"

#include <QLabel>

namespace {

// Today's stamp yyyy-mm-dd, written into a fixed buffer: the tick runs every
// second and must not allocate while nothing changes.
class Stamp {
public:
    explicit Stamp(const QDate &date)
    {
        int y = 0, m = 0, d = 0;
        date.getDate(&y, &m, &d);
        if (y < 0 || y > 9999) {
            // Out of the four-digit years: the slow, general form.
            const QString text = common::isoStamp(date);
            for (int i = 0; i < 10; ++i)
                m_text[i] = i < text.size() ? text.at(i).unicode() : u' ';
        } else {
            put(0, y, 4);
            m_text[4] = u'-';
            put(5, m, 2);
            m_text[7] = u'-';
            put(8, d, 2);
        }
        m_month = m;
        m_day = d;
    }
    QStringView text() const { return QStringView(m_text, 10); }
    QStringView year() const { return text().left(4); }
    QStringView month() const { return text().mid(5, 2); }
    QStringView day() const { return text().mid(8, 2); }
    int monthNumber() const { return m_month; }
    int dayNumber() const { return m_day; }

private:
    void put(int at, int value, int digits)
    {
        for (int i = digits - 1; i >= 0; --i) {
            m_text[at + i] = char16_t(u'0' + value % 10);
            value /= 10;
        }
    }
    char16_t m_text[10] = {};
    int m_month = 0;
    int m_day = 0;
};

// Assigns only on a change, so that an ordinary tick leaves the strings alone.
void keep(QString &target, QStringView value)
{
    if (QStringView(target) != value)
        target = value.toString();
}

} // namespace

bool Form1::unsavedTyping() const
{
    return reminderText()
        != common::ReminderTable::reminderText(Module1::ReminderTable.cell(currentDate.month(), currentDate.day()));
}

void Form1::Timer2_Timer()
{
    // Today's parts, kept without allocating while the day stays the same.
    const QDate today = platform::Clock::today();
    const Stamp stamp(today);
    keep(todayYear, stamp.year());
    keep(todayMonth, stamp.month());
    keep(todayDay, stamp.day());

    // A new day, or the first tick after a start that kept the date in
    // the short form: the calendar follows.
    Module1::Settings &s = Module1::settings;
    bool newDay = false;
    if (QStringView(s.lastRunDate) != stamp.text()) {
        // Today in the short form is the day of the start, not a new one: a
        // reminder saved since then still holds today's alert back.
        newDay = s.lastRunDate != common::SettingsFile::fitDate(common::shortDate(today));
        s.lastRunDate = stamp.text().toString();
        calendarBehind = true;
        heldDay = currentDate;
    }
    if (calendarBehind) {
        if (currentDate != heldDay) {
            calendarBehind = false;
        } else if (!unsavedTyping()) {
            calendarBehind = false;
            Imokl_Click();
            picMonth_Paint();
        }
    }
    if (newDay)
        Module1::alertShown = false;

    // The stamp a due reminder must carry.
    keep(todayStamp, stamp.text());

    // Nothing more while an alert is held back; otherwise today's cell is
    // due when it carries today's stamp and the alert flag.
    if (Module1::alertShown)
        return;
    const QString &c = Module1::ReminderTable.cell(stamp.monthNumber(), stamp.dayNumber());
    if (c.size() < 11 || c.at(10) != u'1' || QStringView(c).left(10) != QStringView(todayStamp))
        return;

    Module1::alertShown = true;
    emit reminderDue(c.mid(11));
}
