// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/SettingsFile.h"
#include "support/WindowSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>

class TestTerminate final : public QObject {
    Q_OBJECT
private slots:
    // The end of a desktop session sends SIGTERM, a hang-up (the terminal
    // that started the program goes away) SIGHUP: either saves the settings
    // and ends as through the Exit command. Started under nohup, the program
    // keeps running through a hang-up.
    void signalRunsTheExitSequence_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<bool>("ignored");
        QTest::newRow("end of session") << int(SIGTERM) << false;
        QTest::newRow("hang-up") << int(SIGHUP) << false;
        QTest::newRow("hang-up ignored, as under nohup") << int(SIGHUP) << true;
    }
    void signalRunsTheExitSequence()
    {
        QFETCH(int, signalNumber);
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
        program.setChildProcessModifier([ignored] { ::signal(SIGHUP, ignored ? SIG_IGN : SIG_DFL); });
        program.start(qEnvironmentVariable("WEXLI_BINARY"), {});
        QVERIFY(program.waitForStarted());
        // Start-up is over once the reminders file exists.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(data.filePath(QStringLiteral("kal.dat"))), 20000);
        QTest::qWait(300);
        QCOMPARE(qFromLittleEndian<qint32>(testsupport::readFile(dat).constData() + 9), 7);

        ::kill(qint64(program.processId()), signalNumber);
        if (ignored) {
            QVERIFY(!program.waitForFinished(1000));
            QCOMPARE(qFromLittleEndian<qint32>(testsupport::readFile(dat).constData() + 9), 7);
            ::kill(qint64(program.processId()), SIGTERM);
        }
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QByteArray after = testsupport::readFile(dat);
        QCOMPARE(after.size(), 91);
        QCOMPARE(qFromLittleEndian<qint32>(after.constData() + 9), 0);
        QVERIFY(!QFile::exists(data.filePath(QStringLiteral("wexli.lock"))));
    }

    // At the end of a session nobody answers a box: what cannot be written
    // is logged, naming the file, and the exit goes on. The settings file
    // cannot be written once the data folder is gone.
    void sessionEndWaitsForNoBox_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<bool>("polish");
        QTest::addColumn<QString>("logged"); // %1 is wexli.dat
        const QString pl = QStringLiteral("Nie można zapisać ustawień w pliku %1");
        const QString en = QStringLiteral("The settings could not be written to %1");
        QTest::newRow("end of session") << int(SIGTERM) << true << pl;
        QTest::newRow("end of session, English") << int(SIGTERM) << false << en;
        QTest::newRow("hang-up") << int(SIGHUP) << true << pl;
    }
    void sessionEndWaitsForNoBox()
    {
        QFETCH(int, signalNumber);
        QFETCH(bool, polish);
        QFETCH(QString, logged);
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString dat = QDir(folder).filePath(QStringLiteral("wexli.dat"));
        Module1::Settings s;
        s.language = polish ? 1 : 0;
        common::SettingsFile f;
        QVERIFY(f.open(dat, nullptr));
        f.writeAll(s);
        f.close();

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WEXLI_DATA_DIR"), folder);
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(qEnvironmentVariable("WEXLI_BINARY"), {});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(folder).filePath(QStringLiteral("kal.dat"))), 20000);
        QTest::qWait(300);
        QVERIFY(QDir(folder).removeRecursively());

        ::kill(qint64(program.processId()), signalNumber);
        // A box would hold the program here until it is killed.
        QVERIFY2(program.waitForFinished(20000), "the exit waits");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QString log = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(log.contains(logged.arg(dat)), qPrintable(log));
    }
};

QTEST_GUILESS_MAIN(TestTerminate)
#include "tst_terminate.moc"
