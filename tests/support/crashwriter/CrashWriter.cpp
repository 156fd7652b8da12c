// SPDX-License-Identifier: GPL-3.0-or-later
// Child of the crash-safety test: writes note texts through the cursor,
// reminders through the reminders file and the settings through the settings
// file, one acknowledgement line per finished write on stdout, until killed.
#include "support/crashwriter/CrashPlan.h"

#include "core/calendar/RemindersFile.h"
#include "core/common/SettingsFile.h"
#include "core/notes/Queries.h"
#include "core/notes/Schema.h"
#include "core/platform/Cursor.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <unistd.h>

namespace {

void acknowledge(int k)
{
    char line[32];
    const int n = std::snprintf(line, sizeof line, "%d\n", k);
    // Unbuffered: an acknowledged write has left this process.
    if (::write(STDOUT_FILENO, line, size_t(n)) != n)
        std::_Exit(3);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int round = QByteArray(argv[2]).toInt();

    try {
        auto db = notes::openNotesDatabase(folder.filePath(QStringLiteral("wexli.db")));
        platform::Cursor notka(db.get());
        calendar::RemindersFile reminders;
        common::ReminderTable table;
        acknowledge(-1); // about to open (and maybe create) the reminders file
        reminders.open(folder.filePath(QStringLiteral("kal.dat")), table);
        common::SettingsFile settings;
        if (!settings.open(folder.filePath(QStringLiteral("wexli.dat")), nullptr))
            return 4;

        for (int k = 0;; ++k) {
            const crashplan::Write w = crashplan::write(round, k);
            switch (w.kind) {
            case crashplan::Kind::Note:
                notka.setRecordSource(notes::Query::withKey(notes::Query::descriptionById, w.key));
                notka.refresh();
                notka.setField(QStringLiteral("tekst"), w.text);
                notka.update();
                break;
            case crashplan::Kind::Reminder:
                if (!reminders.writeRecord(w.key, w.text))
                    return 6;
                break;
            case crashplan::Kind::Settings:
                if (!settings.writeAll(w.settings))
                    return 5;
                break;
            }
            acknowledge(k);
        }
    } catch (const platform::DbError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
