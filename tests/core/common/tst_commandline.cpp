// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/CommandLine.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace testsupport;
using Action = common::CommandLine::Action;

namespace {

// The exit code stays -1 when the program did not start, crashed or ran out of time, so it cannot
// be taken for one of the codes the tests expect.
struct Run {
    int exitCode = -1;
    QString out, err;
};

// The program with no display at all: no X server, no Wayland, no Qt platform.
Run runProgram(const QStringList &arguments, const QString &dataFolder = {})
{
    // Works on a copy of the environment, so the test's own process keeps its variables.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    // Without a folder the variable is left as inherited, so tests pass a temporary folder to keep
    // the program away from a user's data.
    if (!dataFolder.isEmpty())
        env.insert(QStringLiteral("WEXLI_DATA_DIR"), dataFolder);
    p.setProcessEnvironment(env);
    // The path of the program comes from the WEXLI_BINARY variable, which has to be set by whoever
    // runs the tests. If it is not, the start fails and the result keeps its -1.
    p.start(qEnvironmentVariable("WEXLI_BINARY"), arguments);
    Run r;
    // Waits up to 60 seconds. A hang or a crash then shows as a failed comparison of exit codes,
    // with no output collected.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

// Tests the command line at two levels: the parser called directly with lists of words, and the
// built program run as a separate process. The first covers which words are accepted and which
// option wins; the second covers exit codes, output streams and the effect on the data folder,
// which the parser alone cannot show.
class TestCommandLine final : public QObject {
    Q_OBJECT

private slots:
    // One row per combination, giving the words after the program's name and the fields expected
    // from them. For a Usage row the fields behind the action are placeholders, as parses() stops
    // before comparing them.
    void parses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("dataFolder");
        QTest::addColumn<QString>("exportFolder");
        QTest::addColumn<bool>("atLogon");
        QTest::addColumn<QString>("restoreDay");
        // The actions travel as int, so the enum needs no registration with Qt's meta-type system.
        const auto S = int(Action::Start), H = int(Action::Help), V = int(Action::Version), E = int(Action::Export),
                   U = int(Action::Usage);
        QTest::newRow("plain start") << QStringList{} << S << ""
                                     << "" << false << QString();
        QTest::newRow("help") << QStringList{"--help"} << H << ""
                              << "" << false << QString();
        QTest::newRow("-h") << QStringList{"-h"} << H << ""
                            << "" << false << QString();
        // Help is chosen even though it comes second, so the order of the two does not matter.
        QTest::newRow("help wins over version") << QStringList{"--version", "--help"} << H << ""
                                                << "" << false << QString();
        QTest::newRow("version") << QStringList{"--version"} << V << ""
                                 << "" << false << QString();
        QTest::newRow("data dir, next argument") << QStringList{"--data-dir", "/tmp/a b"} << S << "/tmp/a b"
                                                 << "" << false << QString();
        QTest::newRow("data dir, with =") << QStringList{"--data-dir=rel/x"} << S << "rel/x"
                                          << "" << false << QString();
        // The word after --data-dir is its value whatever it looks like. The action therefore
        // stays Start and no export begins.
        QTest::newRow("data dir that looks like an option") << QStringList{"--data-dir", "--export"} << S << "--export"
                                                            << "" << false << QString();
        QTest::newRow("export") << QStringList{"--export", "out"} << E << ""
                                << "out" << false << QString();
        QTest::newRow("export with data dir") << QStringList{"--data-dir", "d", "--export=o"} << E << "d"
                                              << "o" << false << QString();
        QTest::newRow("autostart") << QStringList{"--autostart"} << S << ""
                                   << "" << true << QString();
        // The parser has to know that -platform takes the next word. Otherwise "offscreen" would
        // be a stray word and end in Usage, as notes.txt does below.
        QTest::newRow("Qt's own options pass")
            << QStringList{"-platform", "offscreen", "--style=Fusion", "-reverse"} << S << ""
            << "" << false << QString();
        // A session manager restarts programs with -session and an id. The id is skipped as a
        // value, and --autostart after it still counts.
        QTest::newRow("session restart") << QStringList{"-session", "1234_5", "--autostart"} << S << ""
                                         << "" << true << QString();
        QTest::newRow("unknown option") << QStringList{"--bogus"} << U << ""
                                        << "" << false << QString();
        QTest::newRow("unknown single dash") << QStringList{"-x"} << U << ""
                                             << "" << false << QString();
        QTest::newRow("a stray word") << QStringList{"notes.txt"} << U << ""
                                      << "" << false << QString();
        QTest::newRow("export without folder") << QStringList{"--export"} << U << ""
                                               << "" << false << QString();
        // An equals sign with nothing behind it counts as a missing folder and not as the current
        // one.
        QTest::newRow("export with empty folder") << QStringList{"--export="} << U << ""
                                                  << "" << false << QString();
        // A flag takes no value, so the whole word is refused; the part behind the equals sign is
        // not just ignored.
        QTest::newRow("value on a flag") << QStringList{"--version=2"} << U << ""
                                         << "" << false << QString();
        // Version and export each end the program by themselves, so asking for both is an error.
        // Help is the exception, as it wins over version.
        QTest::newRow("two ending options") << QStringList{"--version", "--export", "o"} << U << ""
                                            << "" << false << QString();
        // A repeated export is refused, so neither folder silently wins.
        QTest::newRow("export twice") << QStringList{"--export", "a", "--export", "b"} << U << ""
                                      << "" << false << QString();
        QTest::newRow("restore a day") << QStringList{"--restore", "2026-12-20"} << S << ""
                                       << "" << false << "2026-12-20";
        QTest::newRow("restore without a day") << QStringList{"--restore"} << U << ""
                                               << "" << false << QString();
        // An unknown option is an error even after --help, so a typing mistake is reported and not
        // covered by the help text.
        QTest::newRow("unknown beats help") << QStringList{"--help", "--bogus"} << U << ""
                                            << "" << false << QString();
    }
    void parses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, dataFolder);
        QFETCH(QString, exportFolder);
        QFETCH(bool, atLogon);
        QFETCH(QString, restoreDay);
        // parse() expects the program's name as the first word, as in
        // QCoreApplication::arguments(), so it is put in front of each row.
        const auto line = common::CommandLine::parse(QStringList{QStringLiteral("wexli")} + arguments);
        QCOMPARE(int(line.action), action);
        // The error text and the Usage action go together: one without the other fails, in both
        // directions.
        QCOMPARE(line.error.isEmpty(), action != int(Action::Usage));
        // What the other fields hold after an error is not laid down, so nothing should rely on
        // them then.
        if (action == int(Action::Usage))
            return;
        QCOMPARE(line.dataFolder, dataFolder);
        QCOMPARE(line.exportFolder, exportFolder);
        QCOMPARE(line.atLogon, atLogon);
        QCOMPARE(line.restoreDay, restoreDay);
    }

    // Run as a user runs it, with no display anywhere.
    void runsWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stdoutHas");
        QTest::addColumn<QString>("stderrHas");
        // The exit codes are 0 for success, 2 for a wrong command line and 1 for a command that
        // was understood but failed. Help and version print to standard output, errors to standard
        // error.
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--export DIR"
                              << "";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "wexli 1."
                                 << "";
        QTest::newRow("unknown option lists the known ones") << QStringList{"--bogus"} << 2 << ""
                                                             << "unknown option --bogus";
        // The data folder is new and holds no wexli.db. The export has to say so and must not
        // create an empty database, which the check of the folder at the end of the test would
        // notice.
        QTest::newRow("export of a folder without notes") << QStringList{"--export", "out"} << 1 << ""
                                                          << "holds no notes file wexli.db";
    }
    void runsWithoutDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, stdoutHas);
        QFETCH(QString, stderrHas);
        // Each row gets a folder of its own, so anything found in it afterwards was made by this
        // run.
        QTemporaryDir data;
        const Run r = runProgram(arguments, data.path());
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.out.contains(stdoutHas), qPrintable(r.out));
        QVERIFY2(r.err.contains(stderrHas), qPrintable(r.err));
        // After a wrong command line the known options are listed on standard error too, beside
        // the message about the bad word.
        if (exitCode == 2)
            QVERIFY2(r.err.contains(QLatin1String("--data-dir DIR")), qPrintable(r.err));
        // Nothing was made in the data folder.
        QCOMPARE(filesUnder(data.path()), QStringList());
    }

    void dataDirOptionNamesTheFolder()
    {
        QTemporaryDir data, out;
        // One row is enough: its name, Jeden, becomes a folder in the exported tree, which proves
        // that this database was the one read.
        execSql(data.path() + QStringLiteral("/wexli.db"),
                QStringLiteral("insert into lista1 (identyfikator, nazwa1) values (1, 'Jeden');"));
        // The target does not exist yet, so the export has to make it.
        const QString target = out.path() + QStringLiteral("/tree");
        // The variable names another folder; the option wins, as it is the later word.
        const Run r =
            runProgram({QStringLiteral("--data-dir"), data.path(), QStringLiteral("--export"), target}, out.path());
        // The folder in the variable holds no wexli.db. Had it won over the option, the exit code
        // would be 1, as in the export row of runsWithoutDisplay.
        QCOMPARE(r.exitCode, 0);
        QVERIFY(QFileInfo(target + QStringLiteral("/Jeden")).isDir());
        // The output names the data folder used, so a user can see which one was exported.
        QVERIFY2(r.out.contains(data.path()), qPrintable(r.out));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
