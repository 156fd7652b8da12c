// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/HandOverSocket.h"

#include "core/platform/PeerCheck.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// False when the path does not fit an AF_UNIX address.
bool addressOf(const QByteArray &path, sockaddr_un *address)
{
    *address = {};
    address->sun_family = AF_UNIX;
    if (path.isEmpty() || path.size() >= qsizetype(sizeof address->sun_path))
        return false;
    std::memcpy(address->sun_path, path.constData(), size_t(path.size()));
    return true;
}

int streamSocket(bool nonBlocking)
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
}

} // namespace

HandOverListener::~HandOverListener()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    // A later copy may have put its own socket there since; that one stays.
    struct stat st = {};
    if (::lstat(m_path.constData(), &st) == 0 && st.st_dev == m_device && st.st_ino == m_inode)
        ::unlink(m_path.constData());
}

bool HandOverListener::listen(const QString &path, bool replaceStale)
{
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address;
    if (m_fd >= 0 || !addressOf(encoded, &address))
        return false;
    const int fd = streamSocket(true);
    if (fd < 0)
        return false;
    int bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    if (bound != 0 && errno == EADDRINUSE && replaceStale) {
        struct stat st = {};
        // Only a socket file is taken for a dead copy's; anything else stays.
        if (::lstat(encoded.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && ::unlink(encoded.constData()) == 0)
            bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    }
    struct stat st = {};
    if (bound != 0 || ::chmod(encoded.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0
        || ::lstat(encoded.constData(), &st) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = encoded;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    return true;
}

HandOverListener::Accepted HandOverListener::acceptOne(int *connection)
{
    *connection = -1;
    if (m_fd < 0)
        return Accepted::Failed;
    for (;;) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            *connection = fd;
            return Accepted::Connection;
        }
        switch (errno) {
        case EINTR: continue;
        // A caller that gave up before it was taken is simply gone.
        case ECONNABORTED: continue;
        case EAGAIN: return Accepted::NoneWaiting;
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM: return Accepted::OutOfDescriptors;
        default: return Accepted::Failed;
        }
    }
}

bool sendHandOver(const QString &path, const QByteArray &line, int timeoutMs)
{
    sockaddr_un address;
    if (!addressOf(QFile::encodeName(path), &address))
        return false;
    QElapsedTimer waited;
    waited.start();
    int fd = -1;
    // The running copy makes its socket right after it takes the lock.
    for (;;) {
        fd = streamSocket(false);
        if (fd < 0)
            return false;
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            break;
        ::close(fd);
        fd = -1;
        if (waited.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(100);
    }
    // The folder is the user's own; a socket of another user in it is not
    // the running copy.
    bool sent = peerIsThisUser(fd);
    if (sent) {
        timeval limit = {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        qsizetype done = 0;
        while (sent && done < line.size()) {
            const ssize_t n = ::send(fd, line.constData() + done, size_t(line.size() - done), MSG_NOSIGNAL);
            if (n > 0)
                done += n;
            else if (n < 0 && errno == EINTR)
                continue;
            else
                sent = false;
        }
    }
    // The kernel keeps the line for the running copy; it reads it when its
    // event loop turns, which may be after this process has ended.
    ::close(fd);
    return sent;
}

bool readWaiting(int connection, QByteArray &buffer, qsizetype limit)
{
    char chunk[128];
    while (buffer.size() < limit) {
        const size_t room = size_t(qMin<qsizetype>(qsizetype(sizeof chunk), limit - buffer.size()));
        const ssize_t n = ::recv(connection, chunk, room, 0);
        if (n > 0) {
            buffer.append(chunk, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

} // namespace platform
