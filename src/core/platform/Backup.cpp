// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/Backup.h"

#include "core/platform/DataDir.h"
#include "core/platform/Database.h"
#include "core/platform/FileSafety.h"
#include "core/platform/Publish.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::backup {

namespace {

// Makes a dated copy of the data folder's files under its backups folder and thins out older
// copies. A Job checks or creates that folder and opens a hidden partial folder in it; the files
// are copied there, and finish publishes it under the day's name and removes surplus days. The
// first failure is kept and later steps then do nothing, so the calls can be made in a row and the
// error read at the end, as makeDay does.
const QString dayFormat = QStringLiteral("yyyy-MM-dd");
const QString partialPrefix = QStringLiteral(".partial-");
// Pages per step of the online backup: 4 MB at the default page size, a
// few milliseconds of the reader's lock at a time.
constexpr int pagesPerStep = 1024;
constexpr int busyWaitMs = 50;

// The names a day's folder may hold; nothing else is ever removed.
const QStringList copiedNames = QStringList{databaseFile, databaseFile + QStringLiteral("-journal")} + smallFiles();

QString systemText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Read at once, before anything else can change errno.
Failure systemFailure(const QString &path)
{
    return {Failure::Kind::System, path, {}, errno};
}

void removeDay(const QString &path)
{
    const QDir day(path);
    for (const QString &name : copiedNames)
        QFile::remove(day.filePath(name));
    // Left in place when it holds anything that the program did not put there.
    QDir().rmdir(path);
}

} // namespace

// Serves both sides: makeDay copies these names and removeDay may delete them. A name taken off
// this list would stay behind in older days, whose folders could then no longer be removed.
QStringList smallFiles()
{
    return {QStringLiteral("kal.dat"), QStringLiteral("wexli.dat"), QStringLiteral("yearly.dat")};
}

QString folder(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("backups"));
}

QString dayFolder(const QString &dataFolder, QDate day)
{
    return QDir(folder(dataFolder)).filePath(day.toString(dayFormat));
}

bool due(const QString &dataFolder, QDate day)
{
    // Behind another user's link nothing counts; the job then says why.
    if (checkDataFile(folder(dataFolder)).problem == FileCheck::Problem::ForeignLink)
        return true;
    const QFileInfo info(dayFolder(dataFolder, day));
    // exists() follows links and is false for a broken one, so the link is asked for separately:
    // whatever occupies the day's name means no backup is due.
    return !info.exists() && !info.isSymLink();
}

// Leaves m_partial null when it gives up early, so each later step has to test ok() before
// touching it. The link check comes first because isDir() follows links and would judge the target
// instead.
Job::Job(const QString &dataFolder, QDate day) : m_dataFolder(dataFolder), m_day(day)
{
    const QString backups = folder(dataFolder);
    // The copies hold every note: the folder obeys the data folder's rules,
    // and a link to it counts only when this user made it.
    const FileCheck link = checkDataFile(backups);
    if (link.problem == FileCheck::Problem::ForeignLink) {
        fail(QStringLiteral("%1 is a link made by the user %2").arg(backups, link.who),
             {Failure::Kind::ForeignLink, backups, link.who, 0});
        return;
    }
    if (QFileInfo(backups).isDir()) {
        const FolderCheck check = checkPrivateFolder(backups);
        switch (check.problem) {
        case FolderCheck::Problem::None: break;
        case FolderCheck::Problem::OwnedByOther:
            fail(QStringLiteral("%1 belongs to the user %2").arg(backups, check.who),
                 {Failure::Kind::OwnedByOther, backups, check.who, 0});
            return;
        case FolderCheck::Problem::WritableByOthers:
            fail(QStringLiteral("every user can write into %1").arg(backups),
                 {Failure::Kind::WritableByOthers, backups, {}, 0});
            return;
        case FolderCheck::Problem::WritableByGroup:
            fail(QStringLiteral("the group %1 can write into %2").arg(check.who, backups),
                 {Failure::Kind::WritableByGroup, backups, check.who, 0});
            return;
        case FolderCheck::Problem::Unusable:
            fail(QStringLiteral("%1: %2").arg(backups, check.detail), {Failure::Kind::NotMade, backups, {}, 0});
            return;
        }
    } else {
        // A plain file or a broken link can still hold the name; either is reported as EEXIST
        // without trying mkdir.
        const bool taken = QFileInfo(backups).exists() || QFileInfo(backups).isSymLink();
        if (taken || ::mkdir(QFile::encodeName(backups).constData(), 0700) != 0) {
            fail(QStringLiteral("%1 cannot be made").arg(backups),
                 {Failure::Kind::NotMade, backups, {}, taken ? EEXIST : errno});
            return;
        }
        // The umask can take rights away from mkdir's mode; this sets the owner's three rights
        // whatever the umask is.
        QFile::setPermissions(backups, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A job that was killed left its folder; only one job runs at a time
    // (the program holds the data folder's lock).
    const QDir dir(backups);
    // Hidden is needed for the dot in the prefix, and NoSymLinks keeps the recursive removal away
    // from links that merely bear such a name.
    for (const QString &name :
         dir.entryList({partialPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks))
        QDir(dir.filePath(name)).removeRecursively();
    m_partial = std::make_unique<QTemporaryDir>(dir.filePath(partialPrefix + QStringLiteral("XXXXXX")));
    if (!m_partial->isValid())
        fail(m_partial->errorString(), {Failure::Kind::NotMade, dir.path(), {}, errno});
}

Job::~Job() = default;

// Keeps the first failure only, so that a later consequence does not cover its cause. The constant
// false lets a caller report and return in one statement.
bool Job::fail(const QString &why, Failure failure)
{
    if (m_error.isEmpty()) {
        m_error = why;
        m_failure = std::move(failure);
    }
    return false;
}

bool Job::copyFile(const QString &name)
{
    if (!ok())
        return false;
    QFile source(QDir(m_dataFolder).filePath(name));
    if (!source.exists())
        return true;
    if (!source.open(QIODevice::ReadOnly))
        return fail(source.errorString(), systemFailure(source.fileName()));
    const QByteArray bytes = source.readAll();
    const QString target = QDir(m_partial->path()).filePath(name);
    if (!createPrivateFile(target))
        return fail(systemText(), systemFailure(target));
    QFile copy(target);
    // flush() is part of the test because write() may only fill QFile's buffer, and a full disk
    // then shows up when the buffer goes out.
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.flush())
        return fail(copy.errorString(), systemFailure(target));
    copy.close();
    return syncFile(target) || fail(systemText(), systemFailure(target));
}

// Goes through SQLite's backup interface instead of copying bytes, so the result is a consistent
// database even if another connection writes meanwhile. A missing source counts as success, as in
// copyFile. Setting stop ends the copy between two steps.
bool Job::copyDatabase(const QString &name, const std::atomic<bool> &stop)
{
    if (!ok())
        return false;
    const QString sourcePath = QDir(m_dataFolder).filePath(name);
    if (!QFileInfo::exists(sourcePath))
        return true;
    const QString target = QDir(m_partial->path()).filePath(name);
    // The file has to exist before the open below, whose flags lack SQLITE_OPEN_CREATE.
    if (!createPrivateFile(target))
        return fail(systemText(), systemFailure(target));
    // Both handles are closed on every way out, a failed open included.
    sqlite3 *source = nullptr;
    sqlite3 *copy = nullptr;
    const int sourceOpened =
        sqlite3_open_v2(QFile::encodeName(sourcePath).constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    const SqliteHandle ownedSource(source);
    const int copyOpened =
        sqlite3_open_v2(QFile::encodeName(target).constData(), &copy, SQLITE_OPEN_READWRITE, nullptr);
    const SqliteHandle ownedCopy(copy);
    if (sourceOpened != SQLITE_OK || copyOpened != SQLITE_OK)
        return fail(QStringLiteral("%1 cannot be opened").arg(sourceOpened != SQLITE_OK ? sourcePath : target),
                    {Failure::Kind::Engine,
                     sourceOpened != SQLITE_OK ? sourcePath : target,
                     {},
                     sourceOpened != SQLITE_OK ? sourceOpened : copyOpened});
    // The copy is thrown away on any failure: it needs no journal.
    sqlite3_exec(copy, "pragma journal_mode = off", nullptr, nullptr, nullptr);
    sqlite3_backup *backup = sqlite3_backup_init(copy, "main", source, "main");
    if (!backup)
        return fail(QString::fromUtf8(sqlite3_errmsg(copy)),
                    {Failure::Kind::Engine, target, {}, sqlite3_extended_errcode(copy)});
    int rc = SQLITE_OK;
    // A step gives SQLITE_OK while pages remain: 2500 pages take steps of 1024, 1024 and 452, the
    // third returning SQLITE_DONE. Busy and locked are retried after a wait, with no limit but
    // stop.
    while (!stop) {
        rc = sqlite3_backup_step(backup, pagesPerStep);
        if (rc == SQLITE_DONE)
            break;
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(busyWaitMs);
        else if (rc != SQLITE_OK)
            break;
    }
    // Runs on each way out of the loop, before the two handles close at the end of the scope.
    sqlite3_backup_finish(backup);
    // Tested before rc, so a stop that arrives during the last step discards even a complete copy.
    if (stop)
        return fail(QStringLiteral("stopped"), {Failure::Kind::Stopped, {}, {}, 0});
    if (rc != SQLITE_DONE)
        return fail(QString::fromUtf8(sqlite3_errstr(rc)), {Failure::Kind::Engine, target, {}, rc});
    return true;
}

bool Job::finish(int keep)
{
    if (!ok())
        return false;
    // copyDatabase leaves its file unsynced, so the files are synced here, before the folder gets
    // its final name and can be taken for a finished day.
    for (const QString &name : QDir(m_partial->path()).entryList(QDir::Files))
        if (!syncFile(QDir(m_partial->path()).filePath(name)))
            return fail(systemText(), systemFailure(QDir(m_partial->path()).filePath(name)));
    const QString day = dayFolder(m_dataFolder, m_day);
    const Publication p = publishNew(m_partial->path(), day);
    if (p.outcome == Publication::Outcome::TargetExists)
        return fail(QStringLiteral("%1 exists").arg(day), {Failure::Kind::Exists, day, {}, 0});
    if (p.outcome != Publication::Outcome::Published)
        return fail(p.error, {Failure::Kind::System, day, {}, p.errorNumber});
    // Until here each early return leaves automatic removal on, and the unfinished copy is deleted
    // with the job; a published one must outlive it.
    m_partial->setAutoRemove(false);

    // Only days up to this one take turns: a folder dated ahead would
    // otherwise push out the copy just made, every time.
    QStringList days;
    m_laterDays.clear();
    for (const QString &name :
         QDir(folder(m_dataFolder)).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QDate date = QDate::fromString(name, dayFormat);
        if (date.isValid() && date > m_day)
            m_laterDays << name;
        else if (date.isValid())
            days << name;
    }
    // Fixed-width year-month-day names sort as text in date order, so the newest comes first, and
    // that is the copy just made. With keep 2 and copies of the 10th, 9th and 8th, the loop starts
    // at index 2 and removes the 8th.
    std::sort(days.begin(), days.end(), std::greater<>());
    std::sort(m_laterDays.begin(), m_laterDays.end());
    for (qsizetype i = keep; i < days.size(); ++i)
        removeDay(QDir(folder(m_dataFolder)).filePath(days.at(i)));
    return true;
}

QString makeDay(const QString &dataFolder, QDate day, Failure *failure)
{
    Job job(dataFolder, day);
    // The results can be ignored: after a failure the remaining calls return at once, and the job
    // still holds the first error. An empty return value means that the day was made.
    for (const QString &name : smallFiles())
        job.copyFile(name);
    const std::atomic<bool> never{false};
    job.copyDatabase(databaseFile, never);
    job.finish();
    if (failure)
        *failure = job.failure();
    return job.error();
}

} // namespace platform::backup
