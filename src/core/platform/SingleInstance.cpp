// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace platform {

namespace {

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

struct Holder {
    qint64 pid = 0;
    QString application;
    QString host;
};

// QLockFile's layout: the process number, the program's name and the
// computer's name, a line each.
Holder parse(const QByteArray &bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    Holder h;
    if (lines.size() >= 3) {
        bool ok = false;
        h.pid = lines.at(0).toLongLong(&ok);
        if (!ok || h.pid <= 0)
            return {};
        h.application = QString::fromUtf8(lines.at(1));
        h.host = QString::fromUtf8(lines.at(2));
    }
    return h;
}

QByteArray contents()
{
    return QByteArray::number(qint64(::getpid())) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n'
        + QSysInfo::machineHostName().toUtf8() + '\n';
}

QByteArray readAll(int fd)
{
    QByteArray bytes(4096, '\0');
    const ssize_t n = ::pread(fd, bytes.data(), size_t(bytes.size()), 0);
    bytes.resize(n > 0 ? n : 0);
    return bytes;
}

// Whether the process a lock names on this computer is alive and runs this
// program; asked only where the file system cannot flock.
bool runsThisProgram(qint64 pid)
{
    if (pid == ::getpid() || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return false;
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    const QString own = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return exe.isEmpty() || QFileInfo(exe).fileName() == QFileInfo(own).fileName();
}

} // namespace

SingleInstance::SingleInstance(const QString &lockPath) : m_path(lockPath)
{
}

SingleInstance::~SingleInstance()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so that nobody takes a file on its way out.
    struct stat path = {}, held = {};
    const QByteArray name = QFile::encodeName(m_path);
    if (::stat(name.constData(), &path) == 0 && ::fstat(m_fd, &held) == 0 && path.st_ino == held.st_ino
        && path.st_dev == held.st_dev)
        ::unlink(name.constData());
    ::close(m_fd);
}

bool SingleInstance::acquire()
{
    if (m_state == State::Held)
        return true;
    // A file removed or replaced between opening and locking is tried again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_state = tryOnce();
        if (m_state != State::Unknown)
            return m_state == State::Held;
    }
    m_state = State::CannotWrite;
    m_detail = systemText(EAGAIN);
    return false;
}

SingleInstance::State SingleInstance::tryOnce()
{
    const QByteArray name = QFile::encodeName(m_path);
    struct stat st = {};
    bool created = false;
    int fd = -1;
    if (::lstat(name.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            m_detail = systemText(S_ISDIR(st.st_mode) ? EISDIR : S_ISLNK(st.st_mode) ? ELOOP : EINVAL);
            return State::Unreadable;
        }
        fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT)
                return State::Unknown;
            m_detail = systemText(errno);
            return State::Unreadable;
        }
    } else {
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                return State::Unknown;
            m_detail = systemText(errno);
            return State::CannotWrite;
        }
        created = true;
    }

    const auto giveUp = [&](State state) {
        if (created)
            ::unlink(name.constData());
        ::close(fd);
        return state;
    };
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            ::close(fd);
            return State::RunningCopy;
        }
        // A file system without flock: the file's own word decides.
        const Holder h = parse(readAll(fd));
        if (!created && h.pid > 0 && h.host == QSysInfo::machineHostName() && runsThisProgram(h.pid)) {
            ::close(fd);
            return State::RunningCopy;
        }
    }
    // Locked: still the file at the path, or one that a holder removed on
    // its way out (then start again with whatever is there now).
    struct stat path = {}, held = {};
    if (::stat(name.constData(), &path) != 0 || ::fstat(fd, &held) != 0 || path.st_ino != held.st_ino
        || path.st_dev != held.st_dev) {
        ::close(fd);
        return State::Unknown;
    }
    if (!created) {
        const Holder h = parse(readAll(fd));
        if (!h.host.isEmpty() && h.host != QSysInfo::machineHostName()) {
            m_otherHost = h.host;
            ::close(fd);
            return State::OtherHost;
        }
    }
    // No live copy here holds it: ours now, whatever it said.
    const QByteArray mine = contents();
    if ((!created && ::fchmod(fd, 0600) != 0) || ::ftruncate(fd, 0) != 0
        || ::pwrite(fd, mine.constData(), size_t(mine.size()), 0) != mine.size()) {
        m_detail = systemText(errno);
        return giveUp(State::CannotWrite);
    }
    m_fd = fd;
    return State::Held;
}

} // namespace platform
