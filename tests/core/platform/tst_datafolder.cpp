// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/DataDir.h"
#include "core/platform/FileSafety.h"
#include "core/platform/SingleInstance.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using FolderProblem = platform::FolderCheck::Problem;
using FileProblem = platform::FileCheck::Problem;

// Whether a group has members besides this user, told from the system's
// user and group lists as the check must.
bool groupHasOthers(gid_t gid)
{
    // First the members listed in the group entry itself. A listed name that has no user entry
    // counts as somebody else, since it cannot be shown to be this user.
    if (const group *g = getgrgid(gid))
        for (char **m = g->gr_mem; m && *m; ++m)
            if (const passwd *p = getpwnam(*m); !p || p->pw_uid != geteuid())
                return true;
    // Then the users who have this as their primary group; they need not be in the group's member
    // list, so the loop above can miss them.
    bool others = false;
    // Starts the user list from its beginning, wherever an earlier reading of it stopped.
    setpwent();
    while (const passwd *p = getpwent())
        others = others || (p->pw_gid == gid && p->pw_uid != geteuid());
    endpwent();
    return others;
}

// A group this process may give a folder to, with or without other members;
// -1 when there is none here.
gid_t groupWithOthers(bool wanted)
{
    // The process's own group comes first, so it is the one chosen whenever it fits.
    QList<gid_t> candidates{getegid()};
    // Root may give a folder to any group in the list; another user only to groups the process
    // belongs to.
    if (geteuid() == 0) {
        setgrent();
        while (const group *g = getgrent())
            candidates << g->gr_gid;
        endgrent();
    } else {
        gid_t list[256];
        // On failure, such as more than 256 groups, this is -1 and the loop adds nothing, which
        // leaves the effective group as the sole candidate.
        const int n = getgroups(256, list);
        for (int i = 0; i < n; ++i)
            candidates << list[i];
    }
    for (gid_t gid : candidates)
        if (groupHasOthers(gid) == wanted)
            return gid;
    // To be tested for before it reaches chown, which takes this value to mean that the group
    // stays as it is.
    return gid_t(-1);
}

uid_t otherUser()
{
    const passwd *p = getpwnam("nobody");
    return p ? p->pw_uid : uid_t(65534);
}

} // namespace

// Tests the steps that come before the data files are used: which folder is chosen, whether others
// could write to it, whether a file in it may be opened, and who holds its lock. The cases are
// built from real files, owners and modes, so some need root, and one needs a user other than
// root; those that cannot be set up are skipped. The expected results travel through the data
// tables as int.
class TestDataFolder final : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;

private slots:
    // A folder named in WEXLI_DATA_DIR is given, and made if missing. Without it the per-user
    // folder is the answer as long as the program's folder has none of the listed files; a single
    // one of them beside the program turns the choice to that folder.
    void choosesFolderInOrder()
    {
        const QString program = tmp.filePath(QStringLiteral("prog"));
        QDir().mkpath(program);
        const QString home = tmp.filePath(QStringLiteral("home"));
        // Points the per-user location into the temporary folder, so the test does not touch the
        // data of whoever runs it.
        qputenv("XDG_DATA_HOME", home.toUtf8());
        const QStringList files{QStringLiteral("wexli.dat"), QStringLiteral("kal.dat")};

        qputenv("WEXLI_DATA_DIR", tmp.filePath(QStringLiteral("env")).toUtf8());
        QCOMPARE(platform::dataFolder(program, files), tmp.filePath(QStringLiteral("env")));
        QVERIFY(QDir(tmp.filePath(QStringLiteral("env"))).exists());

        // Must go before the next call, or the folder it names would be given again.
        qunsetenv("WEXLI_DATA_DIR");
        const QString perUser = platform::dataFolder(program, files);
        QVERIFY2(perUser.startsWith(home), qPrintable(perUser));
        // The mask picks out reading by the group and reading or entering by others; none of the
        // three may be set on the new folder.
        QCOMPARE(QFile::permissions(perUser) & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                 QFile::Permissions());

        // A folder copied from an older installation keeps its data beside the program.
        testsupport::writeFile(QDir(program).filePath(QStringLiteral("kal.dat")), QByteArray(10, '\0'));
        QCOMPARE(platform::dataFolder(program, files), program);
        // The variable belongs to the whole process, so it is removed here for the tests that
        // follow.
        qunsetenv("XDG_DATA_HOME");
    }

    // Whether the data folder is trusted, from its owner, group and mode.
    void folderIsTrustedOnlyWhenNobodyElseCanWriteIt_data()
    {
        QTest::addColumn<QString>("kind"); // folder, file, missing, link
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("group");    // 0: ours, 1: a group of ours alone, 2: a group with others
        QTest::addColumn<bool>("foreign"); // owned by another user
        QTest::addColumn<int>("problem");

        QTest::newRow("owner only") << "folder" << 0700 << 0 << false << int(FolderProblem::None);
        // Reading by a shared group is no problem; only the right to write counts.
        QTest::newRow("group and others may read") << "folder" << 0755 << 2 << false << int(FolderProblem::None);
        // The group can write here too, but it has no member besides the user, so nobody gains
        // anything by it.
        QTest::newRow("own group may write (umask 002)") << "folder" << 0775 << 1 << false << int(FolderProblem::None);
        QTest::newRow("shared group may write")
            << "folder" << 0770 << 2 << false << int(FolderProblem::WritableByGroup);
        QTest::newRow("others may write") << "folder" << 0703 << 0 << false << int(FolderProblem::WritableByOthers);
        // The sticky bit keeps others from removing files that are not theirs, but they can still
        // add new ones, so it does not excuse the mode.
        QTest::newRow("everyone may write, sticky")
            << "folder" << 01777 << 0 << false << int(FolderProblem::WritableByOthers);
        QTest::newRow("another user's") << "folder" << 0700 << 0 << true << int(FolderProblem::OwnedByOther);
        // The folder behind the link gets the other owner, not the link, so the check must follow
        // the link to notice.
        QTest::newRow("a link to another user's folder")
            << "link" << 0700 << 0 << true << int(FolderProblem::OwnedByOther);
        QTest::newRow("a link to our own folder") << "link" << 0700 << 0 << false << int(FolderProblem::None);
        QTest::newRow("missing") << "missing" << 0 << 0 << false << int(FolderProblem::Unusable);
        QTest::newRow("a file") << "file" << 0600 << 0 << false << int(FolderProblem::Unusable);
    }
    void folderIsTrustedOnlyWhenNobodyElseCanWriteIt()
    {
        QFETCH(QString, kind);
        QFETCH(int, mode);
        QFETCH(int, group);
        QFETCH(bool, foreign);
        QFETCH(int, problem);
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real"));
        // The check is given path, while owner, group and mode are set on the real folder; the two
        // differ only in the link rows.
        const QString path = kind == QLatin1String("link") ? dir.filePath(QStringLiteral("link")) : real;
        const QByteArray name = QFile::encodeName(real);
        if (kind == QLatin1String("file"))
            testsupport::writeFile(real, "x");
        else if (kind != QLatin1String("missing"))
            QVERIFY(QDir().mkdir(real));
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(real, path));
        if (group > 0) {
            const gid_t gid = groupWithOthers(group == 2);
            // An owner of -1 leaves the owner alone. Whether a fitting group exists depends on the
            // machine, so its absence skips the row and does not fail it.
            if (gid == gid_t(-1) || chown(name.constData(), uid_t(-1), gid) != 0)
                QSKIP("no such group to give the folder to here");
        }
        // chown is tried only as root; for another user the first half of the condition already
        // leads to the skip.
        if (foreign && (geteuid() != 0 || chown(name.constData(), otherUser(), gid_t(-1)) != 0))
            QSKIP("only root can give a folder to another user");
        // mkdir is subject to the umask, so the exact mode is set here. It is 0 only for the
        // missing folder, where there is nothing to change.
        if (mode)
            QCOMPARE(chmod(name.constData(), mode_t(mode)), 0);

        const platform::FolderCheck check = platform::checkPrivateFolder(path);
        QCOMPARE(int(check.problem), problem);
        if (check.problem == FolderProblem::OwnedByOther)
            QCOMPARE(check.who, QString::fromLocal8Bit(getpwuid(otherUser())->pw_name));
        // The search goes through the same lists in the same order, so it finds again the group
        // the folder was given to.
        if (check.problem == FolderProblem::WritableByGroup)
            QCOMPARE(check.who, QString::fromLocal8Bit(getgrgid(groupWithOthers(true))->gr_name));
        if (check.problem == FolderProblem::Unusable)
            QVERIFY(!check.detail.isEmpty());
    }

    // Which data files may be opened: regular files and the owner's links;
    // never a named pipe.
    void dataFileIsOpenedOnlyWhenRegularOrOwnLink_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("problem");
        QTest::newRow("missing") << "missing" << int(FileProblem::None);
        QTest::newRow("regular") << "regular" << int(FileProblem::None);
        QTest::newRow("named pipe") << "fifo" << int(FileProblem::NotRegular);
        QTest::newRow("folder, which fails to open at once") << "folder" << int(FileProblem::None);
        QTest::newRow("own link to a file") << "link to regular" << int(FileProblem::None);
        // A link whose target does not exist yet passes as well, so a data file can be created
        // through it.
        QTest::newRow("own link to a file still to be made") << "link to missing" << int(FileProblem::None);
        QTest::newRow("own link to a named pipe") << "link to fifo" << int(FileProblem::NotRegular);
        QTest::newRow("another user's link to a file") << "foreign link to regular" << int(FileProblem::ForeignLink);
        QTest::newRow("another user's link to a file still to be made")
            << "foreign link to missing" << int(FileProblem::ForeignLink);
    }
    void dataFileIsOpenedOnlyWhenRegularOrOwnLink()
    {
        QFETCH(QString, kind);
        QFETCH(int, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kal.dat"));
        const QString target = dir.filePath(QStringLiteral("elsewhere"));
        const bool link = kind.contains(QLatin1String("link"));
        // The object is made where the link will point, or at the path itself when there is no
        // link.
        const QString made = link ? target : path;
        // Only the end of the kind is looked at, so a plain row and its link rows share one
        // branch. For missing none of them applies and nothing is made.
        if (kind.endsWith(QLatin1String("regular")))
            testsupport::writeFile(made, "x");
        else if (kind.endsWith(QLatin1String("fifo")))
            QCOMPARE(mkfifo(QFile::encodeName(made).constData(), 0600), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(made));
        // Works for a target that does not exist, which gives the dangling link of the missing
        // rows.
        if (link)
            QVERIFY(QFile::link(target, path));
        // lchown changes the owner of the link itself; chown would follow it to the target, and
        // would fail where there is none.
        if (kind.startsWith(QLatin1String("foreign"))
            && (geteuid() != 0 || lchown(QFile::encodeName(path).constData(), otherUser(), gid_t(-1)) != 0))
            QSKIP("only root can give a link to another user");

        const platform::FileCheck check = platform::checkDataFile(path);
        QCOMPARE(int(check.problem), problem);
        if (check.problem == FileProblem::ForeignLink)
            QCOMPARE(check.who, QString::fromLocal8Bit(getpwuid(otherUser())->pw_name));
    }

    // A lock file that no live copy here holds is taken over; one that
    // names another computer, or is no file, is left for the user.
    void staleLockIsTakenOverOthersAreLeft_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("state");
        using State = platform::SingleInstance::State;
        // The third line of a lock names its computer. The rows about processes use this one's
        // name, so their number is judged here and not taken for that of another machine.
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        QTest::newRow("none") << "file" << QByteArray() << int(State::Held);
        QTest::newRow("empty, as a power loss leaves it") << "empty" << QByteArray() << int(State::Held);
        QTest::newRow("garbage") << "file" << QByteArray("\x89\x01garbage\n\n\xff") << int(State::Held);
        // The number is above the largest process id Linux gives out, so no such process can be
        // running.
        QTest::newRow("a process that is gone")
            << "file" << QByteArray("999999999\nwexli\n" + host + "\n") << int(State::Held);
        // The parent process is alive but has nothing to do with the lock, so a living process id
        // alone must not count as a holder.
        QTest::newRow("a live process that does not hold it")
            << "file" << QByteArray::number(qint64(getppid())) + "\nwexli\n" + host + "\n"
            << int(State::Held);
        QTest::newRow("a process on another computer")
            << "file" << QByteArray("4242\nwexli\nother-host.example\n") << int(State::OtherHost);
        QTest::newRow("a folder of that name") << "folder" << QByteArray() << int(State::Unreadable);
        QTest::newRow("a link of that name") << "link" << QByteArray() << int(State::Unreadable);
        QTest::newRow("a file we may not open") << "no access" << QByteArray("1\nwexli\nx\n") << int(State::Unreadable);
        QTest::newRow("held by a live copy") << "held" << QByteArray() << int(State::RunningCopy);
    }
    void staleLockIsTakenOverOthersAreLeft()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(int, state);
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("wexli.lock"));
        std::optional<testsupport::LockHolder> holder;
        // A file row without bytes makes no lock file at all, which is the case called none; an
        // existing file of no length has the kind empty.
        if (kind == QLatin1String("file") && !bytes.isEmpty())
            testsupport::writeFile(lock, bytes);
        else if (kind == QLatin1String("empty"))
            testsupport::writeFile(lock, {});
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(lock));
        else if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), lock));
        else if (kind == QLatin1String("no access")) {
            // The permissions set below do not stop root, so the case cannot be made there.
            if (geteuid() == 0)
                QSKIP("root opens every file");
            testsupport::writeFile(lock, bytes);
            QFile::setPermissions(lock, {});
        } else if (kind == QLatin1String("held")) {
            holder.emplace(lock);
            QVERIFY(holder->holds());
            // The row carries no bytes of its own, so what the holder wrote is noted here, to be
            // compared after the refused attempt.
            bytes = testsupport::readFile(lock);
        }
        const bool file = QFileInfo(lock).isFile() && !QFileInfo(lock).isSymLink();

        {
            // The inner block ends the instance before the file is looked for below. That search
            // also asks isSymLink, because the link row points at nothing and QFileInfo::exists
            // follows links, so it would report no file there.
            platform::SingleInstance instance(lock);
            const bool held = instance.acquire();
            QCOMPARE(int(instance.state()), state);
            QCOMPARE(held, state == int(platform::SingleInstance::State::Held));
            if (held) {
                // A lock has the process id on its first line and the host name on its third, the
                // layout the data rows use too. value gives an empty array for a line that is not
                // there, so a short file fails the comparison without a crash.
                const QList<QByteArray> lines = testsupport::readFile(lock).split('\n');
                QCOMPARE(lines.value(0), QByteArray::number(qint64(getpid())));
                QCOMPARE(lines.value(2), QSysInfo::machineHostName().toUtf8());
                QCOMPARE(QFile::permissions(lock) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
            } else if (file) {
                QCOMPARE(testsupport::readFile(lock), bytes);
            }
            if (instance.state() == platform::SingleInstance::State::OtherHost)
                QCOMPARE(instance.otherHost(), QStringLiteral("other-host.example"));
            if (instance.state() == platform::SingleInstance::State::Unreadable)
                QVERIFY(!instance.detail().isEmpty());
        }
        // A lock taken over is gone when its holder ends; the others stay.
        QCOMPARE(QFileInfo::exists(lock) || QFileInfo(lock).isSymLink(),
                 state != int(platform::SingleInstance::State::Held));
        // Ended only now, because the check above expects the lock of a live copy to be still in
        // place.
        holder.reset();
    }

    void secondHolderIsRefusedAndKilledOwnerReleases()
    {
        const QString lock = tmp.filePath(QStringLiteral("w.lock"));
        {
            platform::SingleInstance first(lock);
            QVERIFY(first.acquire());
            // Both objects are in one process, so the refusal cannot rest on the lock naming a
            // different process id.
            platform::SingleInstance second(lock);
            QVERIFY(!second.acquire());
        }
        // A child takes the lock and is killed without releasing it.
        testsupport::LockHolder holder(lock);
        QVERIFY(holder.holds());
        // Refused while the child lives, which shows that the later success comes from the child's
        // end and not from a lock that never worked.
        platform::SingleInstance whileAlive(lock);
        QVERIFY(!whileAlive.acquire());
        holder.kill();
        // The killed child had no chance to tidy up, so this attempt must succeed whatever it left
        // in the folder.
        platform::SingleInstance after(lock);
        QVERIFY(after.acquire());
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
