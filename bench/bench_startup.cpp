// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up as a user meets it: the installed program's binary started as a
// new process, from the spawn to the first flush of its window with the
// note shown, and the peak memory by then (wait4's ru_maxrss) and the CPU
// time spent. The floor is a program of its own (startup/BareStart.cpp,
// Qt Widgets and SQLite only) started the same way: a bare window that takes
// a lock in the data folder, creates the first start's settings and
// reminders files or reads them, fills the same lists from the same file and
// shows the same note with the program's style and font. Neither knows it
// is measured: a small library put in with LD_PRELOAD
// (startup/PaintMark.cpp) reports the flush and ends the process. Starts
// alternate, program then floor. Two outlines of 100,000 descriptions of
// 1 KB: 10 main subjects x 10 secondary subjects x 1,000, and two main
// subjects of one secondary subject with all 100,000 under each.
//
// WEXLI_BENCH_PROGRAM names another program binary to measure (an older
// build, say) against the same floor.
#include "support/Generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

extern char **environ;

namespace {

constexpr int runs = 9;
constexpr int markFd = 3;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const char *what, double program, double floor, const char *unit)
{
    std::printf("%-56s %12.3f %s   floor %12.3f %s   ratio %6.2f\n", what, program, unit, floor, unit,
                floor > 0 ? program / floor : 0.0);
    std::fflush(stdout);
}

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

std::string path(const char *variable, const char *builtIn)
{
    const char *value = std::getenv(variable);
    return value && *value ? value : builtIn;
}

struct Start {
    double ms = 0;
    double peakMb = 0;
    double cpuMs = 0;
};

// The environment of a start: the launcher's own, with the data folder and
// home in dir, the offscreen platform unless another is set, and the mark.
std::vector<std::string> environment(const QString &dir, const QByteArray &settingsHex)
{
    std::vector<std::string> env;
    const char *const replaced[] = {"WEXLI_DATA_DIR=", "HOME=", "XDG_CONFIG_HOME=", "LD_PRELOAD=", "WEXLI_BENCH_"};
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        if (std::none_of(std::begin(replaced), std::end(replaced),
                         [&](const char *name) { return entry.rfind(name, 0) == 0; }))
            env.push_back(entry);
    }
    const std::string folder = QFile::encodeName(dir).toStdString();
    env.push_back("WEXLI_DATA_DIR=" + folder);
    env.push_back("HOME=" + folder + "/home");
    env.push_back("XDG_CONFIG_HOME=" + folder + "/home/.config");
    if (!std::getenv("QT_QPA_PLATFORM"))
        env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("LD_PRELOAD=" + path("WEXLI_BENCH_PAINTMARK", WEXLI_PAINTMARK_PATH));
    env.push_back("WEXLI_BENCH_MARK_FD=" + std::to_string(markFd));
    if (!settingsHex.isEmpty())
        env.push_back("WEXLI_BENCH_SETTINGS=" + settingsHex.toStdString());
    return env;
}

// One start of binary, to its mark; ends the benchmark when it fails.
Start start(const std::string &binary, const QString &dir, const std::vector<std::string> &env)
{
    QFile::remove(QDir(dir).filePath(QStringLiteral("wexli.lock")));
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        std::exit(1);
    const std::string log = QFile::encodeName(QDir(dir).filePath(QStringLiteral("start.log"))).toStdString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], markFd);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char *> envp;
    for (const std::string &e : env)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(binary.c_str()), nullptr};

    pid_t pid = 0;
    const double from = nowMs();
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, envp.data()) != 0) {
        std::fprintf(stderr, "cannot start %s\n", binary.c_str());
        std::exit(1);
    }
    close(pipeFds[1]);
    pollfd wait{pipeFds[0], POLLIN, 0};
    char text[16] = {};
    const bool marked = poll(&wait, 1, 60000) == 1 && read(pipeFds[0], text, sizeof text - 1) > 0;
    const double to = nowMs();
    close(pipeFds[0]);
    posix_spawn_file_actions_destroy(&actions);
    if (!marked)
        kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!marked || std::string(text) != "painted\n" || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        QFile errors(QDir(dir).filePath(QStringLiteral("start.log")));
        errors.open(QIODevice::ReadOnly);
        std::fprintf(stderr, "%s did not paint its note (status %d):\n%s\n", binary.c_str(), status,
                     errors.readAll().constData());
        std::exit(1);
    }
    Start s;
    s.ms = to - from;
    s.peakMb = double(usage.ru_maxrss) / 1024.0;
    s.cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return s;
}

void removeFirstStartFiles(const QString &dir)
{
    for (const char *name : {"kal.dat", "wexli.dat"})
        QFile::remove(QDir(dir).filePath(QLatin1String(name)));
}

void measure(const QString &self, const QStringList &shape, const char *label)
{
    const std::string program = path("WEXLI_BENCH_PROGRAM", WEXLI_PROGRAM_PATH);
    const std::string floor = path("WEXLI_BENCH_FLOOR", WEXLI_FLOOR_PATH);
    QTemporaryDir data;
    QDir(data.path()).mkpath(QStringLiteral("home/.config"));
    // Made by a child, so that this process stays smaller than any start:
    // a spawned child's ru_maxrss begins at its parent's.
    const QString db = QDir(data.path()).filePath(QStringLiteral("wexli.db"));
    if (std::system(
            QFile::encodeName(QStringLiteral("'%1' generate '%2' %3").arg(self, db, shape.join(u' '))).constData())
        != 0)
        std::exit(1);

    // One start of each, not counted, warms the system's file cache; the
    // program's leaves the settings file a first start writes, for the
    // floor to write the same bytes.
    start(program, data.path(), environment(data.path(), {}));
    QFile settings(QDir(data.path()).filePath(QStringLiteral("wexli.dat")));
    if (!settings.open(QIODevice::ReadOnly))
        std::exit(1);
    const std::vector<std::string> env = environment(data.path(), settings.readAll().toHex());
    removeFirstStartFiles(data.path());
    start(floor, data.path(), env);

    for (const char *kind : {"first", "later"}) {
        std::vector<double> ms[2], mb[2], cpu[2];
        for (int i = 0; i < runs; ++i) {
            for (int side = 0; side < 2; ++side) {
                if (kind[0] == 'f')
                    removeFirstStartFiles(data.path());
                const Start s = start(side == 0 ? program : floor, data.path(), env);
                ms[side].push_back(s.ms);
                mb[side].push_back(s.peakMb);
                cpu[side].push_back(s.cpuMs);
            }
        }
        const QByteArray what =
            QStringLiteral("%1 start to the painted note, %2").arg(QLatin1String(kind), QLatin1String(label)).toUtf8();
        report(what.constData(), median(ms[0]), median(ms[1]), "ms");
        report("  peak memory by then", median(mb[0]), median(mb[1]), "MB");
        report("  CPU time by then", median(cpu[0]), median(cpu[1]), "ms");
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 7 && qstrcmp(argv[1], "generate") == 0) {
        bench::generateOutline(QString::fromLocal8Bit(argv[2]),
                               {std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), true});
        return 0;
    }
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    measure(self, {QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("1000"), QStringLiteral("1024")},
            "10 x 10 x 1,000 x 1 KB");
    measure(self, {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("100000"), QStringLiteral("1024")},
            "2 x 1 x 100,000 x 1 KB");
    rusage self_usage{};
    getrusage(RUSAGE_SELF, &self_usage);
    std::printf("(the launcher's own peak memory: %.1f MB)\n", double(self_usage.ru_maxrss) / 1024.0);
    return 0;
}
