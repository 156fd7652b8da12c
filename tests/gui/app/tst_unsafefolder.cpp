// SPDX-License-Identifier: GPL-3.0-or-later
// A data folder that others can change, data files that are not files or
// that another user linked elsewhere, and what a killed import left: start-up
// refuses the first three with a message that says what to change, writes
// nothing, and clears the last.
#include "gui/app/StartupFixture.h"
#include "core/platform/Clock.h"

#include <QDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace startuptest;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Null when the system has no such user, so the tests check it before use. The record belongs to
// the C library and a later password lookup may overwrite it; callers therefore ask again and do
// not keep the pointer.
const passwd *nobody()
{
    return getpwnam("nobody");
}

} // namespace

// Each case puts a folder or file into an unusual state, starts the program on it and compares
// three things: whether a window came, the exact messages, and what changed in the folder. Cases
// that need rights the current user lacks are skipped. QTEST_MAIN calls initMain() before it
// creates the application, so the language is set by the time any text is chosen.
class TestUnsafeFolder final : public QObject {
    Q_OBJECT
public:
    // These cases pin the English texts a start-up shows with no settings
    // file, so the desktop speaks English (only the messages' language).
    static void initMain() { qputenv("LANGUAGE", "en_US"); }

private slots:
    // The fixed date is what the settings file is later expected to contain.
    void init() { platform::Clock::setNow(QDateTime(QDate(2026, 12, 22), QTime(9, 0))); }
    void cleanup() { platform::Clock::setNow({}); }

    void folderOthersCanChangeIsRefused_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("group"); // empty: the folder keeps ours
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<bool>("polish");
        QTest::addColumn<QString>("message"); // %1 the folder, %2 the group or user; empty: it starts

        // Mode 0707 gives write access to others but not to the group, so this row tests the
        // rights of others alone.
        QTest::newRow("others may write")
            << 0707 << QString() << false << false
            << QStringLiteral("The data folder %1 can be changed by every user of this "
                              "computer, so the notes are not safe in it. The program "
                              "does not start. Take the others' right to write in it away "
                              "(chmod go-w %1) and start the program again.");
        // The group is one that several accounts may share, and its name has to appear in the
        // message in place of %2.
        QTest::newRow("a shared group may write, Polish settings")
            << 0770 << QStringLiteral("nogroup") << false << true
            << QStringLiteral("Folder danych %1 mogą zmieniać członkowie grupy %2, więc notatki nie są w nim "
                              "bezpieczne. Program nie zostanie uruchomiony. Odbierz grupie prawo zapisu do folderu "
                              "(chmod g-w %1) i uruchom program ponownie.");
        // Mode 0700 lets nobody but the owner in, so the refusal can only come from who the owner
        // is.
        QTest::newRow("another user's")
            << 0700 << QString() << true << false
            << QStringLiteral("The data folder %1 belongs to the user %2, not to you, so the notes are not safe in "
                              "it. The program does not start. Use a folder of your own (name it in the variable "
                              "WEXLI_DATA_DIR), or have this one made yours (chown), and start the program again.");
        // umask 002 with a group of one's own leaves folders like this.
        QTest::newRow("our own group may write") << 0775 << QString() << false << false << QString();
    }
    void folderOthersCanChangeIsRefused()
    {
        QFETCH(int, mode);
        QFETCH(QString, group);
        QFETCH(bool, foreign);
        QFETCH(bool, polish);
        QFETCH(QString, message);
        // The settings file exists before the start, so the Polish row proves that the refusal is
        // already worded in the user's language.
        StartupFolder folder{{QStringLiteral("wexli.dat"), polish ? settingsWithLanguage(1) : QByteArray()}};
        const QByteArray path = QFile::encodeName(folder.path());
        if (!group.isEmpty()) {
            const struct group *g = getgrnam(group.toLocal8Bit().constData());
            // uid_t(-1) leaves the owner as it is. A user without root's rights can hand a folder
            // only to a group he belongs to, hence the skip when the call fails.
            if (!g || chown(path.constData(), uid_t(-1), g->gr_gid) != 0)
                QSKIP("the folder cannot be given to a shared group here");
        }
        // The folder is given away inside the condition itself: chown() runs only for root and
        // only when the user exists. gid_t(-1) leaves the group unchanged.
        if (foreign && (geteuid() != 0 || !nobody() || chown(path.constData(), nobody()->pw_uid, gid_t(-1)) != 0))
            QSKIP("only root can give the folder to another user");
        // The row that must start needs a group that is the user's own, which is judged by equal
        // names: user anna in group anna runs it, user anna in group users skips it. Root is
        // exempt from the check.
        if (message.isEmpty() && geteuid() != 0 && getgrgid(getegid())
            && QByteArray(getgrgid(getegid())->gr_name) != QByteArray(getpwuid(geteuid())->pw_name))
            QSKIP("no group of our own here");
        // Set explicitly, because chmod() is not cut down by the umask as the mode of a newly made
        // folder is.
        QCOMPARE(chmod(path.constData(), mode_t(mode)), 0);

        auto w = folder.start();
        if (message.isEmpty()) {
            QVERIFY(w);
            QCOMPARE(folder.messages(), QStringList());
            return;
        }
        QVERIFY(!w);
        const QString who = foreign ? QString::fromLocal8Bit(nobody()->pw_name) : group;
        // Both values go into one arg() call, which fills each %1 in the text and does not take a
        // percent sign in the path for another placeholder.
        QCOMPARE(folder.messages(), QStringList(message.arg(QDir::toNativeSeparators(folder.path()), who)));
        // A refused start must leave no trace, neither a new file nor a changed one.
        QCOMPARE(folder.changed(), QStringList());
        chown(path.constData(), geteuid(), getegid());
        chmod(path.constData(), 0700);
    }

    // A link of the folder's owner is the owner's choice: the settings are
    // written where it points, and it stays a link.
    void ownLinkToASettingsFileKeepsWorking()
    {
        StartupFolder folder;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("settings.dat"));
        const QString link = folder.file(QStringLiteral("wexli.dat"));
        // The target does not exist yet, so the link points at nothing and the program has to
        // create the file through it.
        QVERIFY(QFile::link(target, link));
        {
            // The block ends the window's life before the file is read, so whatever is written at
            // closing or destruction is on disk by then.
            auto w = folder.start();
            QVERIFY(w);
            w->close();
        }
        QCOMPARE(folder.messages(), QStringList());
        // Saving by renaming a new file over the old name would replace the link with a plain
        // file; this check would catch that.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(target).size(), 91);
        // The date from the fixed clock takes the ten bytes from offset 39 to 48.
        QCOMPARE(readFile(target).mid(39, 10), QByteArray("22.12.2026"));
    }

    // A link that another user put in the folder is never written through,
    // whether it points at a file or at a place where one would be made.
    void linkPlantedByAnotherUserIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("settings file, to a file") << QStringLiteral("wexli.dat") << true;
        QTest::newRow("reminders file, to a file") << QStringLiteral("kal.dat") << true;
        // The dangling link is the harder case: opening such a name for creation would make a file
        // at the other end.
        QTest::newRow("notes database, to nothing") << QStringLiteral("wexli.db") << false;
    }
    void linkPlantedByAnotherUserIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(bool, targetExists);
        // Changing a link's owner to someone else takes root's rights.
        if (geteuid() != 0 || !nobody())
            QSKIP("only root can plant a link of another user");
        StartupFolder folder;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("victim"));
        // Known content of a known length, so a truncated, extended or overwritten target shows up
        // in the comparison.
        const QByteArray victim(400, 'v');
        if (targetExists)
            writeFile(target, victim);
        const QString link = folder.file(name);
        QVERIFY(QFile::link(target, link));
        // lchown() changes the link itself. chown() would follow it and change the target, or fail
        // where there is none.
        QCOMPARE(lchown(QFile::encodeName(link).constData(), nobody()->pw_uid, nobody()->pw_gid), 0);

        QVERIFY(!folder.start());
        QCOMPARE(folder.messages(),
                 QStringList(QStringLiteral("The program cannot start: %1 is a symbolic link made by the user %2, not "
                                            "by you, and the program does not write through such links. Remove it "
                                            "and start the program again.")
                                 .arg(folder.shown(name), QString::fromLocal8Bit(nobody()->pw_name))));
        QCOMPARE(folder.changed(), QStringList());
        // Where the link pointed at nothing there must still be nothing, and where it pointed at a
        // file the bytes must be the same.
        QCOMPARE(QFileInfo::exists(target), targetExists);
        if (targetExists)
            QCOMPARE(readFile(target), victim);
    }

    // A named pipe in a data file's place would hold start-up for ever.
    void dataFileThatIsNoFileIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pipe"); // else a folder
        QTest::addColumn<QString>("message");
        const QString notAFile = QStringLiteral("The program cannot start: %1 is not a regular file (a named pipe, "
                                                "a device or a socket has its name). Remove it or give it another "
                                                "name, and start the program again.");
        QTest::newRow("reminders file is a named pipe") << QStringLiteral("kal.dat") << true << notAFile;
        QTest::newRow("settings file is a named pipe") << QStringLiteral("wexli.dat") << true << notAFile;
        QTest::newRow("notes database is a named pipe") << QStringLiteral("wexli.db") << true << notAFile;
        QTest::newRow("Access file is a named pipe") << QStringLiteral("wexli.mdb") << true << notAFile;
        // Beside the database, the engine would wait on them for ever.
        QTest::newRow("notes journal is a named pipe") << QStringLiteral("wexli.db-journal") << true << notAFile;
        QTest::newRow("notes log is a named pipe") << QStringLiteral("wexli.db-wal") << true << notAFile;
        QTest::newRow("notes shared memory is a named pipe") << QStringLiteral("wexli.db-shm") << true << notAFile;
        // A folder under the journal's name gets the wording for the notes file, while a pipe
        // there gets the general one.
        QTest::newRow("notes journal is a folder")
            << QStringLiteral("wexli.db-journal") << false
            << QStringLiteral("The notes file %1 is not a regular file (a folder, a named pipe or a device has its "
                              "name). It was left as it is; remove it or give it another name, and start the program "
                              "again.");
        QTest::newRow("notes database is a folder")
            << QStringLiteral("wexli.db") << false
            << QStringLiteral("The notes file %1 is not a regular file (a folder, a named pipe or a device has its "
                              "name). It was left as it is; remove it or give it another name, and start the program "
                              "again.");
    }
    void dataFileThatIsNoFileIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(bool, pipe);
        QFETCH(QString, message);
        StartupFolder folder;
        const QString path = folder.file(name);
        // The pipe belongs to the current user and has private rights, so its type is the only
        // reason left to refuse it. Opening a pipe for reading waits for a writer, so a start that
        // opened it first would hang here and not fail.
        if (pipe)
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkdir(path));

        QVERIFY(!folder.start());
        QCOMPARE(folder.messages(), QStringList(message.arg(folder.shown(name))));
        QCOMPARE(folder.changed(), QStringList());
    }

    // An import killed while it wrote leaves its temporary database; the
    // next start removes it and nothing else.
    void killedImportsLeftoversAreRemoved()
    {
        StartupFolder folder;
        // The names to be removed end in exactly six letters or digits after "import-", as a
        // temporary file's random part does.
        const QStringList leftovers{QStringLiteral("wexli.db.import-Ab12Cd"), QStringLiteral("wexli.db.import-zzzzzz")};
        // Near misses that must survive: nine characters with a dot among them, and no characters
        // at all. A rule that looked only at the beginning of the name would delete both.
        const QStringList kept{QStringLiteral("wexli.db.import-notes.txt"), QStringLiteral("wexli.db.import-")};
        // All four files get the same content, so nothing but the name can decide which of them
        // go.
        for (const QString &name : leftovers + kept)
            folder.put(name, QByteArray(5000, 'x'));
        auto w = folder.start();
        QVERIFY(w);
        for (const QString &name : leftovers)
            QVERIFY2(!QFile::exists(folder.file(name)), qPrintable(name));
        for (const QString &name : kept)
            QVERIFY2(QFile::exists(folder.file(name)), qPrintable(name));
        // The clearing up is silent; the user is not told about it.
        QCOMPARE(folder.messages(), QStringList());
    }
};

QTEST_MAIN(TestUnsafeFolder)
#include "tst_unsafefolder.moc"
