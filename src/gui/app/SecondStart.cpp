// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/SecondStart.h"

#include "core/platform/PeerCheck.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

namespace app {

namespace {

const QByteArray showWindow = "show\n";
// A request is one short line; anything longer is not ours.
constexpr qint64 longestRequest = 64;
// How long a second start keeps trying: the running copy makes its socket
// right after it takes the lock.
constexpr int connectForMs = 2000;
constexpr int idleConnectionMs = 5000;

} // namespace

QString SecondStart::socketPath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("wexli.socket"));
}

bool SecondStart::handOver(const QString &dataFolder)
{
    QElapsedTimer waited;
    waited.start();
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(socketPath(dataFolder));
        if (socket.waitForConnected(connectForMs))
            break;
        if (waited.elapsed() >= connectForMs)
            return false;
        QThread::msleep(100);
    }
    // The folder is the user's own; a socket of another user in it is not
    // the running copy.
    if (!platform::peerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    // The kernel keeps the line for the running copy; it reads it when its
    // event loop turns, which may be after this process has ended.
    socket.write(showWindow);
    const bool sent = socket.waitForBytesWritten(connectForMs);
    socket.disconnectFromServer();
    return sent;
}

SecondStart::SecondStart(QObject *parent) : QObject(parent)
{
}

bool SecondStart::listen(const QString &dataFolder)
{
    const QString path = socketPath(dataFolder);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SecondStart::accept);
    if (m_server->listen(path))
        return true;
    // Only the holder of the lock gets here: a socket file there is a dead
    // copy's.
    QLocalServer::removeServer(path);
    return m_server->listen(path);
}

void SecondStart::setReady()
{
    m_ready = true;
    if (m_pending) {
        m_pending = false;
        emit showRequested();
    }
}

void SecondStart::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!platform::peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(idleConnectionMs, socket, [socket] { socket->abort(); });
        read(socket);
    }
}

void SecondStart::read(QLocalSocket *socket)
{
    if (socket->canReadLine()) {
        if (socket->readLine(longestRequest + 1) == showWindow)
            request();
        socket->disconnectFromServer();
    } else if (socket->bytesAvailable() > longestRequest) {
        socket->abort();
    }
}

void SecondStart::request()
{
    if (m_ready)
        emit showRequested();
    else
        m_pending = true;
}

} // namespace app
