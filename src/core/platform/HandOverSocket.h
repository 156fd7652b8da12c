// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace platform {

// The listening end of an AF_UNIX stream socket at a path: owner-only,
// non-blocking, closed and its file removed (while it is still this one's)
// when the object goes. Plain POSIX, so that the program links no network
// library for one local socket.
class HandOverListener final {
public:
    HandOverListener() = default;
    ~HandOverListener();
    HandOverListener(const HandOverListener &) = delete;
    HandOverListener &operator=(const HandOverListener &) = delete;

    // Listens at path; a socket file already there is replaced when
    // replaceStale is set (its owner is known to be gone).
    bool listen(const QString &path, bool replaceStale);
    // The listening descriptor, -1 when not listening.
    int descriptor() const { return m_fd; }

    enum class Accepted { Connection, NoneWaiting, OutOfDescriptors, Failed };
    // Takes one waiting connection without blocking; *connection is its
    // non-blocking descriptor, which the caller closes.
    Accepted acceptOne(int *connection);

private:
    int m_fd = -1;
    QByteArray m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

// Connects to the socket at path, checks that its listener runs as this
// user, and sends line; false when no listener accepts within timeoutMs or
// the line cannot be sent.
bool sendHandOver(const QString &path, const QByteArray &line, int timeoutMs);

// Reads what waits on a non-blocking connection into buffer, up to limit
// bytes in all. False when the peer has closed or the read failed.
bool readWaiting(int connection, QByteArray &buffer, qsizetype limit);

} // namespace platform
