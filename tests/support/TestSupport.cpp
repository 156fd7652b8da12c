// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"

#include "core/notes/Schema.h"
#include "core/platform/SingleInstance.h"

#include <sqlite3.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Builds the surroundings tests run in: files, redirected folders, a filled database, a second
// process holding a lock, and a private mount namespace. Failures surface in two ways: writeFile
// and execSql end the test program, while readFile, LockHolder and enterOwnMountNamespace report
// them through an empty or false result that the test has to check. DataFolder changes the
// environment of the whole process, so it must exist before the tested code reads those variables.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

QString dataPath(const QString &name)
{
    return QDir(QStringLiteral(WEXLI_TEST_DATA)).filePath(name);
}

QStringList filesUnder(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    // The directory iterator promises no order, so sorting is what makes the lists comparable.
    out.sort();
    return out;
}

DataFolder::DataFolder()
    : m_oldData(qgetenv("WEXLI_DATA_DIR")), m_oldHome(qgetenv("HOME")), m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
{
    qputenv("WEXLI_DATA_DIR", m_dir.path().toUtf8());
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/.config")).toUtf8());
}

DataFolder::~DataFolder()
{
    qputenv("WEXLI_DATA_DIR", m_oldData);
    qputenv("HOME", m_oldHome);
    // qgetenv gives an empty array both for an unset and for an empty variable, so an empty value
    // is restored by unsetting it.
    if (m_oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

QString DataFolder::file(const QString &name) const
{
    return QDir(m_dir.path()).filePath(name);
}

QString DataFolder::home() const
{
    return m_home.path();
}

void execSql(const QString &dbPath, const QString &script)
{
    auto db = notes::openNotesDatabase(dbPath);
    char *error = nullptr;
    if (sqlite3_exec(db->handle(), script.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied because sqlite3_free releases SQLite's buffer before it is
        // printed, and qFatal does not return.
        const QByteArray message = error ? QByteArray(error) : QByteArray("?");
        sqlite3_free(error);
        qFatal("fixture SQL failed: %s", message.constData());
    }
}

LockHolder::LockHolder(const QString &lockPath)
{
    int ready[2];
    if (pipe(ready) != 0)
        return;
    m_child = fork();
    if (m_child == 0) {
        // The lock is taken after the fork, so the child is its holder and the parent competes
        // with it as a separate process.
        platform::SingleInstance held(lockPath);
        const char ok = held.acquire() ? '1' : '0';
        (void)!write(ready[1], &ok, 1);
        pause();
        // _exit skips the exit handlers and static destructors the child inherited from the test
        // program.
        _exit(0);
    }
    char ok = 0;
    // The read blocks until the child has reported, so the outcome is settled when the constructor
    // returns.
    m_holds = m_child > 0 && read(ready[0], &ok, 1) == 1 && ok == '1';
    close(ready[0]);
    close(ready[1]);
}

LockHolder::~LockHolder()
{
    kill();
}

void LockHolder::kill()
{
    // This makes a second call harmless, and it matters for the value itself: ::kill with -1 would
    // signal every process the user may signal.
    if (m_child <= 0)
        return;
    ::kill(m_child, SIGKILL);
    // Waiting reaps the child, so it is really gone, not just signalled, when this returns.
    waitpid(m_child, nullptr, 0);
    m_child = -1;
}

namespace {

bool writeProcFile(const char *path, const QByteArray &text)
{
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

} // namespace

bool enterOwnMountNamespace()
{
    // The ids are read before unshare, because in a new user namespace they show as unmapped until
    // the maps are written.
    const QByteArray uid = QByteArray::number(getuid());
    const QByteArray gid = QByteArray::number(getgid());
    if (unshare(CLONE_NEWNS) != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        // The kernel lets an unprivileged process write gid_map only after setgroups is denied, so
        // this comes first.
        writeProcFile("/proc/self/setgroups", "deny");
        // Each map covers one id and maps it to itself, for example "1000 1000 1", so the process
        // keeps the ids it had.
        if (!writeProcFile("/proc/self/uid_map", uid + ' ' + uid + " 1")
            || !writeProcFile("/proc/self/gid_map", gid + ' ' + gid + " 1"))
            return false;
    }
    // Making the whole tree private stops later mounts from spreading back to the namespace the
    // process came from.
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace testsupport
