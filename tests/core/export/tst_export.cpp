// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calendar/RemindersFile.h"
#include "core/export/Calendar.h"
#include "core/export/Export.h"
#include "core/export/SafeNames.h"
#include "core/notes/Schema.h"
#include "core/platform/LineBreaks.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace testsupport;

namespace {

// Tests the notes export from the data folder to the written files, together with the helpers for
// file names, line folding and text escaping that its output depends on. The export tests fill a
// temporary data folder, run exportNotes with a fixed time stamp and look at the returned counts
// or error and at the files on disk. Where the source must stay untouched, a snapshot from before
// the run is compared with one from after it. The calendar is also read by a Python process, so
// that its format is not judged by the program's own code.
QString sqlText(const QString &s)
{
    // SQL keeps a quote inside a literal when it is doubled: a'b becomes 'a''b'.
    return u'\'' + QString(s).replace(u'\'', QLatin1String("''")) + u'\'';
}

// The data folder's files and their bytes.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // Two snapshots are equal only if names and contents both match, so one comparison catches a
    // file added, removed or changed.
    QMap<QString, QByteArray> files;
    for (const QString &name : filesUnder(folder))
        files[name] = readFile(folder + u'/' + name);
    return files;
}

// Fixed and in UTC, so the calendar's time stamp can be compared as the literal 20261231T170509Z.
// The one-digit minute and second also show that the fields are padded.
const QDateTime stamp(QDate(2026, 12, 31), QTime(17, 5, 9), Qt::UTC);

} // namespace

// The tests share no state: those that touch the disk make their own temporary folders, so each
// can run alone and in any order.
class TestExport final : public QObject {
    Q_OBJECT

private slots:
    void safeNames_data()
    {
        // Each row gives a raw name, the extension to add and the full file name expected. The
        // extension is added after the name is cleaned, so the rules for endings apply to the name
        // itself.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Zakupy na jutro"
                               << ".md"
                               << "Zakupy na jutro.md";
        QTest::newRow("slashes") << "a/b\\c"
                                 << ".md"
                                 << "a_b_c.md";
        // Each refused character becomes its own underscore and runs are not merged: the last
        // three characters give three underscores.
        QTest::newRow("Windows' refused characters") << "co? <to> \"jest\" *:|"
                                                     << ""
                                                     << "co_ _to_ _jest_ ___";
        // DEL (0x7F) counts as a control character, like the tab and the line feed.
        QTest::newRow("control characters") << QString("raz\tdwa\nx\x7f") << ""
                                            << "raz_dwa_x_";
        QTest::newRow("dot") << "."
                             << ""
                             << "_";
        // Two dots give a single underscore, so this is not a replacement character by character.
        // Left as it stands, the name would mean the parent folder.
        QTest::newRow("dot dot") << ".."
                                 << ""
                                 << "_";
        // Only the leading dot is replaced, since on Unix it would hide the exported file.
        QTest::newRow("hidden") << ".bashrc"
                                << ".md"
                                << "_bashrc.md";
        // The whole mixed run of dots and blanks at the end goes, not just the last character.
        // Windows does not keep such endings.
        QTest::newRow("trailing dots and blanks") << "koniec. . "
                                                  << ".md"
                                                  << "koniec.md";
        QTest::newRow("blanks around") << "  środek  "
                                       << ""
                                       << "środek";
        // A name with nothing left still needs a stem, or the file would be called just ".md".
        QTest::newRow("empty") << ""
                               << ".md"
                               << "_.md";
        QTest::newRow("only blanks") << "   "
                                     << ""
                                     << "_";
        QTest::newRow("CON") << "CON"
                             << ""
                             << "CON_";
        // Windows looks at the part before the first dot, so nul.txt still means the device. The
        // underscore therefore goes before that dot and not at the end.
        QTest::newRow("nul, any case, with extension") << "nul.txt"
                                                       << ".md"
                                                       << "nul_.txt.md";
        QTest::newRow("com1") << "com1"
                              << ""
                              << "com1_";
        // The trailing blank has to go before the name is compared with the device names,
        // otherwise "LPT9 " would slip past as an ordinary name.
        QTest::newRow("LPT9 ") << "LPT9 "
                               << ""
                               << "LPT9_";
        // A device name has a single digit after COM, so a match on the first four characters
        // alone would be too wide.
        QTest::newRow("COM10 is no device") << "COM10"
                                            << ""
                                            << "COM10";
        QTest::newRow("CONSOLE is no device") << "CONSOLE"
                                              << ""
                                              << "CONSOLE";
        // The emoji is a surrogate pair in UTF-16. Its halves must not be taken for lone
        // surrogates, which the next row replaces.
        QTest::newRow("emoji kept whole") << QString::fromUtf8("dzień 🎉") << ".md" << QString::fromUtf8("dzień 🎉.md");
        // Half a pair has no valid UTF-8 form, so it becomes one underscore.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + u'x' << ""
                                        << "_x";
    }
    void safeNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, extension);
        QFETCH(QString, expected);
        QCOMPARE(exporting::safeName(name, extension), expected);
    }

    // Names over 255 bytes are cut at a whole character, numbered ones too.
    void longNamesFitInBytes_data()
    {
        // The names take 300, 400, 400 and 360 bytes in UTF-8, so each one has to be cut.
        // Characters of one to four bytes show that the limit counts bytes and not QChars: 200
        // letters of two bytes are under 255 QChars and still too long.
        QTest::addColumn<QString>("name");
        QTest::newRow("300 ASCII") << QString(300, u'a');
        QTest::newRow("200 two-byte letters") << QString(200, QChar(0x17C)); // ż
        QTest::newRow("100 four-byte characters") << QString::fromUtf8("😀").repeated(100);
        QTest::newRow("three-byte letters") << QString(120, QChar(0x20AC)); // €
    }
    void longNamesFitInBytes()
    {
        QFETCH(QString, name);
        exporting::FolderNames folder;
        const QString first = folder.take(name, QStringLiteral(".md"));
        // Taking the same name again forces a number, which needs four more bytes for " (2)". With
        // two-byte letters the first name has room for 126 of them (252 + 3 = 255), the second for
        // only 124 (248 + 4 + 3 = 255).
        const QString second = folder.take(name, QStringLiteral(".md"));
        for (const QString &n : {first, second}) {
            QVERIFY2(n.toUtf8().size() <= 255, qPrintable(QString::number(n.toUtf8().size())));
            // Guards against cutting too much. A cut at a whole character wastes at most three
            // bytes below the limit, since no character is longer than four.
            QVERIFY(n.toUtf8().size() > 240);
            // A cut through a surrogate pair would leave half a character at the end of the stem.
            QVERIFY(n.isValidUtf16());
            QVERIFY(n.endsWith(QLatin1String(".md")));
            // Without the extension and the number, what remains must be an unchanged beginning of
            // the original name.
            QVERIFY(name.startsWith(n.chopped(3).section(QStringLiteral(" (2)"), 0, 0)));
        }
        QVERIFY(second.endsWith(QLatin1String(" (2).md")));
        QVERIFY(first != second);
    }

    void duplicatesAreNumbered()
    {
        exporting::FolderNames folder;
        // A reserved name counts as taken although take() never returned it. That is why INDEX.md
        // below gets a number at its first use.
        folder.reserve(QStringLiteral("index.md"));
        QCOMPARE(folder.take(QStringLiteral("Dom")), QStringLiteral("Dom"));
        QCOMPARE(folder.take(QStringLiteral("dom")), QStringLiteral("dom (2)")); // case-insensitive systems
        // Names that differ only in case share one count, so this is the third "dom", while each
        // result keeps the spelling it was given.
        QCOMPARE(folder.take(QStringLiteral("Dom")), QStringLiteral("Dom (3)"));
        QCOMPARE(folder.take(QStringLiteral("a/b")), QStringLiteral("a_b"));
        // Clashes are judged on the cleaned name: a/b has already become a_b.
        QCOMPARE(folder.take(QStringLiteral("a_b")), QStringLiteral("a_b (2)"));
        QCOMPARE(folder.take(QStringLiteral("INDEX.md")), QStringLiteral("INDEX.md (2)"));
        // "dom (2)" is taken by the second call above. The number is added to the whole name and
        // the existing one is not raised.
        QCOMPARE(folder.take(QStringLiteral("Dom (2)")), QStringLiteral("Dom (2) (2)"));
    }

    // An outline of odd names, written and read back: the tree, each text and the index.
    void oddOutlineReadsBack()
    {
        QTemporaryDir data, out;
        const QString longName = QString(130, QChar(0x17C)); // 260 bytes
        const QList<QPair<QString, QString>> descriptions = {{"a/b", "ukośnik\r\nw nazwie"},
                                                             {"..", "kropki"},
                                                             {"CON", "urządzenie"},
                                                             {"Same", "pierwsza"},
                                                             {"same", "druga"},
                                                             {longName, "długa"},
                                                             {"", "bez nazwy"},
                                                             {"plik.md", "ze znakami * _ [x] # i \\"}};
        // Subjects 1 and 4 are named like the two files the export itself writes at the top of the
        // target, and 2 and 3 share a name. Subject 12 belongs to main subject 9, which does not
        // exist.
        QString sql = QStringLiteral("insert into lista1 (identyfikator, nazwa1) values (1, 'index.md'), (2, 'Dom'), "
                                     "(3, 'Dom'), (4, 'reminders.ics');"
                                     "insert into lista2 (identyfikator, identyfikatorlisty1, nazwa2) values "
                                     "(10, 2, 'Kuchnia'), (11, 2, 'nul'), (12, 9, 'sierota');");
        int key = 100;
        // The name and the text go into one arg() call, which fills both places in a single pass,
        // so a percent sign with a digit in the name is not taken for a place marker. The keys
        // rise from 100 in the list's order, which the index is later checked against.
        for (const auto &[name, text] : descriptions)
            sql += QStringLiteral("insert into lista3 (identyfikator, identyfikatorlisty2, nazwa3, tekst) values "
                                  "(%1, 10, %2, %3);")
                       .arg(key++)
                       .arg(sqlText(name), sqlText(text));
        sql += QStringLiteral("insert into lista3 (identyfikator, identyfikatorlisty2, nazwa3, tekst) values "
                              "(200, 11, 'pusty', '');");
        execSql(data.path() + QStringLiteral("/wexli.db"), sql);
        const auto before = snapshot(data.path());

        // This folder does not exist yet, so the export has to create it.
        const QString target = out.path() + QStringLiteral("/eksport");
        const auto result = exporting::exportNotes(data.path(), target, stamp);
        QVERIFY2(result.ok, qPrintable(result.error(false)));
        QCOMPARE(result.mains, 4);
        QCOMPARE(result.secondaries, 2); // the orphan under a missing main subject is not in the outline
        // The extra one is "pusty" under the second subject: a description with empty text still
        // counts and still gets a file.
        QCOMPARE(result.descriptions, descriptions.size() + 1);
        QCOMPARE(snapshot(data.path()), before);

        const QString cut = QString(126, QChar(0x17C)); // 252 bytes + ".md" = 255
        // The export's own index.md and reminders.ics keep their names and the subjects with the
        // same names become numbered folders. reminders.ics is expected although this test puts no
        // kal.dat into the data folder. An ending slash marks an empty folder.
        const QStringList expected = {
            QStringLiteral("Dom (2)/"),
            QStringLiteral("Dom/Kuchnia/CON_.md"),
            QStringLiteral("Dom/Kuchnia/same (2).md"),
            QStringLiteral("Dom/Kuchnia/Same.md"),
            QStringLiteral("Dom/Kuchnia/_.md"),
            QStringLiteral("Dom/Kuchnia/_ (2).md"),
            QStringLiteral("Dom/Kuchnia/a_b.md"),
            QStringLiteral("Dom/Kuchnia/plik.md.md"),
            QStringLiteral("Dom/Kuchnia/") + cut + QStringLiteral(".md"),
            QStringLiteral("Dom/nul_/pusty.md"),
            QStringLiteral("index.md"),
            QStringLiteral("index.md (2)/"),
            QStringLiteral("reminders.ics"),
            QStringLiteral("reminders.ics (2)/"),
        };
        QStringList found;
        // Hidden entries are listed too, so a leftover hidden file would make the comparison fail.
        QDirIterator it(target, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            const QString relative = QDir(target).relativeFilePath(info.filePath());
            // Empty folders show as themselves; others through their files.
            if (info.isDir() && QDir(info.filePath()).isEmpty())
                found << relative + u'/';
            else if (info.isFile())
                found << relative;
        }
        // The iterator promises no order, so both lists are sorted the same way before they are
        // compared.
        found.sort();
        QStringList sorted = expected;
        sorted.sort();
        QCOMPARE(found, sorted);

        // Each text as stored, with LF line breaks.
        const QString kitchen = target + QStringLiteral("/Dom/Kuchnia/");
        QCOMPARE(readFile(kitchen + QStringLiteral("a_b.md")), QByteArray("ukośnik\nw nazwie"));
        // Both ".." and the empty name clean to "_". The one that comes first in the outline gets
        // the plain name, the later one "_ (2)".
        QCOMPARE(readFile(kitchen + QStringLiteral("_.md")), QByteArray("kropki"));
        QCOMPARE(readFile(kitchen + QStringLiteral("same (2).md")), QByteArray("druga"));
        QCOMPARE(readFile(kitchen + QStringLiteral("_ (2).md")), QByteArray("bez nazwy"));
        QCOMPARE(readFile(kitchen + cut + QStringLiteral(".md")), QStringLiteral("długa").toUtf8());

        // The index names everything in the outline's order, with links that lead to the files.
        const QStringList index = QString::fromUtf8(readFile(target + QStringLiteral("/index.md"))).split(u'\n');
        // Lines are trimmed only for the test and kept with their indent, because two spaces per
        // level are what shows the tree.
        QStringList entries;
        for (const QString &line : index)
            if (line.trimmed().startsWith(QLatin1String("- [")))
                entries << line;
        // Four main subjects, two secondary ones, eight descriptions and "pusty" make 15 entries,
        // at positions 0 to 14.
        QCOMPARE(entries.size(), 4 + 2 + descriptions.size() + 1);
        // The label shows the name as stored, while the link uses the name on disk. Angle brackets
        // let a Markdown link hold blanks.
        QCOMPARE(entries.at(0), QStringLiteral("- [index.md](<index.md (2)/>)"));
        QCOMPARE(entries.at(1), QStringLiteral("- [Dom](<Dom/>)"));
        QCOMPARE(entries.at(2), QStringLiteral("  - [Kuchnia](<Dom/Kuchnia/>)"));
        QCOMPARE(entries.at(3), QStringLiteral("    - [a/b](<Dom/Kuchnia/a_b.md>)"));
        // The eight descriptions of Kuchnia fill positions 3 to 10, so this is the last of them.
        QCOMPARE(entries.at(10), QStringLiteral("    - [plik.md](<Dom/Kuchnia/plik.md.md>)"));
        QCOMPARE(entries.at(11), QStringLiteral("  - [nul](<Dom/nul_/>)"));
        // Position 12 is "pusty" under nul. The second Dom follows with the same label as the
        // first and is told apart only by its link.
        QCOMPARE(entries.at(13), QStringLiteral("- [Dom](<Dom (2)/>)"));
        QCOMPARE(entries.at(14), QStringLiteral("- [reminders.ics](<reminders.ics (2)/>)"));
        // An empty name would leave nothing to click on, so the label says so in words.
        QVERIFY(index.contains(QStringLiteral("    - [(no name)](<Dom/Kuchnia/_ (2).md>)")));
        for (const QString &line : entries) {
            // Takes what follows the opening "](<" and drops the closing ">)", which leaves a path
            // such as Dom/Kuchnia/a_b.md.
            const QString link = line.section(QStringLiteral("](<"), 1).chopped(2);
            QVERIFY2(QFileInfo::exists(target + u'/' + link), qPrintable(link));
        }
    }

    void markupInNamesIsEscaped()
    {
        QTemporaryDir data, out;
        execSql(data.path() + QStringLiteral("/wexli.db"),
                QStringLiteral("insert into lista1 (identyfikator, nazwa1) values (1, '*[x]_ <b> `c` #1');"));
        // The target here is a folder that exists and is empty, which the export accepts.
        const auto result = exporting::exportNotes(data.path(), out.path(), stamp);
        QVERIFY(result.ok);
        // Backslashes go into the label only. The link holds the folder's name, where the star and
        // the angle brackets are already underscores and the other signs stay as they are.
        QVERIFY(QString::fromUtf8(readFile(out.path() + QStringLiteral("/index.md")))
                    .contains(QStringLiteral("- [\\*\\[x\\]\\_ \\<b\\> \\`c\\` \\#1](<_[x]_ _b_ `c` #1/>)")));
    }

    // Whatever is wrong, nothing is written anywhere and the reason is given.
    void refusals_data()
    {
        // Each row names a setup that the test body builds, and a piece of the English message.
        // Matching the message shows that the export refused for the expected reason and not for
        // another.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("target holds a hidden file") << "hidden file"
                                                    << "is not empty";
        // A folder inside the target counts as content even when it holds no files.
        QTest::newRow("target holds an empty folder") << "empty folder"
                                                      << "is not empty";
        QTest::newRow("target is a file") << "file"
                                          << "it is not a folder";
        QTest::newRow("target inside the data folder") << "inside"
                                                       << "never writes into the data folder";
        QTest::newRow("target is the data folder through a link") << "link"
                                                                  << "never writes into the data folder";
        QTest::newRow("no notes file") << "no db"
                                       << "holds no notes file";
        // A valid database without the notes tables gets past the check that the file exists and
        // fails only when it is read.
        QTest::newRow("not a notes file") << "foreign db"
                                          << "The notes cannot be read";
        QTest::newRow("no target named") << "no target"
                                         << "No export folder";
    }
    void refusals()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QTemporaryDir data, out;
        const QString db = data.path() + QStringLiteral("/wexli.db");
        if (setup == QLatin1String("foreign db")) {
            sqlite3 *handle = nullptr;
            // Built through the engine directly, so that the file is a real database holding
            // nothing but an unrelated table.
            sqlite3_open(QFile::encodeName(db).constData(), &handle);
            sqlite3_exec(handle, "create table x (y)", nullptr, nullptr, nullptr);
            sqlite3_close(handle);
        } else if (setup != QLatin1String("no db")) {
            execSql(db, QStringLiteral("insert into lista1 (identyfikator, nazwa1) values (1, 'a');"));
        }
        // A good target by default. The two cases about the notes file leave it alone, so their
        // refusal can come only from the data folder.
        QString target = out.path() + QStringLiteral("/t");
        if (setup == QLatin1String("hidden file")) {
            QDir().mkdir(target);
            writeFile(target + QStringLiteral("/.keep"), "");
        } else if (setup == QLatin1String("empty folder")) {
            QDir().mkpath(target + QStringLiteral("/sub"));
        } else if (setup == QLatin1String("file")) {
            writeFile(target, "x");
        } else if (setup == QLatin1String("inside")) {
            // Neither of these two folders exists, so the check has to work for a path that is not
            // on disk yet.
            target = data.path() + QStringLiteral("/eksport/nowy");
        } else if (setup == QLatin1String("link")) {
            // Read as text the target lies under the output folder. Only following the link shows
            // that it is in the data folder.
            QFile::link(data.path(), out.path() + QStringLiteral("/dane"));
            target = out.path() + QStringLiteral("/dane/x");
        } else if (setup == QLatin1String("no target")) {
            target.clear();
        }
        // Taken after the setup, so the files made above belong to the state that must not change.
        const auto data0 = snapshot(data.path());
        const auto out0 = snapshot(out.path());
        // Lists folders as well, so a target folder created before the refusal is noticed even if
        // it is empty.
        const QStringList outEntries =
            QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const auto result = exporting::exportNotes(data.path(), target, stamp);
        QVERIFY(!result.ok);
        QVERIFY2(result.error(false).contains(message), qPrintable(result.error(false)));
        // The flag selects the Polish message, which must exist and must not simply repeat the
        // English one.
        QVERIFY(!result.error(true).isEmpty() && result.error(true) != result.error(false));
        // The engine's English text stays out of both.
        for (const bool polish : {true, false})
            QVERIFY2(!result.error(polish).contains(QLatin1String("no such table")), qPrintable(result.error(polish)));
        QCOMPARE(snapshot(data.path()), data0);
        QCOMPARE(snapshot(out.path()), out0);
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), outEntries);
    }

    // As while the program runs: another connection holds the file open and reads.
    void worksBesideAnOpenConnection()
    {
        QTemporaryDir data, out;
        const QString db = data.path() + QStringLiteral("/wexli.db");
        execSql(db, QStringLiteral("insert into lista1 (identyfikator, nazwa1) values (1, 'a');"));
        auto open = notes::openNotesDatabase(db);
        // A bare "begin" takes no lock in SQLite. The select starts the read, and the open
        // transaction holds it until the commit below, so the whole export runs beside it.
        sqlite3_exec(open->handle(), "begin; select * from lista1", nullptr, nullptr, nullptr);
        // Taken with the other connection already open, so its own effect on the folder is not
        // blamed on the export.
        const auto before = snapshot(data.path());
        const auto result = exporting::exportNotes(data.path(), out.path(), stamp);
        QVERIFY2(result.ok, qPrintable(result.error(false)));
        QCOMPARE(result.mains, 1);
        QCOMPARE(snapshot(data.path()), before);
        sqlite3_exec(open->handle(), "commit", nullptr, nullptr, nullptr);
    }

    void foldsAtSeventyFiveOctets()
    {
        // The line has 8 + 80 + 50 = 138 octets. After "SUMMARY:" 33 two-byte letters reach octet
        // 74 and the next would end at 76, so a fold at exactly 75 would split a letter.
        const QString text = QStringLiteral("SUMMARY:") + QString(40, QChar(0x17C)) + QString(50, u'a');
        const QByteArray folded = exporting::foldLine(text);
        QVERIFY(folded.endsWith("\r\n"));
        // Without the final line break the split gives no empty last item. The others still end in
        // CR, which does not count towards the 75 octets, while the blank that starts a
        // continuation does.
        const QList<QByteArray> lines = folded.chopped(2).split('\n');
        for (const QByteArray &line : lines) {
            const QByteArray bare = line.endsWith('\r') ? line.chopped(1) : line;
            QVERIFY(bare.size() <= 75);
            QVERIFY(QString::fromUtf8(bare).toUtf8() == bare); // no character split
        }
        QByteArray unfolded = folded.chopped(2);
        // Undoes the fold as a calendar reader does: a line break and the one blank after it
        // disappear.
        unfolded.replace("\r\n ", "");
        QCOMPARE(QString::fromUtf8(unfolded), text);
    }

    void escapesText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        // Backslashes in the text are doubled, but those added before the comma and the semicolon
        // are not: a,b;c\d becomes a\,b\;c\\d.
        QTest::newRow("comma, semicolon, backslash") << "a,b;c\\d"
                                                     << "a\\,b\\;c\\\\d";
        // The pair is one line break and gives one \n, not two.
        QTest::newRow("CR LF") << "raz\r\ndwa"
                               << "raz\\ndwa";
        QTest::newRow("lone CR") << "raz\rdwa"
                                 << "raz\\ndwa";
        // Text values in iCalendar need no escape for these two signs, and a reader would show a
        // needless backslash.
        QTest::newRow("colon and quote stay") << "12:00 \"x\""
                                              << "12:00 \"x\"";
    }
    void escapesText()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(exporting::escapeText(text), escaped);
    }

    // An independent reader (Python's icalendar) finds every reminder of
    // kal.dat with its date, its text and its alarm.
    void calendarReadsInIcalendar_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("Polish reminders") << "kal-polish.dat";
        QTest::newRow("short file") << "kal-short.dat";
        QTest::newRow("records past the last slot") << "kal-long.dat";
    }
    void calendarReadsInIcalendar()
    {
        QFETCH(QString, fixture);
        QTemporaryDir data, out;
        // No rows are needed, but the export refuses a folder without a notes file.
        execSql(data.path() + QStringLiteral("/wexli.db"), QString());
        // Texts with the characters the format escapes, and a long one to fold.
        QByteArray kal = readFile(dataPath(fixture));
        // Puts a text with special signs over the 400 bytes at index 18, the 19th record. The text
        // starts with the date 2026-03-10, then the flag 1, then the words. A file of fewer than
        // 20 records is left as it is.
        if (kal.size() >= 400 * 20) {
            const QString odd = QStringLiteral("2026-03-101Spotkanie; sala 2, piętro \\3\r\n") + QString(90, u'x');
            kal.replace(400 * 18, 400, calendar::RemindersFile::encodeRecord(odd));
        }
        writeFile(data.path() + QStringLiteral("/kal.dat"), kal);
        // The same bytes are loaded here to work out what the calendar should contain.
        common::ReminderTable table;
        calendar::RemindersFile::load(kal, table);

        const auto result = exporting::exportNotes(data.path(), out.path(), stamp);
        QVERIFY2(result.ok, qPrintable(result.error(false)));
        const QString ics = out.path() + QStringLiteral("/reminders.ics");
        const QByteArray bytes = readFile(ics);
        QVERIFY(bytes.endsWith("END:VCALENDAR\r\n"));
        // Splitting at LF leaves the CR on each line, hence 75 + 1 = 76. The piece after the last
        // LF is empty.
        for (const QByteArray &line : bytes.split('\n'))
            QVERIFY2(line.isEmpty() || (line.endsWith('\r') && line.size() <= 76), line.constData());

        // The script gets the calendar's path as its argument and prints one JSON object for each
        // event, in the file's order.
        QProcess python;
        // Debian's own Python, where python3-icalendar is installed.
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QStringLiteral(R"(
import icalendar, json, sys
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
out = []
for e in cal.walk('VEVENT'):
    alarms = [a for a in e.walk('VALARM')]
    out.append({'date': e.decoded('DTSTART').isoformat(), 'end': e.decoded('DTEND').isoformat(),
                'allday': e['DTSTART'].params.get('VALUE') == 'DATE', 'text': str(e['SUMMARY']),
                'uid': str(e['UID']), 'stamp': str(e['DTSTAMP'].to_ical().decode()),
                'alarm': [str(a['ACTION']) for a in alarms], 'alarmtext': [str(a['DESCRIPTION']) for a in alarms]})
print(json.dumps(out))
)"),
                      ics});
        QVERIFY(python.waitForFinished(60000));
        // A missing module and a calendar the module cannot parse both end here, with Python's own
        // message to tell them apart.
        QVERIFY2(python.exitCode() == 0,
                 "python3-icalendar (scripts/setup.sh --test) failed: " + python.readAllStandardError());
        const QJsonArray events = QJsonDocument::fromJson(python.readAllStandardOutput()).array();

        // Built by month and then by day and compared by index below, so the events must come in
        // this order too.
        QJsonArray expected;
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 31; ++day) {
                const QString &cell = table.cell(month, day);
                if (cell.isEmpty())
                    continue;
                // The date comes from the record's own text, not from the month and day of its
                // slot.
                const QDate date = QDate::fromString(cell.left(10), QStringLiteral("yyyy-MM-dd"));
                QVERIFY(date.isValid());
                // The reader turns an escaped \n into a plain LF, so the expected text needs the
                // same line breaks.
                const QString text = platform::LineBreaks::toLf(common::ReminderTable::reminderText(cell));
                const bool alert = common::ReminderTable::notifyFlag(cell) == QLatin1String("1");
                // The end date of an all-day event is exclusive: a reminder for 2026-03-10 ends on
                // 2026-03-11. Without the flag there is no alarm, so both alarm lists are empty.
                expected.append(QJsonObject{
                    {"date", date.toString(Qt::ISODate)},
                    {"end", date.addDays(1).toString(Qt::ISODate)},
                    {"allday", true},
                    {"text", text},
                    {"alarm", alert ? QJsonArray{"DISPLAY"} : QJsonArray{}},
                    {"alarmtext", alert ? QJsonArray{text} : QJsonArray{}},
                });
            }
        // With no reminders the comparison below would pass without checking anything.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(events.size(), expected.size());
        QSet<QString> uids;
        for (qsizetype i = 0; i < events.size(); ++i) {
            QJsonObject e = events.at(i).toObject();
            // take() removes the uid and, next, the stamp, which the expected objects do not hold.
            // What is left can then be compared as a whole.
            uids.insert(e.take(QStringLiteral("uid")).toString());
            QCOMPARE(e.take(QStringLiteral("stamp")).toString(), QStringLiteral("20261231T170509Z"));
            QCOMPARE(e, expected.at(i).toObject());
        }
        // A set drops duplicates, so equal sizes mean that no two events share a uid.
        QCOMPARE(uids.size(), events.size());
        QCOMPARE(result.reminders, int(events.size()));
    }
};

QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"
