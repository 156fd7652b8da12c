// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>

class QThread;
class QWidget;

namespace platform::backup {
class Job;
}

namespace app {

// Makes the day's backup of the data files once a day, out of the way of
// the first window: the first look comes once the main window has been
// painted (at once when it starts hidden), then one every hour, so that a
// copy left running for days makes one each day. The two small files are
// copied on this thread, between the program's own writes to them; the
// notes database is copied on a worker thread through the engine's online
// backup, so that the window never waits for it.
class DailyBackup final : public QObject {
    Q_OBJECT
public:
    DailyBackup(const QString &dataFolder, QWidget *window);
    // Stops a backup under way and waits for its thread.
    ~DailyBackup() override;

    void start();
    // How often it has looked whether a backup was due, and how many it made.
    int looks() const { return m_looks; }
    int made() const { return m_made; }

signals:
    void looked(bool made);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lookIfDue();
    void workerDone();

    QString m_dataFolder;
    QWidget *m_window;
    QTimer m_hourly;
    QThread *m_worker = nullptr;
    std::unique_ptr<platform::backup::Job> m_job;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_workerOk{false};
    int m_looks = 0;
    int m_made = 0;
    // A failed backup is told once a run; the hourly looks try again quietly.
    bool m_failureTold = false;
    bool m_laterTold = false;
};

} // namespace app
