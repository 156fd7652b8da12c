// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>

namespace platform {

// The program's one source of the current date and time. Tests set it.
namespace Clock {
QDateTime now();
QDate today();
// Fixes the clock at a moment (tests); an invalid moment returns to the system clock.
void setNow(const QDateTime &moment);
void advanceDays(int days);
void advanceSeconds(qint64 seconds);
} // namespace Clock

} // namespace platform
