// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlineTest.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>

using namespace outlinetest;
using testsupport::control;

namespace {

// Double-clicks links inside a real note and checks which addresses reach the desktop and what a
// message box says about the refused ones. A UrlRecorder made for these schemes takes the
// addresses, so the tests can compare them exactly. The linked files are made once and shared by
// all rows, while the recorder is new for each row. A row starts the program with its link written
// into a note, double-clicks it, then compares the recorded addresses, the message and whether the
// script has left its mark.
const QStringList schemes{"file", "http", "https", "mailto"};

// A failed QVERIFY leaves just this helper: the failure is recorded, but the caller goes on.
// Permissions are set after writing, so the process's umask does not change them.
void writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QVERIFY(f.setPermissions(permissions));
}

QString sqlText(const QString &s)
{
    // Doubles each single quote so the text can stand inside an SQL literal: it's becomes 'it''s'.
    // The inner copy is needed because replace changes the string it is called on.
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace

class tst_filelinks final : public QObject {
    Q_OBJECT

    QTemporaryDir files;
    QString dir; // the folder of the linked files, links followed
    QString oldCurrent;
    std::unique_ptr<UrlRecorder> desktop;

    // Shows a note holding the link in the real window and double-clicks
    // the link; gives what the message boxes said.
    QStringList doubleClickLink(Program &p, const QString &link)
    {
        auto *view = control<platform::RichTextView>(p.w.get(), QStringLiteral("teksty"));
        // Row 1 of the third list is the description with key 4, the one whose note startWith
        // fills with the link.
        click(control<QListWidget>(p.w.get(), QStringLiteral("List"), 3), 1);
        const int at = int(view->toPlainText().indexOf(link));
        // Returned as if a message box had said it, so a link that is not displayed fails the
        // caller's comparison and shows why.
        if (at < 0)
            return {QStringLiteral("link not shown")};
        // Three characters past the start is well inside the link, away from its edge. After
        // "Zobacz " the link starts at position 7, so the click lands at position 10.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, pointOf(view, at + 3));
        return p.boxes.texts;
    }

    // Puts the link in the middle of a sentence, so the program has to find where it ends. The
    // link goes in through a single arg call, which does not scan inserted text again, so
    // sequences such as %20 in it stay as they are.
    std::unique_ptr<Program> startWith(const QString &link)
    {
        return start(QStringLiteral("outline-small.sql"),
                     QStringLiteral("update lista3 set tekst = %1 where identyfikator = 4;")
                         .arg(sqlText(QStringLiteral("Zobacz ") + link + QStringLiteral(" i wróć."))));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        // The messages are compared with full paths, so a symbolic link in the temporary folder's
        // own path must be resolved first or the two would differ.
        dir = QFileInfo(files.path()).canonicalFilePath();
        QVERIFY(QDir(dir).mkdir(QStringLiteral("Dokumenty")));
        const auto document = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        // The document's permissions plus execute for owner, group and others. Only the script
        // gets these; the launcher and the .exe file are written as plain documents, so their
        // refusal cannot come from an execute bit.
        const auto program = document | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        writeFile(dir + QStringLiteral("/plan roku.txt"), "plan\n", document);
        // If it were run, the script would create a file named "ran" in the current folder, which
        // is the trace that fileLinks looks for.
        writeFile(dir + QStringLiteral("/skrypt.sh"), "#!/bin/sh\ntouch ran\n", program);
        writeFile(dir + QStringLiteral("/program.desktop"),
                  "[Desktop Entry]\nType=Application\nName=x\nExec=touch ran\n", document);
        writeFile(dir + QStringLiteral("/gra.exe"), QByteArray("MZ") + QByteArray(62, '\0'), document);
        QVERIFY(QFile::link(dir + QStringLiteral("/skrypt.sh"), dir + QStringLiteral("/lista.txt")));
        // A relative link must not find the script through the current folder.
        oldCurrent = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir));
    }
    // Leaves the temporary folder before the QTemporaryDir member removes it along with the test
    // object.
    void cleanupTestCase() { QDir::setCurrent(oldCurrent); }

    // Runs before each data row, so the recorder holds just the addresses of that row.
    void init() { desktop = std::make_unique<UrlRecorder>(schemes); }
    void cleanup() { desktop.reset(); }

    void fileLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QString>("message"); // a part of it; empty for none

        const QString d = QStringLiteral("file://") + dir;
        QTest::newRow("document") << d + "/plan%20roku.txt" << QStringList{d + "/plan%20roku.txt"} << "";
        QTest::newRow("folder") << d + "/Dokumenty" << QStringList{d + "/Dokumenty"} << "";
        // A missing document is still handed to the desktop, whereas the missing launcher further
        // down is refused by its name.
        QTest::newRow("document not there yet") << d + "/brak.txt" << QStringList{d + "/brak.txt"} << "";
        QTest::newRow("executable") << d + "/skrypt.sh" << QStringList{}
                                    << "Odsyłacz wskazuje program: " + dir + "/skrypt.sh.";
        QTest::newRow("launcher") << d + "/program.desktop" << QStringList{}
                                  << "Odsyłacz wskazuje plik uruchamiający program: " + dir + "/program.desktop.";
        QTest::newRow("relative") << "file:skrypt.sh" << QStringList{}
                                  << "Odsyłacz wskazuje „skrypt.sh” bez pełnej ścieżki";
        // %2e%2e decodes to "..", so Dokumenty/../skrypt.sh is the script itself, and the message
        // names the path after that step is resolved.
        QTest::newRow("percent-encoded climb to a program")
            << d + "/Dokumenty/%2e%2e/skrypt.sh" << QStringList{} << "wskazuje program: " + dir + "/skrypt.sh.";
        // The same climb to a harmless target is opened, but the desktop gets the shortened path
        // and not the one written in the note.
        QTest::newRow("percent-encoded climb to a document")
            << d + "/Dokumenty/%2E%2E/plan%20roku.txt" << QStringList{d + "/plan%20roku.txt"} << "";
        // The name ends in .txt, but the link on disk leads to the script; the message names the
        // target.
        QTest::newRow("document name linked to a program")
            << d + "/lista.txt" << QStringList{} << "wskazuje program: " + dir + "/skrypt.sh.";
        QTest::newRow("Windows program") << d + "/gra.exe" << QStringList{} << "wskazuje program: " + dir + "/gra.exe.";
        QTest::newRow("launcher not there yet") << d + "/brak.desktop" << QStringList{} << "uruchamiający program";
        QTest::newRow("another computer")
            << "file://serwer/dane/plan.txt" << QStringList{} << "plik na innym komputerze: //serwer/dane/plan.txt.";
        QTest::newRow("device") << "file:///dev/null" << QStringList{} << "urządzenie lub łącze";
        // The desktop would drop the line break and run what is left.
        QTest::newRow("program name and a line break")
            << d + "/skrypt.sh%0A" << QStringList{} << "zawiera znak sterujący (na przykład koniec wiersza): ";
        QTest::newRow("launcher name and a line break")
            << d + "/program.desktop%0A" << QStringList{} << "zawiera znak sterujący";
        QTest::newRow("tab inside a document's name") << d + "/plan%09roku.txt" << QStringList{} << "znak sterujący";
        // The query would be read as more of the path, up and into the script.
        QTest::newRow("document then a query that climbs to a program")
            << d + "/plan%20roku.txt?/../skrypt.sh" << QStringList{d + "/plan%20roku.txt"} << "";
        // Web addresses keep their query and their encoding, unlike the file address above, which
        // loses its query.
        QTest::newRow("web link as it was")
            << "https://example.com/a%20b?x=1" << QStringList{"https://example.com/a%20b?x=1"} << "";
        QTest::newRow("mail link as it was") << "mailto:jan@example.com" << QStringList{"mailto:jan@example.com"} << "";
    }
    void fileLinks()
    {
        QFETCH(QString, link);
        QFETCH(QStringList, opened);
        QFETCH(QString, message);
        auto p = startWith(link);
        QVERIFY(p->w);
        const QStringList said = doubleClickLink(*p, link);
        QCOMPARE(desktop->encoded(), opened);
        if (message.isEmpty()) {
            QCOMPARE(said, QStringList{});
        } else {
            // Exactly one box, and just a part of its text is compared, which lets the rows state
            // the piece that matters to them.
            QCOMPARE(said.size(), 1);
            QVERIFY2(said.first().contains(message), qPrintable(said.first()));
        }
        QVERIFY(!QFile::exists(dir + QStringLiteral("/ran")));
    }

    void messageInEnglish()
    {
        auto p = startWith(QStringLiteral("file://") + dir + QStringLiteral("/skrypt.sh"));
        QVERIFY(p->w);
        // The language is switched before the double click, because the text is expected in the
        // language in force when the link is refused.
        QTest::mouseClick(control<QCheckBox>(p->w.get(), QStringLiteral("jezyk")), Qt::LeftButton);
        const QStringList said = doubleClickLink(*p, QStringLiteral("file://") + dir + QStringLiteral("/skrypt.sh"));
        QCOMPARE(said,
                 QStringList{QStringLiteral("The link points at a program: ") + dir
                             + QStringLiteral("/skrypt.sh. Programs are not started from notes.")});
        QCOMPARE(desktop->encoded(), QStringList{});
    }
};

QTEST_MAIN(tst_filelinks)
#include "tst_filelinks.moc"
