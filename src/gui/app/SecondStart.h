// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/HandOverSocket.h"

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;
class QTimer;

namespace app {

// How a second start reaches the copy that runs on the same data folder: a
// local socket beside the lock file, which only the folder's owner can
// reach (the folder and the socket are owner-only) and whose every caller
// is checked to run as the same user. A second start asks for the main
// window; the running copy shows and raises it, as the tray's Show does.
//
// A socket rather than D-Bus: it lives in the data folder, so it belongs to
// that folder's copy as the lock does (two copies on two folders never meet);
// it needs no session bus, which a plain X session, a remote login or the
// tests may lack; and who may call it is the file system's and the kernel's
// word, not a bus policy.
class SecondStart final : public QObject {
    Q_OBJECT
public:
    static QString socketPath(const QString &dataFolder);

    // In a second start: asks the running copy to show its window. False
    // when no copy answers on the folder's socket.
    static bool handOver(const QString &dataFolder);

    explicit SecondStart(QObject *parent);
    ~SecondStart() override;
    // In the holder of the lock: starts answering. A socket left by a copy
    // that was killed is replaced.
    bool listen(const QString &dataFolder);
    // Start-up is done: a request that came during it is served now.
    void setReady();

signals:
    void showRequested();

private:
    class Connection;
    void accept();
    void request();

    std::unique_ptr<platform::HandOverListener> m_listener;
    QSocketNotifier *m_incoming = nullptr;
    // Out of descriptors: callers wait in the backlog until some are free.
    QTimer *m_retry = nullptr;
    bool m_ready = false;
    bool m_pending = false;
};

} // namespace app
