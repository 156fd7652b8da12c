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
#include <QTest>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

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
