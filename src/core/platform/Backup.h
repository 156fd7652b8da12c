// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

namespace platform::backup {

// The backups of the last days the program ran on, in the folder backups of
// the data folder: one folder a day, named yyyy-MM-dd, holding copies of the
// data files as they were that day. Seven are kept: a week of daily use, so
// that a wrong delete or an old program version writing into the files is
// still undone when it is noticed days later, and several copies older than
// a fault that creeps in; each one costs the size of the data files.
constexpr int keptDays = 7;

// The small data files, copied byte for byte, and the notes database,
// copied through the engine.
QStringList smallFiles();
inline const QString databaseFile = QStringLiteral("wexli.db");

QString folder(const QString &dataFolder);
QString dayFolder(const QString &dataFolder, QDate day);
// Whether the day has no backup yet.
bool due(const QString &dataFolder, QDate day);

// Why a backup was not made, for a message in either language: what failed,
// on which path, and the system's error number or the engine's result code.
struct Failure {
    enum class Kind {
        None,
        ForeignLink,      // path is a link made by the user who
        OwnedByOther,     // path belongs to the user who
        WritableByOthers, // every user can write into path
        WritableByGroup,  // the group who can write into path
        NotMade,          // path could not be made (code: errno, or 0)
        System,           // path: the system refused (code: errno)
        Engine,           // path: the engine failed (code: SQLite's)
        Exists,           // path, the day's folder, exists already
        Stopped,          // the program ended first
    };
    Kind kind = Kind::None;
    QString path;
    QString who;
    int code = 0;
};

// One day's backup in the making: a hidden owner-only folder in backups/
// that takes the day's name only when every file is in it, so that a day's
// folder is always whole. An unfinished one is removed when the job ends,
// and a killed one by the next job.
class Job final {
public:
    Job(const QString &dataFolder, QDate day);
    ~Job();
    Job(const Job &) = delete;
    Job &operator=(const Job &) = delete;

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    Failure failure() const { return m_failure; }

    // Copies a file of the data folder byte for byte, if it exists. Call
    // it on the thread that writes the file, so that no write is half in.
    bool copyFile(const QString &name);
    // Copies an SQLite database of the data folder through the engine's
    // online backup, a few pages at a time, so that the program's own
    // connection can write between the steps; the copy then starts again.
    // Any thread; stop ends it early (and the job fails).
    bool copyDatabase(const QString &name, const std::atomic<bool> &stop);
    // Gives the folder the day's name and removes all but the newest keep
    // days' folders up to the job's day. Folders of later days (a clock once
    // set ahead) are left and listed in laterDays().
    bool finish(int keep = keptDays);
    QStringList laterDays() const { return m_laterDays; }

private:
    bool fail(const QString &why, Failure failure);
    QString m_dataFolder;
    QDate m_day;
    std::unique_ptr<QTemporaryDir> m_partial;
    QString m_error;
    Failure m_failure;
    QStringList m_laterDays;
};

// Makes the day's backup at once, on the calling thread, while nothing else
// writes the files. Empty when it was made, else why not (in failure too).
QString makeDay(const QString &dataFolder, QDate day, Failure *failure = nullptr);

} // namespace platform::backup
