// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

namespace common {

// A date in the system's short date format.
QString shortDate(const QDate &date);
// Today in the short date format, then CR LF: the first text of a new note.
QString dateStamp();
// The locale whose day and month names a window shows: the interface
// language's, whatever the system's. Stored date texts keep shortDate.
QLocale dateWords(bool polish);
// yyyy-mm-dd, the form stored with a reminder.
QString isoStamp(const QDate &date);

} // namespace common
