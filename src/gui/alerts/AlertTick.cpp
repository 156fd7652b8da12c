// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/alerts/AlertTick.h"

#include "core/calendar/CatchUp.h"
#include "core/calendar/YearlyMarks.h"
#include "core/common/DateText.h"
#include "core/common/SettingsFile.h"
#include "core/platform/Clock.h"

#include <QTimer>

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

const calendar::YearlyMarks noMarks;

// Assigns only on a change, so that an ordinary tick leaves the strings alone.
void keep(QString &target, QStringView value)
{
    if (QStringView(target) != value)
        target = value.toString();
}

} // namespace

AlertTick::AlertTick(common::AppState &state, QObject *parent) : QObject(parent), m_state(state), m_marks(&noMarks)
{
    setObjectName(QStringLiteral("alertTick"));
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &AlertTick::Timer2_Timer);
}

AlertTick::~AlertTick() = default;

void AlertTick::setYearlyMarks(const calendar::YearlyMarks *marks)
{
    m_marks = marks ? marks : &noMarks;
}

void AlertTick::start()
{
    Timer2->start();
}

void AlertTick::stop()
{
    Timer2->stop();
}

void AlertTick::Timer2_Timer()
{
    const QDate today = platform::Clock::today();
    const Stamp stamp(today);

    // A new day, or the first tick after a start that kept the date in
    // the short form: the calendar follows.
    Module1::Settings &s = m_state.settings;
    bool newDay = false;
    QDate lastDay;
    const bool stampChanged = QStringView(s.lastRunDate) != stamp.text();
    if (stampChanged) {
        // Today in the short form is the day of the start, not a new one: a
        // reminder saved since then still holds today's alert back.
        newDay = s.lastRunDate != common::SettingsFile::fitDate(common::shortDate(today));
        if (newDay)
            lastDay = calendar::lastHandledDay(s.lastRunDate, today);
        s.lastRunDate = stamp.text().toString();
    }
    emit checked(stampChanged);
    if (newDay) {
        m_state.alertShown = false;
        emit dayChanged(lastDay, today);
    }

    keep(todayStamp, stamp.text());

    // Nothing more while an alert is held back; otherwise today's cell is
    // due when it carries today's stamp and the alert flag.
    if (m_state.alertShown)
        return;
    const int month = stamp.monthNumber();
    const int day = stamp.dayNumber();
    const QString &c = m_state.ReminderTable.cell(month, day);
    const bool flagged = c.size() >= 11 && c.at(10) == u'1';
    const bool todays = flagged && QStringView(c).left(10) == QStringView(todayStamp);
    // A yearly reminder is due on its month and day whatever its stamp; a
    // yearly 29 February on the 28th of a common year.
    const bool yearly = (flagged && m_marks->isMarked(month, day))
        || (month == 2 && day == 28 && !QDate::isLeapYear(today.year()) && m_marks->isMarked(2, 29));
    if (!todays && !yearly)
        return;
    QString text;
    if (yearly) {
        const QStringList texts = calendar::dueTexts(m_state.ReminderTable, *m_marks, today);
        if (texts.isEmpty())
            return;
        // Two reminders on one day (a leap-day one on the 28th): one pop-up.
        text = texts.join(u"\r\n\r\n");
    } else {
        text = c.mid(11);
    }
    m_state.alertShown = true;
    emit reminderDue(text);
}
