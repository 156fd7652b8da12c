#include "core/platform/DataDir.h"
#include "core/platform/SingleInstance.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

class TestDataFolder final : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;

private slots:
    void choosesFolderInOrder()
    {
        const QString program = tmp.filePath(QStringLiteral("prog"));
        QDir().mkpath(program);
        const QString home = tmp.filePath(QStringLiteral("home"));
        qputenv("XDG_DATA_HOME", home.toUtf8());
        const QStringList files{QStringLiteral("wexli.dat"), QStringLiteral("kal.dat")};

        qputenv("WEXLI_DATA_DIR", tmp.filePath(QStringLiteral("env")).toUtf8());
        QCOMPARE(platform::dataFolder(program, files), tmp.filePath(QStringLiteral("env")));
        QVERIFY(QDir(tmp.filePath(QStringLiteral("env"))).exists());

        qunsetenv("WEXLI_DATA_DIR");
        const QString perUser = platform::dataFolder(program, files);
        QVERIFY2(perUser.startsWith(home), qPrintable(perUser));
        QCOMPARE(QFile::permissions(perUser) & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                 QFile::Permissions());

        // A folder copied from an older installation keeps its data beside the program.
        testsupport::writeFile(QDir(program).filePath(QStringLiteral("kal.dat")), QByteArray(10, '\0'));
        QCOMPARE(platform::dataFolder(program, files), program);
        qunsetenv("XDG_DATA_HOME");
    }

    void secondHolderIsRefusedAndKilledOwnerReleases()
    {
        const QString lock = tmp.filePath(QStringLiteral("w.lock"));
        {
            platform::SingleInstance first(lock);
            QVERIFY(first.acquire());
            platform::SingleInstance second(lock);
            QVERIFY(!second.acquire());
        }
        // A child takes the lock and is killed without releasing it.
        int ready[2];
        QVERIFY(pipe(ready) == 0);
        const pid_t child = fork();
        if (child == 0) {
            platform::SingleInstance held(lock);
            const char ok = held.acquire() ? '1' : '0';
            (void)!write(ready[1], &ok, 1);
            pause();
            _exit(0);
        }
        char ok = 0;
        QCOMPARE(read(ready[0], &ok, 1), ssize_t(1));
        QCOMPARE(ok, '1');
        platform::SingleInstance whileAlive(lock);
        QVERIFY(!whileAlive.acquire());
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        platform::SingleInstance after(lock);
        QVERIFY(after.acquire());
        close(ready[0]);
        close(ready[1]);
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
