// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/DailyBackup.h"

#include "core/platform/Backup.h"
#include "core/common/Captions.h"
#include "core/common/SystemReason.h"
#include "core/platform/Clock.h"
#include "gui/platform/MessageBox.h"

#include <QDir>
#include <QEvent>
#include <QThread>
#include <QWidget>

namespace app {

namespace {

constexpr int hourMs = 60 * 60 * 1000;

} // namespace

// The window is also the QObject parent, so this object is destroyed with it at the latest. The
// timer is only prepared here and runs from start() on.
DailyBackup::DailyBackup(const QString &dataFolder, QWidget *window)
    : QObject(window), m_dataFolder(dataFolder), m_window(window)
{
    setObjectName(QStringLiteral("dailyBackup"));
    m_hourly.setInterval(hourMs);
    connect(&m_hourly, &QTimer::timeout, this, &DailyBackup::lookIfDue);
}

DailyBackup::~DailyBackup()
{
    // Set before the wait, so that the copy can end early. The thread works on the job that m_job
    // owns, and members are destroyed after this body, so the wait must come first.
    m_stop = true;
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
    }
}

void DailyBackup::start()
{
    m_hourly.start();
    // A hidden window may not paint for a long time, so the first look is then queued for the
    // event loop instead of waiting for a paint.
    if (m_window->isVisible())
        m_window->installEventFilter(this);
    else
        QTimer::singleShot(0, this, &DailyBackup::lookIfDue);
}

bool DailyBackup::eventFilter(QObject *watched, QEvent *event)
{
    // After the first paint, once the event loop has delivered it.
    if (watched == m_window && event->type() == QEvent::Paint) {
        // Removed at the first paint; otherwise each later repaint would queue another look.
        m_window->removeEventFilter(this);
        QTimer::singleShot(0, this, &DailyBackup::lookIfDue);
    }
    // The paint still has to reach the window.
    return false;
}

void DailyBackup::lookIfDue()
{
    // A copy from an earlier look is still running. This one is dropped without being counted, and
    // there is never more than one job at a time.
    if (m_worker)
        return;
    const QDate today = platform::Clock::today();
    if (!platform::backup::due(m_dataFolder, today)) {
        ++m_looks;
        emit looked(false);
        return;
    }
    m_job = std::make_unique<platform::backup::Job>(m_dataFolder, today);
    // These copies are done before the thread starts, so the two threads never use the job at the
    // same moment.
    for (const QString &name : platform::backup::smallFiles())
        m_job->copyFile(name);
    // The thread borrows the job; m_job keeps it alive until workerDone() resets it. finish() runs
    // only when the database copy succeeded.
    platform::backup::Job *job = m_job.get();
    m_worker = QThread::create(
        [this, job] { m_workerOk = job->copyDatabase(platform::backup::databaseFile, m_stop) && job->finish(); });
    // The signal comes from the worker thread and is queued to this object's thread, so
    // workerDone() can use the members without a lock.
    connect(m_worker, &QThread::finished, this, &DailyBackup::workerDone);
    m_worker->start(QThread::LowPriority);
}

void DailyBackup::workerDone()
{
    m_worker->deleteLater();
    // Cleared at once, so that the next look may start a new job and the destructor does not
    // delete the same thread again.
    m_worker = nullptr;
    const bool made = m_workerOk;
    // A backup stopped by the program's end is no failure; any other is told,
    // so that nobody trusts a copy that is not there.
    if (!made && m_job && !m_stop && !m_failureTold) {
        m_failureTold = true;
        platform::MessageBox::show(
            m_window,
            common::caption("Dzisiejsza kopia zapasowa danych w %1 nie powstała: %2. Dane nie zostały "
                            "zmienione; program spróbuje ponownie za godzinę.",
                            "Today's backup of the data into %1 was not made: %2. The data is unchanged; "
                            "the program tries again in an hour.")
                .arg(QDir::toNativeSeparators(QDir(m_dataFolder).filePath(QStringLiteral("backups"))),
                     common::backupReason(m_job->failure())));
    }
    // Folders dated ahead are never rotated away; the user hears of them once.
    if (made && m_job && !m_job->laterDays().isEmpty() && !m_laterTold) {
        m_laterTold = true;
        platform::MessageBox::show(
            m_window,
            common::caption("W folderze kopii zapasowych %1 są foldery z datami późniejszymi niż dzisiejsza: %2. "
                            "Pozostawiono je bez zmian; jeśli zegar był kiedyś przestawiony naprzód, przejrzyj je "
                            "i usuń te, których nie potrzebujesz.",
                            "The backup folder %1 holds folders dated later than today: %2. They were left as they "
                            "are; if the clock was once set ahead, look through them and remove those you do not "
                            "need.")
                .arg(QDir::toNativeSeparators(QDir(m_dataFolder).filePath(QStringLiteral("backups"))),
                     m_job->laterDays().join(QStringLiteral(", "))));
    }
    // Released only now, because both messages above read from the job.
    m_job.reset();
    ++m_looks;
    if (made)
        ++m_made;
    // Emitted last, when the counts are up to date and a new look is possible.
    emit looked(made);
}

} // namespace app
