// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/DesktopShell.h"
#include "support/WindowSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <optional>
#include <string>

using namespace platform;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Sets environment variables for one test and puts the old values back.
class Environment {
public:
    // The first call for a name records what was there before; later calls for it change only the
    // environment. HOME may thus be set twice in one test, and the destructor still goes back to
    // the value from before the test.
    void set(const char *name, const QByteArray &value)
    {
        // qgetenv gives an empty array both for an unset variable and for an empty one, so being
        // set is asked separately and absence is kept as nullopt.
        if (!m_old.count(name))
            m_old[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        qputenv(name, value);
    }
    // Runs on a failed check too, because the QVERIFY and QCOMPARE macros return from the test
    // function and so end the object's scope.
    ~Environment()
    {
        // A name without an old value is removed again rather than left set to an empty string.
        for (const auto &[name, value] : m_old)
            value ? qputenv(name.c_str(), *value) : qunsetenv(name.c_str());
    }

private:
    // The key is a copy of the name, so the pointer given to set() need not outlive the call.
    std::map<std::string, std::optional<QByteArray>> m_old;
};

// desktop-file-validate's complaints about a file; empty when it passes.
QString validate(const QString &path)
{
    QProcess p;
    // The path goes in as an argument of its own, with no shell between, so blanks and quotes in
    // it need no escaping here.
    p.start(QStringLiteral("desktop-file-validate"), {path});
    // False means that the program could not be started or took longer than 30 seconds. Either one
    // yields a complaint, so a missing validator fails the test instead of passing it.
    if (!p.waitForFinished(30000))
        return QStringLiteral("desktop-file-validate did not run (scripts/setup.sh installs it)");
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
    // Passing takes both exit code 0 and silence. A warning printed with exit code 0 is therefore
    // still a complaint, and ends in "(exit 0)".
    return p.exitCode() == 0 && out.isEmpty() ? QString() : out + QStringLiteral(" (exit %1)").arg(p.exitCode());
}

// Launches an entry through GIO, as GNOME and other GLib desktops do.
bool launchWithGio(const QString &entry, QString *error)
{
    // With -c, the entry's path arrives as sys.argv[1]. Exit code 3 means that Gio gave no object
    // for the entry, 4 that launch() returned false; an uncaught Python exception exits with 1 and
    // leaves its traceback on standard error.
    static const char *script = "import sys, gi\n"
                                "gi.require_version('Gio', '2.0')\n"
                                "from gi.repository import Gio\n"
                                "info = Gio.DesktopAppInfo.new_from_filename(sys.argv[1])\n"
                                "sys.exit(3 if info is None else (0 if info.launch([], None) else 4))\n";
    QProcess p;
    // The child inherits this process's environment, so variables set through Environment before
    // this call reach Python and can pass on to the program it launches.
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QLatin1String(script), entry});
    // The exit code says something only after a normal exit, so a timeout and a crash are ruled
    // out first. True means that the launch was accepted, not that the program has finished.
    const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok)
        *error = QString::fromUtf8(p.readAllStandardError()) + QStringLiteral(" exit %1").arg(p.exitCode());
    return ok;
}

} // namespace

// Checks how DesktopShell quotes and writes desktop entries, installs icons, and finds the
// autostart, data and desktop folders. Qt Test runs a slot once per row of the slot with the same
// name plus _data. Tests that touch the disk work in a QTemporaryDir, and those that depend on
// HOME or the XDG variables redirect them through Environment, so the order of the tests does not
// matter. The launch test goes furthest: it writes an entry, validates it and has GIO start a real
// script from it.
class TestDesktopEntry final : public QObject {
    Q_OBJECT

private slots:
    void execArgument_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "/opt/wexli/wexli"
                               << "/opt/wexli/wexli";
        QTest::newRow("blank") << "/home/a b/wexli"
                               << "\"/home/a b/wexli\"";
        // Without the C++ escapes the argument is /x/"q" `t` $v \b. The blanks call for quotes
        // around the whole, and inside them a backslash goes before each double quote, backtick,
        // dollar sign and backslash.
        QTest::newRow("escaped inside quotes") << "/x/\"q\" `t` $v \\b"
                                               << "\"/x/\\\"q\\\" \\`t\\` \\$v \\\\b\"";
        // These characters call for quotes even without a blank, but get no backslash inside them.
        QTest::newRow("reserved without blank") << "/x/a;b&c|d"
                                                << "\"/x/a;b&c|d\"";
        QTest::newRow("single quote") << "/x/it's"
                                      << "\"/x/it's\"";
        // A single % starts a field code in Exec, so a literal one is written twice. It does not
        // call for quotes by itself.
        QTest::newRow("percent is doubled") << "/x/100%"
                                            << "/x/100%%";
        // Quotes do not switch field codes off here: %f must become %%f inside them as well.
        QTest::newRow("percent inside quotes") << "/x/%f dir"
                                               << "\"/x/%%f dir\"";
        QTest::newRow("letters beyond ASCII") << "/x/zażółć"
                                              << "/x/zażółć";
        // An empty argument needs a visible pair of quotes, or it would vanish from the command
        // line.
        QTest::newRow("empty") << ""
                               << "\"\"";
    }
    void execArgument()
    {
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        QCOMPARE(DesktopShell::execArgument(argument), expected);
    }

    // The written entry passes the validator, and a real launcher starts
    // exactly the program file in its folder.
    void entryLaunchesTheProgram_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        // GLib looks for the program before it undoes the doubled %, so a
        // path with % is checked against the validator only.
        QTest::addColumn<bool>("launch");
        QTest::newRow("plain") << "bin"
                               << "wexli" << true;
        QTest::newRow("blanks") << "My Programs"
                                << "wexli notes" << true;
        QTest::newRow("quotes") << "say \"hi\" it's"
                                << "w" << true;
        // All of this is one folder name, as it holds no slash. If a shell ever read the path,
        // $HOME and `id` would be replaced and the final comparison would fail.
        QTest::newRow("shell characters") << "$HOME `id` ;&|<>*?#~()"
                                          << "w" << true;
        QTest::newRow("backslashes") << "back\\slash\\\\"
                                     << "w\\x" << true;
        QTest::newRow("percent") << "100% %f %u"
                                 << "w%" << false;
        QTest::newRow("Polish") << "zażółć gęślą jaźń"
                                << "notatki" << true;
        // A key's value ends at the end of its line, so a raw line break in Path or Exec would cut
        // the value short.
        QTest::newRow("line break and tab") << "two\nlines\tand tab"
                                            << "w" << true;
        // In the full path both blanks follow a slash, so this row is about names that begin with
        // a blank, not values that do.
        QTest::newRow("leading blank") << " lead"
                                       << " w" << true;
    }
    // Uses a small shell script as the program. The script reports its own path and working
    // folder, so one comparison at the end covers both Exec and Path.
    void entryLaunchesTheProgram()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(bool, launch);
        QTemporaryDir dir;
        const QString programFolder = dir.filePath(folder);
        QVERIFY(QDir().mkpath(programFolder));
        const QString program = programFolder + u'/' + file;
        const QString out = dir.filePath(QStringLiteral("launched"));
        // The report is written under another name and then renamed, so the file appears under its
        // final name only when both lines are in it.
        writeFile(program,
                  "#!/bin/sh\n"
                  "{ printf '%s\\n' \"$0\"; pwd; } > \"$WEXLI_LAUNCH_OUT.part\"\n"
                  "mv \"$WEXLI_LAUNCH_OUT.part\" \"$WEXLI_LAUNCH_OUT\"\n");
        // Without the executable bit the script could not be started.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        const QString entry = dir.filePath(QStringLiteral("wexli.desktop"));
        // The launcher's values are name, program, working folder and icon, here with no icon. The
        // last argument asks for an executable entry file, which is not needed here.
        QVERIFY(DesktopShell::writeEntry(entry, {QStringLiteral("wexli"), program, programFolder, QString()}, false));
        const QString complaints = validate(entry);
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints + u'\n' + QString::fromUtf8(readFile(entry))));
        if (!launch)
            return;

        Environment env;
        // Must come before the launch, since a child process gets its copy of the environment when
        // it starts.
        env.set("WEXLI_LAUNCH_OUT", out.toUtf8());
        QString error;
        QVERIFY2(launchWithGio(entry, &error), qPrintable(error));
        // GIO does not wait for the program, so the report may turn up after the launcher has
        // exited. Thanks to the rename, its existence is enough to read it.
        QTRY_VERIFY(QFile::exists(out));
        QCOMPARE(QString::fromUtf8(readFile(out)), program + u'\n' + programFolder + u'\n');
    }

    // The blank puts quotes around the program in Exec, while Path and Icon stay bare because they
    // are plain values, not command lines. The comparison is byte for byte, so the order of the
    // keys counts too.
    void entryHoldsTheLauncherKeys()
    {
        const QByteArray text = DesktopShell::entryText(
            {QStringLiteral("notatki"), QStringLiteral("/opt/a b/notatki"), QStringLiteral("/opt/a b"),
             QStringLiteral("/home/u/.local/share/icons/hicolor/48x48/apps/notatki.png")});
        QCOMPARE(text,
                 QByteArray("[Desktop Entry]\n"
                            "Type=Application\n"
                            "Name=notatki\n"
                            "Exec=\"/opt/a b/notatki\"\n"
                            "Path=/opt/a b\n"
                            "Icon=/home/u/.local/share/icons/hicolor/48x48/apps/notatki.png\n"
                            "Terminal=false\n"));
    }

    void unwritableEntriesLeaveNothing_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("directoryInTheWay");
        // The escape \x01 ends before the x, which is no hexadecimal digit, so the path holds the
        // character U+0001 followed by an x.
        QTest::newRow("control character") << QStringLiteral("/opt/w\x01x/wexli") << false;
        // The program path is an ordinary one here, so the refusal comes from the entry's own
        // path.
        QTest::newRow("directory of that name") << QStringLiteral("/opt/wexli") << true;
    }
    void unwritableEntriesLeaveNothing()
    {
        QFETCH(QString, program);
        QFETCH(bool, directoryInTheWay);
        QTemporaryDir dir;
        const QString entry = dir.filePath(QStringLiteral("wexli.desktop"));
        if (directoryInTheWay)
            QVERIFY(QDir().mkdir(entry));
        QVERIFY(!DesktopShell::writeEntry(entry, {QStringLiteral("wexli"), program, QStringLiteral("/opt"), QString()},
                                          true));
        // Holds for both rows: a directory in the way must survive, and no directory may appear
        // where none was.
        QCOMPARE(QFileInfo(entry).isDir(), directoryInTheWay);
        // Hidden files are listed too, so a leftover temporary file with a leading dot would be
        // noticed. The directory in the way is not a file and does not show up.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void executableBitOnRequest()
    {
        QTemporaryDir dir;
        const DesktopShell::Launcher l{QStringLiteral("w"), QStringLiteral("/opt/w"), QStringLiteral("/opt"), {}};
        const QString plain = dir.filePath(QStringLiteral("a.desktop"));
        const QString launcher = dir.filePath(QStringLiteral("b.desktop"));
        QVERIFY(DesktopShell::writeEntry(plain, l, false));
        QVERIFY(DesktopShell::writeEntry(launcher, l, true));
        QVERIFY(!(QFile::permissions(plain) & QFile::ExeOwner));
        QVERIFY(QFile::permissions(launcher) & QFile::ExeOwner);
        // Making the entry executable must not open it for writing by other users.
        QVERIFY(!(QFile::permissions(launcher) & QFile::WriteOther));
    }

    void folders_data()
    {
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QByteArray>("configHome");
        QTest::addColumn<QByteArray>("dataHome");
        QTest::addColumn<QString>("autostart");
        QTest::addColumn<QString>("data");
        QTest::newRow("defaults under home")
            << QByteArray("/h/u") << QByteArray() << QByteArray() << "/h/u/.config/autostart"
            << "/h/u/.local/share";
        // The slash at the end of /cfg/ must not be doubled in /cfg/autostart.
        QTest::newRow("XDG folders") << QByteArray("/h/u") << QByteArray("/cfg/") << QByteArray("/data")
                                     << "/cfg/autostart"
                                     << "/data";
        QTest::newRow("relative XDG folders are ignored")
            << QByteArray("/h/u") << QByteArray("cfg") << QByteArray("./d") << "/h/u/.config/autostart"
            << "/h/u/.local/share";
        QTest::newRow("no home at all") << QByteArray() << QByteArray() << QByteArray() << QString() << QString();
        // The two folders are worked out separately: an absolute config folder is enough for
        // autostart, while the data folder has neither its own variable nor a home to fall back on
        // and comes back empty.
        QTest::newRow("XDG without home")
            << QByteArray() << QByteArray("/cfg") << QByteArray() << "/cfg/autostart" << QString();
    }
    void folders()
    {
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, configHome);
        QFETCH(QByteArray, dataHome);
        QFETCH(QString, autostart);
        QFETCH(QString, data);
        Environment env;
        // On Unix an empty value leaves the variable set but empty, so the rows without a home
        // test an empty HOME, not an unset one.
        env.set("HOME", home);
        env.set("XDG_CONFIG_HOME", configHome);
        env.set("XDG_DATA_HOME", dataHome);
        QCOMPARE(DesktopShell::autostartFolder(), autostart);
        QCOMPARE(DesktopShell::dataHome(), data);
    }

    void desktopFolderFollowsUserDirs()
    {
        QTemporaryDir home;
        Environment env;
        env.set("HOME", home.path().toUtf8());
        env.set("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
        // There is no user-dirs.dirs yet, so the answer is the fallback. It is given although the
        // folder does not exist.
        QCOMPARE(DesktopShell::desktopFolder(), home.filePath(QStringLiteral("Desktop")));
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral(".config"))));
        writeFile(home.filePath(QStringLiteral(".config/user-dirs.dirs")),
                  "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Pulpit\"\n");
        // The file came into being after the first call, so the answer must not be remembered from
        // that call.
        QCOMPARE(DesktopShell::desktopFolder(), home.filePath(QStringLiteral("Pulpit")));
        env.set("HOME", QByteArray());
        // The file is still found through XDG_CONFIG_HOME, but its $HOME has nothing to stand for,
        // and the result is empty.
        QCOMPARE(DesktopShell::desktopFolder(), QString());
    }

    // user-dirs.dirs read as xdg-user-dir reads it; where Qt reads a path
    // too, both agree.
    void desktopAsUserDirsName_data()
    {
        QTest::addColumn<QByteArray>("userDirs"); // null: no file
        QTest::addColumn<QString>("path");        // relative to the home; %1 the home
        QTest::addColumn<bool>("configured");
        QTest::addColumn<bool>("asQt");
        QTest::newRow("no file") << QByteArray() << "Desktop" << false << true;
        // QByteArray("") is empty but not null, so this row writes an empty file while the row
        // above writes none.
        QTest::newRow("empty file") << QByteArray("") << "Desktop" << false << true;
        QTest::newRow("other folders only")
            << QByteArray("XDG_MUSIC_DIR=\"$HOME/Muzyka\"\n") << "Desktop" << false << true;
        QTest::newRow("under home") << QByteArray("XDG_DESKTOP_DIR=\"$HOME/Pulpit\"\n") << "Pulpit" << true << true;
        QTest::newRow("trailing slash") << QByteArray("XDG_DESKTOP_DIR=\"$HOME/Pulpit/\"\n") << "Pulpit" << true
                                        << true;
        QTest::newRow("unquoted") << QByteArray("XDG_DESKTOP_DIR=$HOME/Pulpit\n") << "Pulpit" << true << true;
        // The empty path stands for the home itself. It still counts as configured, unlike the
        // fallback rows.
        QTest::newRow("the home itself") << QByteArray("XDG_DESKTOP_DIR=\"$HOME/\"\n") << "" << true << true;
        QTest::newRow("absolute") << QByteArray("XDG_DESKTOP_DIR=\"%1/elsewhere\"\n") << "elsewhere" << true << true;
        QTest::newRow("the last line counts")
            << QByteArray("XDG_DESKTOP_DIR=\"$HOME/Stary\"\nXDG_DESKTOP_DIR=\"$HOME/Nowy\"\n") << "Nowy" << true
            << true;
        QTest::newRow("Polish letters") << QByteArray("XDG_DESKTOP_DIR=\"$HOME/Mój pulpit\"\n") << "Mój pulpit" << true
                                        << true;
        QTest::newRow("commented out") << QByteArray("# XDG_DESKTOP_DIR=\"$HOME/Pulpit\"\n") << "Desktop" << false
                                       << true;
        // A relative path would depend on the working folder.
        QTest::newRow("relative") << QByteArray("XDG_DESKTOP_DIR=\"Pulpit\"\n") << "Desktop" << false << false;
        // The file holds $HOME/a\"b, and undoing the backslash gives a folder named a"b. The
        // comparison with Qt is switched off for this row.
        QTest::newRow("escaped quote") << QByteArray("XDG_DESKTOP_DIR=\"$HOME/a\\\"b\"\n") << "a\"b" << true << false;
    }
    void desktopAsUserDirsName()
    {
        QFETCH(QByteArray, userDirs);
        QFETCH(QString, path);
        QFETCH(bool, configured);
        QFETCH(bool, asQt);
        QTemporaryDir home;
        Environment env;
        env.set("HOME", home.path().toUtf8());
        env.set("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
        if (!userDirs.isNull()) {
            QVERIFY(QDir().mkpath(home.filePath(QStringLiteral(".config"))));
            // Puts the temporary home in place of %1, as its path is not known when the rows are
            // made. Rows without %1 come through unchanged.
            writeFile(home.filePath(QStringLiteral(".config/user-dirs.dirs")),
                      QString::fromUtf8(userDirs).arg(home.path()).toUtf8());
        }
        const DesktopShell::DesktopFolder desktop = DesktopShell::desktop();
        // cleanPath drops the slash that an empty path leaves at the end, so the expected value is
        // then the bare home.
        const QString expected = QDir::cleanPath(home.path() + u'/' + path);
        QCOMPARE(desktop.path, expected);
        QCOMPARE(desktop.configured, configured);
        QCOMPARE(DesktopShell::desktopFolder(), expected);
        // Qt reads the same HOME and XDG_CONFIG_HOME. Its answer is cleaned first so that a slash
        // at the end makes no difference.
        if (asQt)
            QCOMPARE(QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)), expected);
    }

    void iconIsInstalledOnceAndRefreshed()
    {
        QTemporaryDir data;
        Environment env;
        env.set("XDG_DATA_HOME", data.path().toUtf8());
        // The bytes are no real PNG; the test relies on them being stored as given.
        const QString path = DesktopShell::installIcon(QStringLiteral("notatki"), 48, "first");
        QCOMPARE(path, data.filePath(QStringLiteral("icons/hicolor/48x48/apps/notatki.png")));
        QCOMPARE(readFile(path), QByteArray("first"));

        // Three days back makes a rewrite visible, whereas a fresh time could fall within the same
        // second as the rewrite.
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        QCOMPARE(DesktopShell::installIcon(QStringLiteral("notatki"), 48, "first"), path);
        // Whole seconds are compared because a file system may store times more coarsely than
        // QDateTime does.
        QCOMPARE(QFileInfo(path).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch()); // not rewritten

        QCOMPARE(DesktopShell::installIcon(QStringLiteral("notatki"), 48, "second"), path);
        QCOMPARE(readFile(path), QByteArray("second"));

        // A file where the icon folder should be.
        env.set("XDG_DATA_HOME", data.filePath(QStringLiteral("icons/hicolor/48x48/apps/notatki.png")).toUtf8());
        QCOMPARE(DesktopShell::installIcon(QStringLiteral("notatki"), 48, "third"), QString());
        QCOMPARE(readFile(path), QByteArray("second"));
    }
};

// Starts a QCoreApplication only, so these tests need no display.
QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
