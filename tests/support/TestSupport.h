// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include <sys/types.h>

namespace testsupport {

QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);
QString dataPath(const QString &name);
// Every file under folder, hidden ones too, relative to it and sorted.
QStringList filesUnder(const QString &folder);

// A fresh data folder, set as WEXLI_DATA_DIR for the lifetime of the object,
// with a home folder of its own (HOME, XDG_CONFIG_HOME) so that autostart
// entries and desktop launchers land there.
class DataFolder {
public:
    DataFolder();
    ~DataFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const;
    QString home() const;

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_home;
    QByteArray m_oldData, m_oldHome, m_oldConfig;
};

// Opens (creating with the schema) the notes database at dbPath and runs an
// SQL script on it, e.g. inserts with explicit keys to build a fixture outline.
void execSql(const QString &dbPath, const QString &script);

// A child process that takes the single-instance lock at lockPath, as a
// copy of the program running elsewhere would, and holds it until it is
// killed: never released, like a copy that crashed. holds() says whether
// the child took it.
class LockHolder {
public:
    explicit LockHolder(const QString &lockPath);
    ~LockHolder();
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;

    bool holds() const { return m_holds; }
    // Kills the child now; harmless twice.
    void kill();

private:
    pid_t m_child = -1;
    bool m_holds = false;
};

// Puts the test process into a mount namespace of its own (a user namespace
// too where it is not root), so that it may mount a small file system or bind
// a folder read-only where no other process looks. Call it before the first
// thread starts: a new user namespace refuses a process that runs several.
bool enterOwnMountNamespace();

} // namespace testsupport
