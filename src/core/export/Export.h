// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace exporting {

// What an export wrote, or why it wrote nothing more.
struct ExportResult {
    bool ok = false;
    QString polishError, englishError; // when not ok
    int mains = 0, secondaries = 0, descriptions = 0;
    int reminders = 0;
    int unreadableReminders = 0; // stored dates that cannot be read: left out
    QString error(bool polish) const { return polish ? polishError : englishError; }
};

// Writes the outline of dataFolder's wexli.db and the reminders of its
// kal.dat into target, which must be missing or an empty folder outside the
// data folder:
//   index.md              the outline in its order, linking every file
//   reminders.ics         the reminders (iCalendar)
//   <main>/<secondary>/<description>.md   each note text, UTF-8, LF
// Names are made safe for every file system and numbered when they meet.
// The database is read in one read transaction and nothing in dataFolder is
// written, so it works while the program runs. New folders are owner-only,
// as the data folder is. stamp dates the calendar and the index.
ExportResult exportNotes(const QString &dataFolder, const QString &target,
                         const QDateTime &stamp = QDateTime::currentDateTime());

} // namespace exporting
