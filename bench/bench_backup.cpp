// SPDX-License-Identifier: GPL-3.0-or-later
// The daily backup on an outline of 100,000 descriptions (10 x 10 x 1,000
// of 1 KB). A Down press in the descriptions' list, painted, while the
// day's backup runs after start-up, against the same presses in the same
// window once it has finished (the floor): what the backup costs a user who
// goes on working. Each round is a new process whose start finds the
// backup due. And the backup itself (the engine's online backup of the
// notes database) against a plain copy of the file.
#include "support/BenchSupport.h"
#include "support/Generator.h"

#include "gui/app/DailyBackup.h"
#include "core/platform/Backup.h"
#include "core/platform/Clock.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int rounds = 5;
constexpr int presses = 40;

double pressDown(QWidget *window, QListWidget *list)
{
    return bench::onceMs([&] {
        QTest::keyClick(list, Qt::Key_Down);
        bench::paintNow(window);
    });
}

// One round: the program starts with the backup due and is painted; Down
// presses from the first description while the backup runs, then the same
// presses from the same row once it is done. Prints both medians.
int runProgram(int argc, char *argv[])
{
    QApplication app(argc, argv);
    bench::useProgramLook();
    std::unique_ptr<QWidget> window = bench::startProgram();
    if (!window)
        return 1;
    auto *backup = window->findChild<app::DailyBackup *>(QStringLiteral("dailyBackup"));
    auto *list = bench::control<QListWidget>(window.get(), QStringLiteral("List"), 3);
    if (!backup)
        return 1;
    bool done = false;
    QObject::connect(backup, &app::DailyBackup::looked, [&](bool) { done = true; });
    list->setFocus();
    list->setCurrentRow(0);
    bench::paintNow(window.get());
    std::vector<double> during, after;
    // The backup starts on a zero timer after the first paint.
    QCoreApplication::processEvents();
    while (!done && int(during.size()) < presses)
        during.push_back(pressDown(window.get(), list));
    const int pressed = int(during.size());
    QElapsedTimer waited;
    waited.start();
    while (!done && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!done || backup->made() != 1 || pressed < 5) {
        std::printf("backup not measured (%d presses, %d made)\n", pressed, backup->made());
        std::fflush(stdout);
        _exit(1);
    }
    list->setCurrentRow(0);
    bench::paintNow(window.get());
    for (int i = 0; i < pressed; ++i)
        after.push_back(pressDown(window.get(), list));
    std::printf("%f %f %d\n", bench::median(during), bench::median(after), pressed);
    std::fflush(stdout);
    _exit(0);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
    // A first round, not counted, creates the settings and reminders files
    // and warms the page cache.
    std::vector<double> duringMs, afterMs;
    for (int round = 0; round <= rounds; ++round) {
        QDir(today).removeRecursively();
        const QList<QByteArray> figures = bench::runSelf({QStringLiteral("program")}, env).split(' ');
        if (figures.size() != 3) {
            std::fprintf(stderr, "round failed: %s\n", figures.join(' ').constData());
            return 1;
        }
        if (round == 0)
            continue;
        duringMs.push_back(figures[0].toDouble());
        afterMs.push_back(figures[1].toDouble());
    }
    bench::report("Down while the day's backup runs, 100,000 descr.", bench::median(duringMs), bench::median(afterMs));

    // The backup alone, as the worker thread makes it, against copying the file.
    const QString copyPath = QDir(data.path()).filePath(QStringLiteral("plain-copy.db"));
    const std::atomic<bool> stop{false};
    int day = 0;
    const double backupMs = bench::medianMs(rounds, [&] {
        const QDate date = QDate(2000, 1, 1).addDays(day++);
        platform::backup::Job job(data.path(), date);
        if (!job.copyDatabase(QStringLiteral("wexli.db"), stop) || !job.finish()) {
            std::fprintf(stderr, "backup failed: %s\n", qPrintable(job.error()));
            std::exit(1);
        }
    });
    const double copyMs = bench::medianMs(rounds, [&] {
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
