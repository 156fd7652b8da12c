// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/UrlOpener.h"

#include "support/WindowSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

// Whoever calls the opener, a file: address reaches the desktop only as the
// document or folder it resolves to.
class tst_urlopener final : public QObject {
    Q_OBJECT

    QTemporaryDir files;
    QString dir;
    std::unique_ptr<testsupport::UrlRecorder> desktop;

private slots:
    void initTestCase()
    {
        // The temporary folder may be reached through a symbolic link. The expected addresses are
        // built from the canonical path so that they match a resolved one.
        dir = QFileInfo(files.path()).canonicalFilePath();
        // The folders must exist so that the rows climbing with encoded dots pass through real
        // directories.
        QVERIFY(QDir(dir).mkpath(QStringLiteral("a/b")));
        QFile doc(dir + QStringLiteral("/notatka.txt"));
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.close();
        QFile script(dir + QStringLiteral("/run"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n");
        script.close();
        // The owner's execute permission is what sets this file apart from the plain document
        // above.
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        desktop = std::make_unique<testsupport::UrlRecorder>(QStringList{QStringLiteral("file")});
    }
    void cleanupTestCase() { desktop.reset(); }
    // One recorder serves all rows, so what an earlier row handed over must be dropped first.
    void init() { desktop->opened.clear(); }

    void open_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("handedOver");
        QTest::addColumn<QString>("received");
        const QString d = QStringLiteral("file://") + dir;
        QTest::newRow("document") << d + "/notatka.txt" << true << d + "/notatka.txt";
        // %2e is an encoded dot, so the path climbs from a/b back to the top folder. The address
        // handed over is the resolved one, without the fragment.
        QTest::newRow("climb through encoded dots")
            << d + "/a/b/%2e%2e/%2e%2e/notatka.txt#dalej" << true << d + "/notatka.txt";
        // The part after the question mark is no piece of the path. Joined to it, "/../run" would
        // lead to the program instead of the document.
        QTest::newRow("query read as a path") << d + "/notatka.txt?/../run" << true << d + "/notatka.txt";
        QTest::newRow("program and a line break") << d + "/run%0A" << false << "";
        QTest::newRow("launcher and a line break") << d + "/evil.desktop%0a" << false << "";
        QTest::newRow("escape inside a name") << d + "/nota%1Btka.txt" << false << "";
        QTest::newRow("delete character") << d + "/notatka.txt%7F" << false << "";
        QTest::newRow("program") << d + "/run" << false << "";
        QTest::newRow("program behind encoded dots") << d + "/a/%2e%2e/run" << false << "";
        QTest::newRow("relative") << "file:run" << false << "";
        // The host localhost names this machine, so the address is accepted and handed over
        // without the host. This row also covers a folder.
        QTest::newRow("localhost") << "file://localhost" + dir + "/a" << true << d + "/a";
    }
    void open()
    {
        QFETCH(QString, address);
        QFETCH(bool, handedOver);
        QFETCH(QString, received);
        QCOMPARE(UrlOpener::open(QUrl(address)), handedOver);
        // A refusal must show in both places: open returns false and the recorder stays empty.
        QCOMPARE(desktop->encoded(), handedOver ? QStringList{received} : QStringList{});
    }
};

QTEST_MAIN(tst_urlopener)
#include "tst_urlopener.moc"
