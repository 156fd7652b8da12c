// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/UrlOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

namespace {

class Desktop final : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl &url) { opened << url.toString(QUrl::FullyEncoded); }
};

} // namespace

// Whoever calls the opener, a file: address reaches the desktop only as the
// document or folder it resolves to.
class tst_urlopener final : public QObject {
    Q_OBJECT

    QTemporaryDir files;
    QString dir;
    Desktop desktop;

private slots:
    void initTestCase()
    {
        dir = QFileInfo(files.path()).canonicalFilePath();
        QVERIFY(QDir(dir).mkpath(QStringLiteral("a/b")));
        QFile doc(dir + QStringLiteral("/notatka.txt"));
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.close();
        QFile script(dir + QStringLiteral("/run"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    void init() { desktop.opened.clear(); }

    void open_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("handedOver");
        QTest::addColumn<QString>("received");
        const QString d = QStringLiteral("file://") + dir;
        QTest::newRow("document") << d + "/notatka.txt" << true << d + "/notatka.txt";
        QTest::newRow("climb through encoded dots")
            << d + "/a/b/%2e%2e/%2e%2e/notatka.txt#dalej" << true << d + "/notatka.txt#dalej";
        QTest::newRow("program") << d + "/run" << false << "";
        QTest::newRow("program behind encoded dots") << d + "/a/%2e%2e/run" << false << "";
        QTest::newRow("relative") << "file:run" << false << "";
        QTest::newRow("localhost") << "file://localhost" + dir + "/a" << true << d + "/a";
    }
    void open()
    {
        QFETCH(QString, address);
        QFETCH(bool, handedOver);
        QFETCH(QString, received);
        QCOMPARE(UrlOpener::open(QUrl(address)), handedOver);
        QCOMPARE(desktop.opened, handedOver ? QStringList{received} : QStringList{});
    }
};

QTEST_MAIN(tst_urlopener)
#include "tst_urlopener.moc"
