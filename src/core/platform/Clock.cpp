// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/Clock.h"

namespace platform::Clock {

namespace {
// Invalid at start, which means the system clock. Both advance functions store a moment here, so
// afterwards the clock stands still until set again.
QDateTime fixed;
}

QDateTime now()
{
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void setNow(const QDateTime &moment)
{
    fixed = moment;
}

void advanceDays(int days)
{
    fixed = now().addDays(days);
}

void advanceSeconds(qint64 seconds)
{
    fixed = now().addSecs(seconds);
}

} // namespace platform::Clock
