// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/ReminderTable.h"

#include <QByteArray>
#include <QDateTime>

namespace exporting {

struct CalendarText {
    QByteArray bytes; // the iCalendar file, UTF-8
    int events = 0;
    int skipped = 0; // reminders whose stored date cannot be read
};

// The reminders as an iCalendar file (RFC 5545): one all-day event per
// reminder on its stored date, with a display alarm at the start of that day
// when its alert is on. Lines end with CR LF and are folded at 75 octets.
// stamp is the DTSTAMP of every event.
CalendarText calendarText(const common::ReminderTable &reminders, const QDateTime &stamp);

// A TEXT value with '\', ';', ',' and line breaks escaped.
QString escapeText(const QString &text);
// One content line, folded and ended with CR LF.
QByteArray foldLine(const QString &line);

} // namespace exporting
