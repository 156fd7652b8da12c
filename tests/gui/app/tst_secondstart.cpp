// SPDX-License-Identifier: GPL-3.0-or-later
// A second start while a copy runs hidden in the tray: the running copy
// shows and raises its main window, the second start ends, and the running
// copy stays the only one.
#include "gui/app/Tray.h"
#include "gui/app/wexli.h"
#include "core/platform/Clock.h"
#include "core/platform/SingleInstance.h"
#include "support/WindowSupport.h"

#include <QAction>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <map>

using namespace testsupport;

namespace {

std::map<QString, QByteArray> dataFiles(const QString &folder)
{
    std::map<QString, QByteArray> out;
    for (const QString &name : {QStringLiteral("wexli.db"), QStringLiteral("wexli.dat"), QStringLiteral("kal.dat"),
                                QStringLiteral("wexli.lock")})
        out[name] = readFile(QDir(folder).filePath(name));
    return out;
}

// The program hidden into the tray through its tray menu's Hide.
std::unique_ptr<wexli> startHidden()
{
    auto w = startProgram();
    if (!w)
        return w;
    control<QAction>(w.get(), QStringLiteral("mnuUkryj"))->trigger();
    return w;
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// Whether this process has used up its descriptors.
bool outOfDescriptors()
{
    const int fd = dup(0);
    if (fd < 0)
        return errno == EMFILE;
    close(fd);
    return false;
}

// A process that opens count connections to the socket at path, says how
// many it made on ready, and holds them until this object goes.
struct ConnectionHolder {
    ConnectionHolder(const QByteArray &path, int count, int ready) : pid(fork())
    {
        if (pid == 0)
            hold(path, count, ready);
    }
    ~ConnectionHolder() { end(); }
    void end()
    {
        if (pid <= 0)
            return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    pid_t pid;

private:
    [[noreturn]] static void hold(const QByteArray &path, int count, int ready);
};

void ConnectionHolder::hold(const QByteArray &path, int count, int ready)
{
    int made = 0;
    for (int i = 0; i < count; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
            ++made;
    }
    (void)!write(ready, &made, sizeof made);
    pause();
    _exit(0);
}

int secondStart(int timeoutMs = 20000)
{
    QProcess second;
    second.start(qEnvironmentVariable("WEXLI_BINARY"), {});
    if (!second.waitForStarted() || !second.waitForFinished(timeoutMs) || second.exitStatus() != QProcess::NormalExit)
        return -1;
    return second.exitCode();
}

} // namespace

class TestSecondStart final : public QObject {
    Q_OBJECT
public:
    // These cases pin the English texts a start-up shows with no settings
    // file, so the desktop speaks English (only the messages' language).
    static void initMain() { qputenv("LANGUAGE", "en_US"); }

private slots:
    void init()
    {
        platform::Clock::setNow(QDateTime(QDate(2026, 12, 22), QTime(9, 0)));
        app::setTrayProbe([] { return true; });
    }
    void cleanup()
    {
        app::setTrayProbe({});
        platform::Clock::setNow({});
    }

    // The program started again, as a launcher does, in a process of its own.
    void secondProcessShowsTheRunningWindow()
    {
        DataFolder data;
        auto w = startHidden();
        QVERIFY(w);
        QVERIFY(!w->isVisible());
        const auto before = dataFiles(data.path());

        MessageBoxRecorder boxes;
        QCOMPARE(secondStart(), 0);
        QTRY_VERIFY(w->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCOMPARE(boxes.texts, QStringList());
        // The second start wrote nothing, and the lock is still the first's.
        QVERIFY(dataFiles(data.path()) == before);

        // Hidden again and started again: shown again.
        control<QAction>(w.get(), QStringLiteral("mnuUkryj"))->trigger();
        QVERIFY(!w->isVisible());
        QCOMPARE(secondStart(), 0);
        QTRY_VERIFY(w->isVisible());
    }

    // The same hand-over between two windows of one process: the second's
    // start-up ends, the first comes up.
    void secondWindowShowsTheFirst()
    {
        DataFolder data;
        auto first = startHidden();
        QVERIFY(first);
        MessageBoxRecorder boxes;
        wexli second;
        QVERIFY(!second.Form_Load());
        QVERIFY(!second.isVisible());
        QTRY_VERIFY(first->isVisible());
        QCOMPARE(boxes.texts, QStringList());
    }

    // More callers at once than the copy has descriptors for: accepting
    // fails for a while, and the socket still answers afterwards.
    void floodOfCallersLeavesTheSocketAnswering()
    {
        DataFolder data;
        rlimit limit = {};
        QVERIFY(getrlimit(RLIMIT_NOFILE, &limit) == 0);
        const rlimit before = limit;
        limit.rlim_cur = std::min<rlim_t>(1024, limit.rlim_max);
        QVERIFY(setrlimit(RLIMIT_NOFILE, &limit) == 0);
        auto restore = qScopeGuard([&before] { setrlimit(RLIMIT_NOFILE, &before); });
        auto w = startHidden();
        QVERIFY(w);
        const QByteArray path = QFile::encodeName(data.file(QStringLiteral("wexli.socket")));

        int ready[2];
        QVERIFY(pipe(ready) == 0);
        const int callers = 550;
        ConnectionHolder first(path, callers, ready[1]);
        ConnectionHolder second(path, callers, ready[1]);
        int made[2] = {};
        QCOMPARE(read(ready[0], &made[0], sizeof made[0]), ssize_t(sizeof made[0]));
        QCOMPARE(read(ready[0], &made[1], sizeof made[1]), ssize_t(sizeof made[1]));
        QCOMPARE(made[0] + made[1], 2 * callers);
        // The copy takes callers until its descriptors run out.
        QTRY_VERIFY(outOfDescriptors());

        first.end();
        second.end();
        close(ready[0]);
        close(ready[1]);
        QVERIFY(setrlimit(RLIMIT_NOFILE, &before) == 0);
        // The callers' connections end and their descriptors come back.
        QTRY_VERIFY(openDescriptors() < 200);
        QVERIFY(QFileInfo::exists(QString::fromUtf8(path)));

        MessageBoxRecorder boxes;
        QCOMPARE(secondStart(), 0);
        QTRY_VERIFY(w->isVisible());
        QCOMPARE(boxes.texts, QStringList());
    }

    // A copy that holds the lock but does not answer (hung, or too old to
    // listen): the second start says so instead of ending without a word.
    void runningCopyThatDoesNotAnswerIsReported()
    {
        DataFolder data;
        LockHolder holder(data.file(QStringLiteral("wexli.lock")));
        QVERIFY(holder.holds());

        MessageBoxRecorder boxes;
        QVERIFY(!startProgram());
        holder.kill();
        QCOMPARE(boxes.texts,
                 QStringList(QStringLiteral("The program already runs with the data folder %1 but does "
                                            "not answer. Open its window from its icon in the tray, or "
                                            "end it and start the program again.")
                                 .arg(QDir::toNativeSeparators(data.path()))));
    }

    // Another user who reaches the socket (the folder opened up for the
    // test) cannot make the window appear.
    void anotherUserCannotShowTheWindow()
    {
        const passwd *nobody = getpwnam("nobody");
        if (geteuid() != 0 || !nobody)
            QSKIP("only root can speak as another user");
        DataFolder data;
        auto w = startHidden();
        QVERIFY(w);
        const QByteArray socketPath = QFile::encodeName(data.file(QStringLiteral("wexli.socket")));
        QVERIFY(QFileInfo::exists(QString::fromUtf8(socketPath)));
        QCOMPARE(QFileInfo(QString::fromUtf8(socketPath)).permissions() & (QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        chmod(QFile::encodeName(data.path()).constData(), 0711);
        chmod(socketPath.constData(), 0777);

        const pid_t child = fork();
        if (child == 0) {
            if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
                _exit(2);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            qstrncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
                _exit(3);
            (void)!write(fd, "show\n", 5);
            close(fd);
            _exit(0);
        }
        int status = -1;
        waitpid(child, &status, 0);
        QCOMPARE(WEXITSTATUS(status), 0);
        // Nothing to wait for but the event loop's turn.
        QTest::qWait(300);
        QVERIFY(!w->isVisible());
        chmod(QFile::encodeName(data.path()).constData(), 0700);
        QCOMPARE(secondStart(), 0);
        QTRY_VERIFY(w->isVisible());
    }
};

QTEST_MAIN(TestSecondStart)
#include "tst_secondstart.moc"
