// SPDX-License-Identifier: GPL-3.0-or-later
// Lock files that no running copy holds, met at start-up as a power loss or
// a shared folder leaves them: the program starts over one that no live copy
// here can hold, and says which file to remove for the others.
#include "gui/app/StartupFixture.h"
#include "core/platform/Clock.h"

#include <QDir>
#include <QSysInfo>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace startuptest;
using testsupport::readFile;

class TestStaleLock final : public QObject {
    Q_OBJECT
public:
    // These cases pin the English texts a start-up shows with no settings
    // file, so the desktop speaks English (only the messages' language).
    static void initMain() { qputenv("LANGUAGE", "en_US"); }

private slots:
    void init() { platform::Clock::setNow(QDateTime(QDate(2026, 12, 22), QTime(9, 0))); }
    void cleanup() { platform::Clock::setNow({}); }

    void startUpOverALockNoCopyHolds_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // null: a folder of that name
        QTest::addColumn<QString>("message");  // %1 the lock file; empty: it starts
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        QTest::newRow("empty") << QByteArray("") << QString();
        QTest::newRow("garbage") << QByteArray("\x01\x02 not a lock \xff\n") << QString();
        QTest::newRow("a copy that is gone") << QByteArray("999999999\nwexli\n" + host + "\n") << QString();
        QTest::newRow("a copy on another computer")
            << QByteArray("4242\nwexli\nother-host.example\n")
            << QStringLiteral("The program cannot start: the lock file %1 says that a copy of the program on the "
                              "computer other-host.example uses this data folder. If it no longer runs there, remove "
                              "the file %1 and start the program again.");
        QTest::newRow("a folder of that name")
            << QByteArray()
            << QStringLiteral("The program cannot start: the lock file %1 cannot be read (%2). If no copy of the "
                              "program is running, remove %1 and start the program again.")
                   .arg(QStringLiteral("%1"), QString::fromLocal8Bit(std::strerror(EISDIR)));
    }
    void startUpOverALockNoCopyHolds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        StartupFolder folder{{QStringLiteral("wexli.lock"), bytes}};
        const QString lock = folder.file(QStringLiteral("wexli.lock"));
        if (bytes.isNull())
            QVERIFY(QDir().mkdir(lock));

        auto w = folder.start();
        if (message.isEmpty()) {
            QVERIFY(w);
            QVERIFY(w->isVisible());
            QCOMPARE(folder.messages(), QStringList());
            QCOMPARE(readFile(lock).split('\n').value(0), QByteArray::number(QCoreApplication::applicationPid()));
            w.reset();
            QVERIFY(!QFileInfo::exists(lock));
            return;
        }
        QVERIFY(!w);
        QCOMPARE(folder.messages(), QStringList(message.arg(folder.shown(QStringLiteral("wexli.lock")))));
        // Nothing was written: the lock as it was, and no data file made.
        QCOMPARE(folder.names(), QStringList(QStringLiteral("wexli.lock")));
        QCOMPARE(folder.changed(), QStringList());
    }
};

QTEST_MAIN(TestStaleLock)
#include "tst_stalelock.moc"
