/*
 * Runs the real program as a child process, sends it SIGHUP and reads its settings file to tell
 * whether the exit sequence ran. The stored mainTop serves as the marker: it is 7 until exit
 * writes the window's actual position over it. The child gets its own data folder, home and
 * configuration folder through its environment, and WEXLI_BINARY names the program to start.
 */
#include "core/common/SettingsFile.h"
#include "support/WindowSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>

class TestHangup final : public QObject {
    Q_OBJECT
private slots:
    // A hang-up (the terminal that started the program goes away) ends the
    // program as its Exit command does, settings written; started under
    // nohup, the program keeps running through one.
    void hangupRunsTheExitSequence_data()
    {
        QTest::addColumn<bool>("ignored");
        QTest::newRow("hang-up") << false;
        QTest::newRow("hang-up ignored, as under nohup") << true;
    }
    void hangupRunsTheExitSequence()
    {
        QFETCH(bool, ignored);
        QTemporaryDir data;
        const QString dat = data.filePath(QStringLiteral("wexli.dat"));
        Module1::Settings s;
        s.mainTop = 7; // a place the window cannot take exactly: exit writes where it is
        s.lastRunDate = QStringLiteral("01.01.2000");
        common::SettingsFile f;
        QVERIFY(f.open(dat, nullptr));
        f.writeAll(s);
        f.close();

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WEXLI_DATA_DIR"), data.path());
        env.insert(QStringLiteral("HOME"), data.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), data.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        // Runs in the child between fork and exec. An ignored signal stays ignored across exec,
        // which is how nohup works; SIG_DFL is set explicitly so that a test run itself started
        // under nohup does not pass its setting on.
        program.setChildProcessModifier([ignored] { ::signal(SIGHUP, ignored ? SIG_IGN : SIG_DFL); });
        program.start(qEnvironmentVariable("WEXLI_BINARY"), {});
        QVERIFY(program.waitForStarted());
        // Start-up is over once the reminders file exists.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(data.filePath(QStringLiteral("kal.dat"))), 20000);
        QTest::qWait(300);
        // Start-up has left the marker alone, so a change seen later comes from the exit. mainTop
        // is a little-endian 32-bit number at byte 9.
        QCOMPARE(qFromLittleEndian<qint32>(testsupport::readFile(dat).constData() + 9), 7);

        ::kill(qint64(program.processId()), SIGHUP);
        // The program must survive the hang-up for a second with its file untouched; SIGTERM then
        // ends it, and the same exit checks apply.
        if (ignored) {
            QVERIFY(!program.waitForFinished(1000));
            QCOMPARE(qFromLittleEndian<qint32>(testsupport::readFile(dat).constData() + 9), 7);
            ::kill(qint64(program.processId()), SIGTERM);
        }
        QVERIFY(program.waitForFinished(20000));
        // A process killed by the signal itself would report CrashExit here.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QByteArray after = testsupport::readFile(dat);
        QCOMPARE(after.size(), 91);
        QCOMPARE(qFromLittleEndian<qint32>(after.constData() + 9), 0);
        QVERIFY(!QFile::exists(data.filePath(QStringLiteral("wexli.lock"))));
    }
};

// No GUI application is needed in the test process, since the window lives in the child.
QTEST_GUILESS_MAIN(TestHangup)
#include "tst_hangup.moc"
