// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/Export.h"

#include "core/common/ReminderTable.h"
#include "core/common/SystemReason.h"
#include "core/notes/WriteFailure.h"
#include "core/calendar/RemindersFile.h"
#include "core/export/Calendar.h"
#include "core/export/SafeNames.h"
#include "core/platform/LineBreaks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <memory>

namespace exporting {

namespace {

// Copies the notes outline and the reminders into a new tree of Markdown files with an index and
// one calendar file. exportNotes fixes the order: it reads the reminders, opens the database
// through Writer, prepares the target, then writes the outline, the index and the calendar.
// Helpers report trouble by throwing Failure, which exportNotes catches and turns into the result.
// What was written before a failure stays on disk, and the outline counts tell how far it got.
constexpr QFile::Permissions folderMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions fileMode = QFile::ReadOwner | QFile::WriteOwner;

// Carries the message in both languages because the language is chosen only later, by
// ExportResult::error().
struct Failure {
    QString polish, english;
};

// Only the Polish text is searched for %1, so the English one must have the same markers. A null b
// means that no second value was given; a text with %2 needs a b that is not null, though it may
// be empty.
[[noreturn]] void fail(const char *polish, const char *english, const QString &a = {}, const QString &b = {})
{
    QString p = QString::fromUtf8(polish), e = QString::fromUtf8(english);
    if (p.contains(QLatin1String("%1"))) {
        p = b.isNull() ? p.arg(a) : p.arg(a, b);
        e = b.isNull() ? e.arg(a) : e.arg(a, b);
    }
    throw Failure{p, e};
}

// The same with the reason b in both languages: the system's and the
// engine's own texts are not in the interface language.
[[noreturn]] void fail(const char *polish, const char *english, const QString &a, const QString &whyPolish,
                       const QString &whyEnglish)
{
    throw Failure{QString::fromUtf8(polish).arg(a, whyPolish), QString::fromUtf8(english).arg(a, whyEnglish)};
}

// The caller must pass an errno saved right after the failed call, since later calls may change
// it.
[[noreturn]] void failSystem(const char *polish, const char *english, const QString &a, int error)
{
    fail(polish, english, a, common::systemReason(error, true), common::systemReason(error, false));
}

// The nearest folder of path that exists, resolved, with the rest appended:
// where path would really be once created.
QString resolvedPath(const QString &path)
{
    QString existing = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    QString rest;
    // With only /home/a in place, /home/a/x/y ends as existing "/home/a" and rest "/x/y". The root
    // ends the walk, as it has no parent to go on to.
    while (!QFileInfo::exists(existing) && existing != QLatin1String("/")) {
        rest = u'/' + QFileInfo(existing).fileName() + rest;
        existing = QFileInfo(existing).absolutePath();
    }
    // canonicalFilePath() is empty when the path cannot be resolved; the unresolved one is used
    // then.
    const QString real = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((real.isEmpty() ? existing : real) + rest);
}

bool inside(const QString &path, const QString &folder)
{
    // The slash at the end keeps /data2 from counting as inside /data. The root already ends with
    // one.
    return path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

// Makes every check before it creates anything, so a refused target leaves the disk as it was. An
// existing empty folder is used as it stands and keeps its permissions.
void makeTarget(const QString &target, const QString &dataFolder)
{
    if (target.isEmpty())
        fail("Nie podano folderu eksportu.", "No export folder was given.");
    const QFileInfo info(target);
    if (info.exists() && !info.isDir())
        fail("Eksport nie może zapisać do %1: to nie jest folder.",
             "The export cannot write into %1: it is not a folder.", target);
    // Both sides are resolved, so a target that reaches the data folder through a link or ".." is
    // refused too.
    if (inside(resolvedPath(target), resolvedPath(dataFolder)))
        fail("Eksport nie zapisuje w folderze danych %1. Wybierz folder poza nim.",
             "The export never writes into the data folder %1. Choose a folder outside it.", dataFolder);
    if (info.exists()) {
        // Hidden and system entries count as well; otherwise a folder holding only dot files would
        // pass as empty.
        if (!QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            fail("Folder %1 nie jest pusty. Eksport zapisuje tylko do nowego albo pustego folderu.",
                 "The folder %1 is not empty. The export writes only into a new or empty folder.", target);
        if (!QFileInfo(target).isWritable())
            fail("Nie można zapisać w folderze %1.", "The folder %1 cannot be written to.", target);
        return;
    }
    const QString parent = QFileInfo(QDir::cleanPath(QDir::current().absoluteFilePath(target))).absolutePath();
    // Missing parents are made with default permissions and only the target itself gets
    // folderMode. mkdir() fails on an existing name, so a folder that appeared since the check is
    // refused.
    if (!QDir().mkpath(parent) || !QDir().mkdir(QDir::cleanPath(QDir::current().absoluteFilePath(target)), folderMode))
        fail("Nie można utworzyć folderu %1.", "The folder %1 cannot be created.", target);
}

// The parent must exist and the name must be new. An existing folder is an error here, because
// FolderNames is meant to give each subject its own.
void makeFolder(const QString &path)
{
    if (!QDir().mkdir(path, folderMode))
        fail("Nie można utworzyć folderu %1.", "The folder %1 cannot be created.", path);
}

// A new file (never one that is there, nor through a link) with its bytes.
void writeNewFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QFile buffers what it writes, so a full disk may show up only at flush(); the write counts
    // as done only after both succeed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, fileMode) || file.write(bytes) != bytes.size()
        || !file.flush()) {
        // Saved before close(), which may set errno itself.
        const int error = errno;
        file.close();
        failSystem("Nie można zapisać pliku %1: %2", "The file %1 cannot be written: %2", path, error);
    }
    file.close();
}

// Owns the connection. The destructor also ends the read transaction that Writer::open() began,
// whether the export finished or threw.
struct Db {
    sqlite3 *db = nullptr;
    ~Db()
    {
        if (db) {
            sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
    }
    [[noreturn]] void failed(const QString &path) const
    {
        // SQLite leaves a handle even after most failed opens, and the message is read from it. A
        // null handle means there was no memory for one.
        const platform::DbError error(QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory"),
                                      db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM);
        const notes::WriteFailure kind = notes::writeFailure(error);
        fail("Nie można odczytać notatek z pliku %1: %2", "The notes cannot be read from %1: %2", path,
             notes::shortReason(kind, error, true), notes::shortReason(kind, error, false));
    }
};

// Finalizing a null statement does nothing, so a Writer whose open() stopped halfway can still be
// destroyed.
struct Statement {
    sqlite3_stmt *s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

QString columnText(sqlite3_stmt *s, int column)
{
    // The text must be fetched before its length: sqlite3_column_bytes() then counts the UTF-8
    // bytes just returned. An SQL NULL becomes an empty string.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(s, column)) : QString();
}

// A link text in Markdown: the characters that would make it markup escaped.
QString markdownText(const QString &name)
{
    QString out;
    for (const QChar c : name) {
        if (c == u'\n' || c == u'\r' || c == u'\t')
            out += u' ';
        else if (QStringLiteral("\\`*_[]<>#!|~&").contains(c))
            out += u'\\' + QString(c);
        else
            out += c;
    }
    return out.trimmed().isEmpty() ? QStringLiteral("(no name)") : out;
}

QString markdownLink(const QString &name, const QString &target)
{
    // The angle brackets let the target contain blanks and round brackets.
    return u'[' + markdownText(name) + QStringLiteral("](<") + target + QStringLiteral(">)");
}

// Reads the outline and writes it out. open() must succeed before writeOutline() is called,
// because it prepares the three statements, one per level, that the nested loops run again for
// each parent.
class Writer {
public:
    Writer(const QString &dbPath, const QString &target) : m_dbPath(dbPath), m_target(target) { }

    void open()
    {
        const QByteArray name = QFile::encodeName(m_dbPath);
        // Read-only: the engine never rolls back or creates anything beside the file.
        if (sqlite3_open_v2(name.constData(), &m_db.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
            != SQLITE_OK)
            m_db.failed(m_dbPath);
        // The running program holds its write lock briefly; wait for it.
        sqlite3_busy_timeout(m_db.db, 10000);
        // One read transaction: the export is one moment of the outline.
        if (sqlite3_exec(m_db.db, "begin; select count(*) from lista1", nullptr, nullptr, nullptr) != SQLITE_OK)
            m_db.failed(m_dbPath);
        prepare(m_mains, "select identyfikator, nazwa1 from lista1 order by identyfikator");
        prepare(m_secondaries,
                "select identyfikator, nazwa2 from lista2 where identyfikatorlisty1 = ? order by identyfikator");
        prepare(m_descriptions,
                "select identyfikator, nazwa3, tekst from lista3 where identyfikatorlisty2 = ? "
                "order by identyfikator");
    }

    void writeOutline(ExportResult &result, QByteArray &index)
    {
        FolderNames top;
        // These two files are written into the same folder after the outline, so no main subject
        // may take their names.
        top.reserve(QStringLiteral("index.md"));
        top.reserve(QStringLiteral("reminders.ics"));
        while (step(m_mains.s)) {
            const qint64 mainKey = sqlite3_column_int64(m_mains.s, 0);
            const QString mainName = columnText(m_mains.s, 1);
            const QString mainFolder = top.take(mainName);
            makeFolder(m_target + u'/' + mainFolder);
            index += (QStringLiteral("- ") + markdownLink(mainName, mainFolder + u'/') + u'\n').toUtf8();
            ++result.mains;

            // Names must differ only within one folder, so each main subject starts with a fresh
            // set, and so does each secondary subject below.
            FolderNames seconds;
            // SQLite refuses to bind to a statement that has been stepped and not reset. The reset
            // comes first in each round, also after the previous parent's rows have run out.
            sqlite3_reset(m_secondaries.s);
            sqlite3_bind_int64(m_secondaries.s, 1, mainKey);
            while (step(m_secondaries.s)) {
                const qint64 secondaryKey = sqlite3_column_int64(m_secondaries.s, 0);
                const QString secondaryName = columnText(m_secondaries.s, 1);
                const QString secondaryFolder = mainFolder + u'/' + seconds.take(secondaryName);
                makeFolder(m_target + u'/' + secondaryFolder);
                index +=
                    (QStringLiteral("  - ") + markdownLink(secondaryName, secondaryFolder + u'/') + u'\n').toUtf8();
                ++result.secondaries;

                FolderNames files;
                sqlite3_reset(m_descriptions.s);
                sqlite3_bind_int64(m_descriptions.s, 1, secondaryKey);
                while (step(m_descriptions.s)) {
                    const QString name = columnText(m_descriptions.s, 1);
                    const QString file = secondaryFolder + u'/' + files.take(name, QStringLiteral(".md"));
                    writeNewFile(m_target + u'/' + file,
                                 platform::LineBreaks::toLf(columnText(m_descriptions.s, 2)).toUtf8());
                    index += (QStringLiteral("    - ") + markdownLink(name, file) + u'\n').toUtf8();
                    // Counted only once the file is written, so after a failure the number matches
                    // the files that are complete.
                    ++result.descriptions;
                }
            }
        }
    }

private:
    void prepare(Statement &statement, const char *sql)
    {
        if (sqlite3_prepare_v2(m_db.db, sql, -1, &statement.s, nullptr) != SQLITE_OK)
            m_db.failed(m_dbPath);
    }
    // True means that a row is ready and false that the rows have ended. Anything else throws, so
    // a read error cannot pass for the end of the list and give a shortened export.
    bool step(sqlite3_stmt *s)
    {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            m_db.failed(m_dbPath);
        return false;
    }

    QString m_dbPath, m_target;
    Db m_db; // declared before the statements: they finalize first
    Statement m_mains, m_secondaries, m_descriptions;
};

} // namespace

ExportResult exportNotes(const QString &dataFolder, const QString &target, const QDateTime &stamp)
{
    ExportResult result;
    try {
        const QString dbPath = QDir(dataFolder).filePath(QStringLiteral("wexli.db"));
        // Checked beforehand so that a wrong data folder gets a plain message instead of the
        // engine's.
        if (!QFileInfo(dbPath).isFile())
            fail("W folderze danych %1 nie ma pliku notatek wexli.db.",
                 "The data folder %1 holds no notes file wexli.db.", dataFolder);
        // The reminders are read first, as plain bytes; a missing file is an empty calendar.
        common::ReminderTable reminders;
        QFile kal(QDir(dataFolder).filePath(QStringLiteral("kal.dat")));
        if (kal.exists()) {
            if (!kal.open(QIODevice::ReadOnly))
                failSystem("Nie można odczytać przypomnień z pliku %1: %2", "The reminders cannot be read from %1: %2",
                           kal.fileName(), errno);
            calendar::RemindersFile::load(kal.readAll(), reminders);
        }
        // The notes are opened before anything is made: a file that cannot be read leaves no folder behind.
        const QString root = QDir::cleanPath(QDir::current().absoluteFilePath(target));
        Writer outline(dbPath, root);
        outline.open();
        makeTarget(target, dataFolder);
        QByteArray index = "# wexli\n\n";
        index +=
            QStringLiteral("Notes and reminders exported on %1. The reminders: [reminders.ics](<reminders.ics>).\n\n")
                .arg(stamp.toString(QStringLiteral("yyyy-MM-dd HH:mm")))
                .toUtf8();
        outline.writeOutline(result, index);
        // The index comes after the outline because its links are collected along the way.
        writeNewFile(root + QStringLiteral("/index.md"), index);
        const CalendarText ics = calendarText(reminders, stamp);
        writeNewFile(root + QStringLiteral("/reminders.ics"), ics.bytes);
        result.reminders = ics.events;
        result.unreadableReminders = ics.skipped;
        // Set last, so a throw from any step before leaves it false.
        result.ok = true;
    } catch (const Failure &f) {
        result.polishError = f.polish;
        result.englishError = f.english;
    }
    return result;
}

} // namespace exporting
