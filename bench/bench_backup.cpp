// SPDX-License-Identifier: GPL-3.0-or-later
// The daily backup on an outline of 100,000 descriptions: start-up to the
// first note text shown when the day's backup is due, against a start on a
// day that has its backup already (the floor); and the backup itself (the
// engine's online backup of the notes database) against a plain copy of
// the file. Every start is a new process.
#include "support/BenchSupport.h"
#include "support/Generator.h"

#include "gui/app/wexli.h"
#include "gui/platform/RichTextView.h"
#include "core/platform/Backup.h"
#include "core/platform/Clock.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int runs = 5;

void waitUntil(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 20000) {
            std::printf("timeout\n");
            std::fflush(stdout);
            _exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

int runProgram(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("wexli"));
    QApplication::setQuitOnLastWindowClosed(false);
    wexli window;
    if (!window.Form_Load())
        return 1;
    const auto *teksty = window.findChild<platform::RichTextView *>(QStringLiteral("teksty"));
    if (!teksty)
        return 1;
    waitUntil([&] {
        return window.isVisible() && window.windowHandle() && window.windowHandle()->isExposed()
            && !teksty->toPlainText().isEmpty();
    });
    std::printf("ready\n");
    std::fflush(stdout);
    // The figure is taken; a backup under way ends with the process.
    _exit(0);
}

double start(const QProcessEnvironment &env)
{
    QProcess child;
    child.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("program")});
    QByteArray out;
    while (!out.contains('\n') && child.waitForReadyRead(120000))
        out += child.readAllStandardOutput();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    child.waitForFinished();
    if (!out.startsWith("ready")) {
        std::fprintf(stderr, "start failed: %s\n%s\n", out.constData(), child.readAllStandardError().constData());
        std::exit(1);
    }
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "program") == 0)
        return runProgram(argc, argv);

    QCoreApplication app(argc, argv);
    QTemporaryDir data, home;
    const QString db = QDir(data.path()).filePath(QStringLiteral("wexli.db"));
    // 10 x 10 x 1,000 descriptions of 1 KB, with Polish letters.
    bench::generateOutline(db, {10, 10, 1000, 1024, true});

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WEXLI_DATA_DIR"), data.path());
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    const QString today = platform::backup::dayFolder(data.path(), platform::Clock::today());
    const auto setDue = [&](bool due) {
        if (due)
            QDir(today).removeRecursively();
        else
            QDir().mkpath(today);
    };
    // The first start creates the settings and reminders files and warms the
    // page cache; it is not counted.
    setDue(false);
    start(env);
    std::vector<double> dueMs, doneMs;
    for (int i = 0; i < runs; ++i) {
        setDue(true);
        dueMs.push_back(start(env));
        setDue(false);
        doneMs.push_back(start(env));
    }
    bench::report("start-up to first note, backup due, 100,000 descr.", median(dueMs), median(doneMs));

    // The backup alone, as the worker thread makes it, against copying the file.
    const QString copyPath = QDir(data.path()).filePath(QStringLiteral("plain-copy.db"));
    const std::atomic<bool> stop{false};
    int day = 0;
    const double backupMs = bench::medianMs(runs, [&] {
        const QDate date = QDate(2000, 1, 1).addDays(day++);
        platform::backup::Job job(data.path(), date);
        if (!job.copyDatabase(QStringLiteral("wexli.db"), stop) || !job.finish()) {
            std::fprintf(stderr, "backup failed: %s\n", qPrintable(job.error()));
            std::exit(1);
        }
    });
    const double copyMs = bench::medianMs(runs, [&] {
        QFile::remove(copyPath);
        if (!QFile::copy(db, copyPath))
            std::exit(1);
        QFile f(copyPath);
        f.open(QIODevice::ReadOnly);
        ::fsync(f.handle());
    });
    bench::report("backup of the notes database, 100,000 descr.", backupMs, copyMs);
    return 0;
}
