// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform::restore {

// The days that have a backup folder, newest first.
QList<QDate> days(const QString &dataFolder);

struct Result {
    enum class Outcome {
        Restored,
        NoBackup,  // no backup folder for that day, or nothing in it
        Untrusted, // file: the backups folder, which others can change or another user linked
        BadCopy,   // file: the day's copy that fails its check; nothing was moved
        NotMoved,  // file could not be moved aside (detail); everything is as it was
        NotPlaced, // file could not be put in place or failed its check there (detail);
                   // the current files were put back
    };
    // Why a copy failed its check, for a message in either language.
    enum class Check {
        None,
        CutShort,       // shorter than its own contents say
        BadHeader,      // its header is not that of a sound database
        NotADatabase,   //
        JournalPending, // a journal beside it would be played back into it
        Engine,         // the engine could not read it whole (detail: its verdict)
        System,         // the system refused (errorNumber)
    };
    Outcome outcome = Outcome::NoBackup;
    QString file;
    QString detail; // in English, for a log
    Check check = Check::None;
    int errorNumber = 0;  // errno where the system refused
    QString aside;        // the folder that holds the files that were current (empty when none moved)
    QStringList restored; // the names now in place, as the day had them
};

// Puts a day's backup in place of the current data files. Call it while
// nothing has the notes database open and the data folder's lock is held.
// The day's database copy is checked first (its header, then the engine's
// quick check). The current files of the names the day holds, and with the
// database its journal, log and shared memory (a crash's journal would be
// played back into the restored copy), move into a new owner-only folder
// named before-restore-<date>-<time> in the data folder: nothing is ever
// deleted. The day's copies are then written in their place and checked
// again; on any failure the current files go back where they were.
Result restoreDay(const QString &dataFolder, QDate day);

} // namespace platform::restore
