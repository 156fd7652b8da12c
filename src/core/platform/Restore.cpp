// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/Restore.h"

#include "core/platform/Backup.h"
#include "core/platform/Clock.h"
#include "core/platform/DataDir.h"
#include "core/platform/FileSafety.h"
#include "core/platform/Database.h"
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
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace platform::restore {

namespace {

// Replaces the current data files with one day's backup, in steps that can be undone. restoreDay()
// checks who controls the backups, collects the day's files, checks the database copy, moves the
// current files aside, then places the copies. Up to the move the data files are untouched; after
// it, the list of moves lets a failed step be reversed. Files change name through publishNew(),
// which reports an occupied target as a failure of that step.
const QString dayFormat = QStringLiteral("yyyy-MM-dd");
const QStringList companions = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// lstat does not follow links, so a link to a folder does not count as one.
bool isRealFolder(const QString &path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(const QString &path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// True for a dangling link too, since it still occupies the name and has to move aside.
bool exists(const QString &path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Why a step failed. An empty text means success, so a failure must carry a text to be noticed.
struct Why {
    QString text; // empty: no failure
    Result::Check check = Result::Check::None;
    int errorNumber = 0;
    bool failed() const { return !text.isEmpty(); }
};

Why systemWhy(const QString &text, int error)
{
    return {text, Result::Check::System, error};
}

// Empty when the file is a sound database that the engine reads whole;
// else why not. Opened read-only, so that the check never writes.
Why checkDatabase(const QString &path)
{
    using Check = Result::Check;
    const SqliteFileFacts facts = inspectSqliteFile(path);
    using Kind = SqliteFileFacts::Kind;
    if (facts.kind == Kind::Damaged && facts.damage == SqliteFileFacts::Damage::CutShort)
        return {QStringLiteral("it is shorter than its own contents say"), Check::CutShort};
    if (facts.kind == Kind::Damaged)
        return {QStringLiteral("its header is not that of a sound database"), Check::BadHeader};
    if (facts.kind == Kind::Unreadable)
        return {facts.detail, Check::Engine};
    if (facts.kind != Kind::Sound)
        return {QStringLiteral("it is not a database"), Check::NotADatabase};
    if (facts.recoveryPending)
        return {QStringLiteral("a journal beside it would be played back into it"), Check::JournalPending};
    sqlite3 *raw = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Owned before the result is tested, because sqlite3_open_v2 usually hands out a handle even
    // when it fails. The handle is null when memory ran out, and then sqlite3_errstr gives the
    // text.
    const SqliteHandle db(raw);
    if (opened != SQLITE_OK)
        return {QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened)), Check::Engine};
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(raw, "pragma quick_check", -1, &stmt, nullptr) != SQLITE_OK)
        return {QString::fromUtf8(sqlite3_errmsg(raw)), Check::Engine};
    const Statement check(stmt);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW)
        return {QString::fromUtf8(sqlite3_errmsg(raw)), Check::Engine};
    // quick_check answers with the single row "ok" or with rows that describe problems; the first
    // row serves as the verdict.
    const QString verdict = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    if (verdict == QLatin1String("ok"))
        return {};
    return {verdict, Check::Engine};
}

// Writes a copy of from at to, which must not exist: whole under a hidden
// name first, so that to is either missing or complete.
Why placeCopy(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return systemWhy(source.errorString(), errno);
    const QByteArray bytes = source.readAll();
    // readAll() has no failure result of its own, so a size other than the file's is taken for a
    // read error.
    if (bytes.size() != source.size())
        return systemWhy(source.errorString(), errno);
    const QFileInfo target(to);
    // Beside the target, so that the final rename stays within one folder: a target x is written
    // as .restoring-x.
    const QString partial = target.dir().filePath(QStringLiteral(".restoring-") + target.fileName());
    QFile::remove(partial);
    if (!createPrivateFile(partial))
        return systemWhy(systemText(errno), errno);
    QFile copy(partial);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.flush()) {
        const Why why = systemWhy(copy.errorString(), errno);
        copy.close();
        QFile::remove(partial);
        return why;
    }
    copy.close();
    // Synced before it is published, or a crash could leave the final name on contents that never
    // reached the disk.
    if (!syncFile(partial)) {
        const Why why = systemWhy(systemText(errno), errno);
        QFile::remove(partial);
        return why;
    }
    const Publication p = publishNew(partial, to);
    if (p.outcome == Publication::Outcome::Published)
        return {};
    QFile::remove(partial);
    if (p.outcome == Publication::Outcome::TargetExists)
        return systemWhy(QStringLiteral("%1 exists").arg(to), EEXIST);
    return systemWhy(p.error, p.errorNumber);
}

// Tries the stem, then stem-2 up to stem-99, for restores within the same second. mkdir fails on
// an existing name, so it both tests and claims it. After an empty result the caller reads errno.
QString newAsideFolder(const QString &dataFolder)
{
    const QString stem = QStringLiteral("before-restore-") + Clock::now().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    const QDir data(dataFolder);
    for (int n = 1; n < 100; ++n) {
        const QString path = data.filePath(n == 1 ? stem : stem + QStringLiteral("-%1").arg(n));
        if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0)
            return path;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace

// A folder whose name is no valid date, such as 2024-02-30, is skipped, and so are links.
QList<QDate> days(const QString &dataFolder)
{
    QList<QDate> out;
    const QString backups = backup::folder(dataFolder);
    for (const QString &name : QDir(backups).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QDate date = QDate::fromString(name, dayFormat);
        if (date.isValid())
            out << date;
    }
    std::sort(out.begin(), out.end(), std::greater<>());
    return out;
}

Result restoreDay(const QString &dataFolder, QDate day)
{
    Result result;
    const QDir data(dataFolder);
    // Copies that others could have put there never become the user's files.
    const QString backups = backup::folder(dataFolder);
    // canonicalFilePath() resolves a link, so the privacy check also runs when the backups folder
    // is reached through one. If nothing is there the path is empty and that check is skipped.
    if (checkDataFile(backups).problem == FileCheck::Problem::ForeignLink
        || (isRealFolder(QFileInfo(backups).canonicalFilePath())
            && checkPrivateFolder(backups).problem != FolderCheck::Problem::None)) {
        result.outcome = Result::Outcome::Untrusted;
        result.file = backups;
        return result;
    }
    const QString dayFolder = backup::dayFolder(dataFolder, day);
    QStringList names;
    // The database comes first, and links or folders under these names are passed over. A current
    // file that the day lacks is not in the list and stays where it is.
    if (isRealFolder(dayFolder))
        for (const QString &name : QStringList{backup::databaseFile} + backup::smallFiles())
            if (isRegularFile(QDir(dayFolder).filePath(name)))
                names << name;
    if (names.isEmpty()) {
        result.outcome = Result::Outcome::NoBackup;
        result.file = dayFolder;
        return result;
    }
    const bool withDatabase = names.contains(backup::databaseFile);
    if (withDatabase) {
        const QString copy = QDir(dayFolder).filePath(backup::databaseFile);
        const Why why = checkDatabase(copy);
        if (why.failed()) {
            result.detail = why.text;
            result.check = why.check;
            result.errorNumber = why.errorNumber;
            result.outcome = Result::Outcome::BadCopy;
            result.file = copy;
            return result;
        }
    }

    // What is current moves aside, the database's companions with it.
    QStringList current = names;
    // A database named x takes x-journal, x-wal and x-shm along; the move loop skips those that do
    // not exist.
    if (withDatabase)
        for (const QString &suffix : companions)
            current << backup::databaseFile + suffix;
    result.aside = newAsideFolder(dataFolder);
    if (result.aside.isEmpty()) {
        result.outcome = Result::Outcome::NotMoved;
        result.file = data.filePath(QStringLiteral("before-restore-"));
        result.errorNumber = errno;
        result.detail = systemText(result.errorNumber);
        result.check = Result::Check::System;
        return result;
    }
    std::vector<std::pair<QString, QString>> moved; // from, to
    // Reverses the moves, newest first, without overwriting a name that is occupied. rmdir
    // succeeds only on an empty folder, so it also tells whether every file went back.
    const auto putBack = [&] {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            publishNew(it->second, it->first);
        // Left, and named, should anything fail to go back.
        if (QDir().rmdir(result.aside))
            result.aside.clear();
    };
    for (const QString &name : current) {
        const QString from = data.filePath(name);
        if (!exists(from))
            continue;
        const QString to = QDir(result.aside).filePath(name);
        const Publication p = publishNew(from, to);
        if (p.outcome != Publication::Outcome::Published) {
            result.outcome = Result::Outcome::NotMoved;
            result.file = from;
            result.detail = p.error;
            result.check = Result::Check::System;
            // publishNew() leaves errorNumber at 0 when the target exists, so EEXIST is filled in
            // here.
            result.errorNumber = p.outcome == Publication::Outcome::TargetExists ? EEXIST : p.errorNumber;
            putBack();
            return result;
        }
        moved.emplace_back(from, to);
    }

    for (const QString &name : names) {
        const QString target = data.filePath(name);
        Why why = placeCopy(QDir(dayFolder).filePath(name), target);
        if (!why.failed()) {
            // Listed before the second check, so that a database copy which fails it is removed
            // along with the others.
            result.restored << name;
            if (name == backup::databaseFile)
                why = checkDatabase(target);
        }
        // The copies must go before putBack() runs, because publishNew() refuses an occupied name.
        // If the third of three files cannot be placed, the first two are removed and then all
        // moved files return.
        if (why.failed()) {
            // What was placed are copies; the day's folder keeps them.
            for (const QString &placed : std::as_const(result.restored))
                QFile::remove(data.filePath(placed));
            result.restored.clear();
            result.outcome = Result::Outcome::NotPlaced;
            result.file = target;
            result.detail = why.text;
            result.check = why.check;
            result.errorNumber = why.errorNumber;
            putBack();
            return result;
        }
    }
    result.outcome = Result::Outcome::Restored;
    return result;
}

} // namespace platform::restore
