// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/wexli.h"
#include "core/common/DateText.h"
#include "core/common/SettingsFile.h"
#include "core/platform/Clock.h"
#include "gui/platform/Twips.h"
#include "support/WindowSupport.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QLocale>
#include <QScreen>
#include <QTest>
#include <QtEndian>

#include <sqlite3.h>

using namespace testsupport;

namespace {

QListWidget *mainList(const wexli *w)
{
    return control<QListWidget>(w, QStringLiteral("List"), 1);
}

// Positions count from 1, so position 10 reads bytes 9 to 12 of the array. The length is not
// checked here: b must hold at least position + 3 bytes.
qint32 le32At(const QByteArray &b, int position)
{
    return qFromLittleEndian<qint32>(b.constData() + position - 1);
}

// Reads two bytes, again counted from 1: position 90 means bytes 89 and 90, the last two of a
// 91-byte settings file.
qint16 le16At(const QByteArray &b, int position)
{
    return qFromLittleEndian<qint16>(b.constData() + position - 1);
}

// Turns the three tables into one text that a case can compare whole. A column ends in "|", a row
// in a line break and a table in "--", so a table without rows still adds a line. Sorting by the
// first column makes the text independent of the order of insertion. A NULL column comes out as
// empty text.
QString tableDump(const QString &dbPath)
{
    sqlite3 *db = nullptr;
    // Opened read-only, so that looking at the file can neither create nor alter it.
    sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QString out;
    for (const char *sql :
         {"select * from lista1 order by 1", "select * from lista2 order by 1", "select * from lista3 order by 1"}) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                out += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i))) + u'|';
            out += u'\n';
        }
        sqlite3_finalize(stmt);
        out += QStringLiteral("--\n");
    }
    sqlite3_close(db);
    return out;
}

// The date of a start as wexli.dat holds it: the system's short date, cut or
// padded with blanks to ten characters.
QByteArray storedDate(const QDate &date)
{
    // Cutting and padding together give ten characters whatever the locale: "12/22/26" gets two
    // blanks behind it. Latin-1 then makes one byte of each character, so the field keeps its
    // width in the file.
    return QLocale::system()
        .toString(date, QLocale::ShortFormat)
        .left(10)
        .leftJustified(10, QLatin1Char(' '))
        .toLatin1();
}

// The short date differs from system to system, so the cases compare with a literal such as
// 22.12.2026 on a Polish system only; elsewhere storedDate gives the expected value.
bool polishLocale()
{
    return QLocale::system().language() == QLocale::Polish;
}

} // namespace

// Runs the main window's start and close against a data folder of its own and then reads the
// database and the settings file byte by byte. The clock is fixed before each case, since a start
// writes the date; cases that need another day move it on with advanceDays.
class TestStartup final : public QObject {
    Q_OBJECT
public:
    // These cases pin the English texts a start-up shows with no settings
    // file, so the desktop speaks English (only the messages' language).
    static void initMain() { qputenv("LANGUAGE", "en_US"); }

private slots:
    void init() { platform::Clock::setNow(QDateTime(QDate(2026, 12, 22), QTime(9, 0))); }
    void cleanup() { platform::Clock::setNow({}); }

    void freshFolderIsSeededAndSettingsCreated()
    {
        DataFolder data;
        auto w = startProgram();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(items(mainList(w.get())), QStringList{QStringLiteral("notka")});
        // One row in each table: a main subject, a secondary subject and a description that refer
        // to each other through key 1. The "||" at the end is a last column without text.
        QCOMPARE(tableDump(data.file(QStringLiteral("wexli.db"))),
                 QStringLiteral("1|notka|\n--\n1|1|notka2|\n--\n1|1|notka3||\n--\n"));

        const QByteArray dat = readFile(data.file(QStringLiteral("wexli.dat")));
        QCOMPARE(dat.size(), 91);
        const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
        // Halved as a real number and then rounded, so an odd width in twips gives the nearest
        // whole number instead of being cut.
        QCOMPARE(le32At(dat, 1), qRound(platform::Twips::fromPixelsX(screenWidth) / 2.0));
        // mid counts from 0, so 39 is position 40, where the ten bytes of the date begin.
        QCOMPARE(dat.mid(39, 10), storedDate(QDate(2026, 12, 22)));
        if (polishLocale())
            QCOMPARE(dat.mid(39, 10), QByteArray("22.12.2026"));
        // The desktop's language: 1 Polish, 0 English.
        QCOMPARE(le16At(dat, 90), qint16(polishLocale() ? 1 : 0));
        // Blanks the three fields checked above, left edge, date and language; what remains of a
        // new file must be all zeros.
        QByteArray rest = dat;
        for (auto [pos, width] : {std::pair{1, 4}, {40, 10}, {90, 2}})
            rest.replace(pos - 1, width, QByteArray(width, '\0'));
        QCOMPARE(rest, QByteArray(91, '\0'));
        // The mask keeps the read bits of group and others, and none may be set: the notes and
        // settings are readable by their owner alone.
        for (const char *name : {"wexli.db", "wexli.dat"})
            QCOMPARE(QFile::permissions(data.file(QLatin1String(name))) & (QFile::ReadGroup | QFile::ReadOther),
                     QFile::Permissions());
    }

    void existingOutlineIsListedInKeyOrder()
    {
        // The keys go in out of order, so a list in order of insertion would begin with b instead
        // of a.
        DataFolder data;
        execSql(data.file(QStringLiteral("wexli.db")),
                QStringLiteral("insert into lista1 values (50, 'b'), (2, 'a'), (900000, 'c');"));
        // Showing the window selects 'a', which has no secondary subjects to show.
        MessageBoxRecorder boxes;
        auto w = startProgram();
        QVERIFY(w);
        QCOMPARE(items(mainList(w.get())),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        // The one chosen is the row of the lowest key.
        QCOMPARE(selectedText(mainList(w.get())), QStringLiteral("a"));
        const QString dump = tableDump(data.file(QStringLiteral("wexli.db")));
        QVERIFY2(dump.startsWith(QStringLiteral("2|a|\n")), qPrintable(dump));
        // Three rows of lista1 and three "--" lines make six line breaks; a seeded row in any
        // table would add a seventh.
        QCOMPARE(dump.count(u'\n'), 6); // nothing seeded
    }

    void secondInstanceEndsAndChangesNothing()
    {
        DataFolder data;
        // The first window has to stay alive until the end of the case, or the second start would
        // find the folder free and succeed.
        auto first = startProgram();
        QVERIFY(first);
        const QByteArray dat = readFile(data.file(QStringLiteral("wexli.dat")));
        const QByteArray db = readFile(data.file(QStringLiteral("wexli.db")));
        platform::Clock::advanceDays(1); // a second start would write the new date
        wexli second;
        QVERIFY(!second.Form_Load());
        QVERIFY(!second.isVisible());
        QCOMPARE(readFile(data.file(QStringLiteral("wexli.dat"))), dat);
        QCOMPARE(readFile(data.file(QStringLiteral("wexli.db"))), db);
    }

    void sameDayKeepsDateNewDayRewritesIt()
    {
        DataFolder data;
        const QString dat = data.file(QStringLiteral("wexli.dat"));
        {
            // The block destroys the window before the next start; otherwise that start would be a
            // second instance and end at once.
            auto w = startProgram();
            QVERIFY(w);
        }
        QByteArray bytes = readFile(dat);
        bytes.replace(0, 4, QByteArray("\x11\x22\x00\x00", 4)); // a mark outside the date
        writeFile(dat, bytes);
        {
            auto w = startProgram();
            QVERIFY(w);
        }
        // The whole file is compared, so the mark in the left edge has to survive the second start
        // as well as the date.
        QCOMPARE(readFile(dat), bytes);
        platform::Clock::advanceDays(1);
        {
            auto w = startProgram();
            QVERIFY(w);
        }
        QCOMPARE(readFile(dat).mid(39, 10), storedDate(QDate(2026, 12, 23)));
        if (polishLocale())
            QCOMPARE(readFile(dat).mid(39, 10), QByteArray("23.12.2026"));
    }

    void closeWithAutoStartOffWritesSettingsAndEnds()
    {
        DataFolder data;
        const QString dat = data.file(QStringLiteral("wexli.dat"));
        // The filler 0xAA makes a stray write visible, as neither zeros nor plausible values would
        // hide in it. The language at position 90 is then set to 1.
        QByteArray before(91, char(0xAA));
        before.replace(89, 2, QByteArray("\x01\x00", 2));
        writeFile(dat, before);
        auto w = startProgram();
        QVERIFY(w);
        w->move(150, 90);
        // Lets the events of the move arrive before the window closes and its place is saved.
        QTest::qWait(10);
        QVERIFY(w->close());
        QVERIFY(!w->isVisible());
        const QByteArray after = readFile(dat);
        QCOMPARE(after.size(), 91);
        // Compared with where the window really is, not with 150 and 90, because the window system
        // may place it differently.
        QCOMPARE(le32At(after, 1), platform::Twips::fromPixelsX(w->pos().x()));
        QCOMPARE(le32At(after, 10), platform::Twips::fromPixelsY(w->pos().y()));
        // These two bytes still hold the filler, so neither the start nor the close replaced them.
        QCOMPARE(le16At(after, 60), qint16(0xAAAA));
        QCOMPARE(le16At(after, 90), qint16(1));
        // Nothing outside the written fields (and the calendar's own 20 and 30) changed.
        QByteArray a = after, b = before;
        // Blanks the same fields on both sides. They take 38 of the 91 bytes, so the last
        // comparison covers the other 53.
        for (auto [pos, width] :
             {std::pair{1, 4}, {10, 4}, {20, 4}, {30, 4}, {40, 10}, {60, 2}, {70, 4}, {80, 4}, {90, 2}}) {
            a.replace(pos - 1, width, QByteArray(width, '\0'));
            b.replace(pos - 1, width, QByteArray(width, '\0'));
        }
        QCOMPARE(a, b);
    }

    void unusableDatabaseIsLeftUntouched_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("text file") << QByteArray("my notes, not a database\n") << "is not a notes database";
        QTest::newRow("random bytes") << QByteArray(5000, char(0x5A)) << "is not a notes database";
        // An SQLite file of some other program.
        QTest::newRow("other tables") << QByteArray() << "does not hold a notebook";
    }
    void unusableDatabaseIsLeftUntouched()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        DataFolder data;
        const QString db = data.file(QStringLiteral("wexli.db"));
        // Empty bytes mark the row whose file is a real SQLite database with a foreign table. It
        // is built here and read back, so that the comparison after the start has its exact
        // content.
        if (bytes.isEmpty()) {
            sqlite3 *raw = nullptr;
            sqlite3_open(db.toUtf8().constData(), &raw);
            sqlite3_exec(raw, "create table accounts (id integer, amount real); insert into accounts values (1, 2.5);",
                         nullptr, nullptr, nullptr);
            sqlite3_close(raw);
            bytes = readFile(db);
        } else {
            writeFile(db, bytes);
        }
        MessageBoxRecorder boxes;
        // Form_Load is called directly, so that its refusal can be checked as a return value.
        wexli w;
        QVERIFY(!w.Form_Load());
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().contains(message), qPrintable(boxes.texts.first()));
        QVERIFY(boxes.texts.first().contains(db));
        QCOMPARE(readFile(db), bytes);
        QVERIFY(!QFile::exists(data.file(QStringLiteral("wexli.dat"))));
        // SQLite names its rollback journal this way; one left behind would mean that a write to
        // the foreign file had begun.
        QVERIFY(!QFile::exists(db + QStringLiteral("-journal")));
    }

    void placeOffEveryScreenIsBroughtBack()
    {
        DataFolder data;
        Module1::Settings s;
        // Twips, 1440 to the inch: at 15 to a pixel this is some 133,000 pixels to the right and
        // 60,000 above the screen.
        s.mainLeft = 2000000;
        s.mainTop = -900000;
        s.lastRunDate = QStringLiteral("22.12.2026");
        common::SettingsFile f;
        QVERIFY(f.open(data.file(QStringLiteral("wexli.dat")), nullptr));
        f.writeAll(s);
        // Closed before the start, which opens the same file itself.
        f.close();
        auto w = startProgram();
        QVERIFY(w);
        // The upper left corner of the frame has to lie in the usable area; the rest of the window
        // is not checked.
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(w->frameGeometry().topLeft()));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
