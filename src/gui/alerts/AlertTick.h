// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/AppState.h"

#include <QDate>
#include <QObject>
#include <QString>

class QTimer;
namespace calendar {
class YearlyMarks;
}

// The one-second alert check over the reminders of the program's state. It
// keeps the settings' last-run date on today and says when today's
// reminder is due; it runs from start-up to the end whether or not the
// calendar has ever been shown.
class AlertTick final : public QObject {
    Q_OBJECT
public:
    // state must outlive the check.
    explicit AlertTick(common::AppState &state, QObject *parent = nullptr);
    ~AlertTick() override;

    // The "every year" marks that make a reminder due on its month and day
    // of any year; marks must outlive the check. None until set.
    void setYearlyMarks(const calendar::YearlyMarks *marks);

    void start();
    void stop();
    // One tick. Timer2 runs it every second; the tick benchmark calls it
    // directly, to measure the tick alone.
    void Timer2_Timer();

signals:
    // Every tick, before the due check. stampChanged: the settings' date
    // was not today's stamp until this tick (a new day, or the first tick
    // after a start that kept the date in the short form).
    void checked(bool stampChanged);
    // Today's reminder is due and no alert has been shown yet today.
    void reminderDue(const QString &text);
    // The day changed while running, after the first tick. lastDay: the
    // day handled before (invalid when unknown); more than a day back
    // when the clock jumped, as after a suspend.
    void dayChanged(const QDate &lastDay, const QDate &today);

private:
    common::AppState &m_state;
    const calendar::YearlyMarks *m_marks;
    QTimer *Timer2 = nullptr;
    // The stamp a due reminder must carry, kept to avoid allocating while
    // the day stays the same.
    QString todayStamp;
};
