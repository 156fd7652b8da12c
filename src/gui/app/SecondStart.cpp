// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/SecondStart.h"

#include "core/platform/PeerCheck.h"

#include <QDir>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

namespace app {

namespace {

const QByteArray showWindow = "show\n";
// A request is one short line; anything longer is not ours.
constexpr qint64 longestRequest = 64;
// How long a second start keeps trying: the running copy makes its socket
// right after it takes the lock.
constexpr int connectForMs = 2000;
constexpr int idleConnectionMs = 5000;
// With every descriptor in use, accepting waits this long before it tries again.
constexpr int retryAcceptMs = 100;

} // namespace

// One caller's connection: its line is read as it comes, and the
// connection ends after the line, on too much text, at the caller's close,
// or when it stays idle.
class SecondStart::Connection final : public QObject {
public:
    Connection(int fd, SecondStart *owner) : QObject(owner), m_fd(fd), m_owner(owner)
    {
        m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &Connection::read);
        QTimer::singleShot(idleConnectionMs, this, &Connection::end);
    }
    ~Connection() override
    {
        m_notifier->setEnabled(false);
        ::close(m_fd);
    }
    void read()
    {
        const bool open = platform::readWaiting(m_fd, m_buffer, longestRequest + 1);
        const qsizetype lineEnd = m_buffer.indexOf('\n');
        if (lineEnd >= 0) {
            if (m_buffer.left(lineEnd + 1) == showWindow)
                m_owner->request();
            end();
        } else if (!open || m_buffer.size() > longestRequest) {
            end();
        }
    }

private:
    void end()
    {
        m_notifier->setEnabled(false);
        deleteLater();
    }
    int m_fd;
    SecondStart *m_owner;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_buffer;
};

QString SecondStart::socketPath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("wexli.socket"));
}

bool SecondStart::handOver(const QString &dataFolder)
{
    return platform::sendHandOver(socketPath(dataFolder), showWindow, connectForMs);
}

SecondStart::SecondStart(QObject *parent) : QObject(parent)
{
}

SecondStart::~SecondStart() = default;

bool SecondStart::listen(const QString &dataFolder)
{
    auto listener = std::make_unique<platform::HandOverListener>();
    // Only the holder of the lock gets here: a socket file there is a dead
    // copy's.
    if (!listener->listen(socketPath(dataFolder), true))
        return false;
    m_listener = std::move(listener);
    m_incoming = new QSocketNotifier(m_listener->descriptor(), QSocketNotifier::Read, this);
    connect(m_incoming, &QSocketNotifier::activated, this, &SecondStart::accept);
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    m_retry->setInterval(retryAcceptMs);
    connect(m_retry, &QTimer::timeout, this, [this] {
        m_incoming->setEnabled(true);
        accept();
    });
    return true;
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
    for (;;) {
        int fd = -1;
        switch (m_listener->acceptOne(&fd)) {
        case platform::HandOverListener::Accepted::Connection:
            if (!platform::peerIsThisUser(fd)) {
                ::close(fd);
                continue;
            }
            (new Connection(fd, this))->read();
            continue;
        case platform::HandOverListener::Accepted::NoneWaiting: return;
        case platform::HandOverListener::Accepted::OutOfDescriptors:
        case platform::HandOverListener::Accepted::Failed:
            // The listener stays; the callers wait in its backlog (the
            // connections time out and give their descriptors back) and
            // accepting starts again shortly, without spinning meanwhile.
            m_incoming->setEnabled(false);
            m_retry->start();
            return;
        }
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
