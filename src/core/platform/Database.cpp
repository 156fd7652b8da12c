// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/Database.h"

#include "core/platform/Cursor.h"

#include <QFile>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

// Wraps an SQLite connection and reports engine failures as exceptions, and separately judges a
// database file by its raw bytes without the engine. Database::open yields the connection; exec
// and scalar then prepare, bind and step a statement that finalizes itself on leaving scope.
// Failures pass through DbError with the extended result code, which isDamage and isReadFailure
// sort afterwards. The connection also keeps a list of non-owned cursors, so that they can finish
// reading before a write and learn when the connection goes. inspectSqliteFile needs no connection
// and is of use before one is opened.
DbError::DbError(const QString &message, int code, Action action, const QString &file)
    : std::runtime_error(message.toStdString()), m_message(message), m_code(code), m_action(action), m_file(file)
{
}

DbError DbError::fromEngine(sqlite3 *db, int code, Action action)
{
    // The connection's message describes its most recent call only. If another call has replaced
    // the code since, the generic text for the code is used, so that message and code do not
    // contradict each other.
    const bool latest = db && sqlite3_extended_errcode(db) == code;
    const QString text = QString::fromUtf8(latest ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    const char *file = db ? sqlite3_db_filename(db, "main") : nullptr;
    return DbError(text, code, action, file ? QString::fromUtf8(file) : QString());
}

bool isDamage(int code)
{
    // The low byte of an extended code is its primary code: 267 & 0xff gives 11, SQLITE_CORRUPT.
    // The short read is compared in full, because its primary code is SQLITE_IOERR, which also
    // covers failures that say nothing about the pages.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || code == SQLITE_IOERR_SHORT_READ;
}

bool isReadFailure(int code)
{
    return code == SQLITE_IOERR_READ;
}

void SqliteCloser::operator()(sqlite3 *db) const
{
    // The v2 form accepts a connection that still has unfinalized statements and puts off the real
    // close until the last of them is finalized, so a Statement may outlive its Database.
    sqlite3_close_v2(db);
}

void StatementFinalizer::operator()(sqlite3_stmt *stmt) const
{
    sqlite3_finalize(stmt);
}

Database::Database(SqliteHandle db, QString path) : m_db(std::move(db)), m_path(std::move(path))
{
}

// This body runs before m_db is destroyed, so the cursors are told while the handle is still open.
Database::~Database()
{
    // Cursors may outlive the connection (members destroyed in any order).
    for (Cursor *cursor : m_cursors)
        cursor->connectionGone();
}

void Database::attach(Cursor *cursor) const
{
    // The pointer is not owned. A cursor has to be detached before it dies, or completeReads and
    // the destructor would call into a dead object.
    m_cursors.push_back(cursor);
}

void Database::detach(Cursor *cursor) const
{
    m_cursors.erase(std::remove(m_cursors.begin(), m_cursors.end(), cursor), m_cursors.end());
}

void Database::completeReads() const
{
    // The loop walks m_cursors directly, so readAll must not attach or detach a cursor on this
    // connection.
    for (const Cursor *cursor : m_cursors)
        cursor->readAll();
}

std::unique_ptr<Database> Database::open(const QString &path, bool create)
{
    sqlite3 *raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // SQLite usually hands back a handle even when opening fails, and it must be closed. Taking
    // ownership before the check covers the throw below as well.
    SqliteHandle db(raw);
    if (rc != SQLITE_OK) {
        const int code = raw ? sqlite3_extended_errcode(raw) : rc;
        const QString text = QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        throw DbError(text, code, DbError::Action::Open, path);
    }
    // From here on, calls return extended codes. fromEngine compares its code with the extended
    // one, and isDamage and isReadFailure look for extended values, so all three depend on this.
    sqlite3_extended_result_codes(raw, 1);
    // Another program's write (a sync tool, the sqlite3 shell) takes
    // milliseconds; a lock held longer is reported rather than waited out.
    // One second keeps a refused action to one short pause of the window.
    sqlite3_busy_timeout(raw, 1000);
    return std::unique_ptr<Database>(new Database(std::move(db), path));
}

QString Database::lastError() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db.get()));
}

int Database::lastErrorCode() const
{
    return sqlite3_extended_errcode(m_db.get());
}

bool Database::readOnly() const
{
    return sqlite3_db_readonly(m_db.get(), "main") == 1;
}

Statement Database::prepare(const QString &sql) const
{
    sqlite3_stmt *raw = nullptr;
    // The UTF-8 copy is named so that its buffer and its size come from the same object, alive
    // during the call.
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db.get(), utf8.constData(), int(utf8.size()), &raw, nullptr) != SQLITE_OK)
        throw DbError::fromEngine(m_db.get(), lastErrorCode(), DbError::Action::Prepare);
    // SQLite reports success with a null statement for text that holds only blanks or comments.
    if (!raw)
        throw DbError(QStringLiteral("empty statement"), 0, DbError::Action::Prepare, m_path);
    return Statement(raw);
}

void Database::bind(sqlite3_stmt *stmt, const QVariantList &params)
{
    // SQLite numbers parameters from 1, the list from 0. On a newly prepared statement, parameters
    // beyond the end of the list stay NULL; a list that is too long fails with a range error and
    // throws.
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params.at(i);
        int rc = SQLITE_OK;
        switch (v.typeId()) {
        case QMetaType::UnknownType: rc = sqlite3_bind_null(stmt, i + 1); break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::Bool: rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong()); break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes at once; the local array is gone before
            // the statement is stepped.
            rc = sqlite3_bind_blob64(stmt, i + 1, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // A null QString is deliberately let through to be bound as text, while other null
            // values reaching this branch become SQL NULL.
            if (v.isNull() && v.typeId() != QMetaType::QString) {
                rc = sqlite3_bind_null(stmt, i + 1);
                break;
            }
            const QByteArray utf8 = v.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt, i + 1, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
        }
        }
        // The function is static, so the connection for the error text is fetched from the
        // statement.
        if (rc != SQLITE_OK)
            throw DbError::fromEngine(sqlite3_db_handle(stmt), rc, DbError::Action::Bind);
    }
}

QVariant Database::columnValue(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_NULL: return QVariant();
    case SQLITE_BLOB:
        // The bytes are copied, so the value outlives the next step and the statement. A
        // zero-length blob has a null pointer here but still gives a QByteArray variant, distinct
        // from the invalid one for NULL.
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                                   sqlite3_column_bytes(stmt, column)));
    default: {
        // The text is fetched before its length, since this call may convert the value and the
        // length must be that of the UTF-8 form. Passing the length keeps embedded zero bytes.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
    }
    }
}

void Database::exec(const QString &sql, const QVariantList &params) const
{
    Statement stmt = prepare(sql);
    bind(stmt.get(), params);
    int rc;
    // Stepping to the end matters even though rows are discarded: the statement is complete only
    // at SQLITE_DONE.
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        throw DbError::fromEngine(m_db.get(), rc,
                                  sqlite3_stmt_readonly(stmt.get()) ? DbError::Action::Read : DbError::Action::Write);
}

// A NULL in the first row and a result without rows both come back as an invalid QVariant, so a
// caller cannot tell them apart. Further rows are not stepped to.
QVariant Database::scalar(const QString &sql, const QVariantList &params) const
{
    Statement stmt = prepare(sql);
    bind(stmt.get(), params);
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW)
        return columnValue(stmt.get(), 0);
    if (rc != SQLITE_DONE)
        throw DbError::fromEngine(m_db.get(), rc, DbError::Action::Read);
    return {};
}

bool Database::holdsText(const QString &table, const QString &column, qint64 rowid, const QString &text) const
{
    // Identifiers cannot be bound as parameters, so they are quoted, with inner quotes doubled:
    // a"b becomes "a""b". The name is taken by value because replace changes it in place.
    const auto quoted = [](QString name) {
        return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    };
    Statement stmt = prepare(QStringLiteral("select %1 from %2 where rowid = ?").arg(quoted(column), quoted(table)));
    sqlite3_bind_int64(stmt.get(), 1, rowid);
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_DONE)
        return false;
    if (rc != SQLITE_ROW)
        throw DbError(lastError(), lastErrorCode());
    const int type = sqlite3_column_type(stmt.get(), 0);
    // Numbers and NULL do not count as holding text, even if they would print alike: an integer 5
    // against "5" gives false.
    if (type != SQLITE_TEXT && type != SQLITE_BLOB)
        return false;
    const char *bytes = static_cast<const char *>(sqlite3_column_blob(stmt.get(), 0));
    const qsizetype size = sqlite3_column_bytes(stmt.get(), 0);
    const QByteArray utf8 = text.toUtf8();
    // The common case compares bytes without decoding. An empty value may have a null pointer, so
    // size 0 is settled before memcmp.
    if (utf8.size() == size && (size == 0 || std::memcmp(utf8.constData(), bytes, size_t(size)) == 0))
        return true;
    // Catches bytes that differ but read the same: a stored single byte FF decodes to U+FFFD,
    // whose UTF-8 form has three bytes, so the comparison above fails and this one matches.
    return QString::fromUtf8(bytes, size) == text;
}

namespace {

quint32 be32(const unsigned char *p)
{
    // Each byte is widened to unsigned before shifting; a plain byte would become an int, and 0x80
    // or more shifted by 24 would not fit it. Bytes 00 00 10 00 give 4096.
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// A journal or log that SQLite would play back into the file when it opens it.
// Read without blocking: only regular files get here.
bool recoveryPending(const QString &path, bool writeAheadLog)
{
    const QByteArray name =
        QFile::encodeName(path + (writeAheadLog ? QStringLiteral("-wal") : QStringLiteral("-journal")));
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st = {};
    unsigned char head[8];
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const ssize_t got = regular && !writeAheadLog ? ::pread(fd, head, sizeof head, 0) : 0;
    ::close(fd);
    if (!regular)
        return false;
    // For a log, its size alone decides, which is why its head is not read above.
    if (writeAheadLog)
        return st.st_size > 0;
    static const unsigned char magic[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    // A journal may stay behind after a commit, emptied or with a zeroed head, depending on the
    // journal mode. Neither matches, so only a journal with its full marker counts as pending.
    return got == ssize_t(sizeof magic) && std::memcmp(head, magic, sizeof magic) == 0;
}

// The first of the files the engine opens beside a database that is there
// but not a regular file: a named pipe would hold the engine for ever.
QString irregularCompanion(const QString &path)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString companion = path + QLatin1String(suffix);
        struct stat st = {};
        // stat follows links, so a link to a regular file passes. A companion that does not exist
        // fails the call and passes too.
        if (::stat(QFile::encodeName(companion).constData(), &st) == 0 && !S_ISREG(st.st_mode))
            return companion;
    }
    return {};
}

} // namespace

SqliteFileFacts inspectSqliteFile(const QString &path)
{
    SqliteFileFacts facts;
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so that a named pipe in the file's place cannot hold the
    // caller; the type is checked before any byte is read.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        // A link to a missing file counts as missing: the file is made
        // where the link points.
        if (error == ENOENT) {
            // Checked even without a database file, since the engine would meet the same companion
            // when creating one.
            facts.detail = irregularCompanion(path);
            facts.kind =
                facts.detail.isEmpty() ? SqliteFileFacts::Kind::Missing : SqliteFileFacts::Kind::CompanionNotRegular;
        } else {
            facts.kind = SqliteFileFacts::Kind::Unreadable;
            facts.detail = QString::fromLocal8Bit(std::strerror(error));
            facts.errorNumber = error;
        }
        return facts;
    }
    struct stat st = {};
    unsigned char header[100];
    ssize_t got = 0;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular)
        got = ::pread(fd, header, sizeof header, 0);
    // Saved before close, which may overwrite errno. The value means something only when the read
    // returned a negative count.
    const int readError = errno;
    ::close(fd);
    if (!regular) {
        facts.kind = SqliteFileFacts::Kind::NotRegular;
        return facts;
    }
    if (got < 0) {
        facts.kind = SqliteFileFacts::Kind::Unreadable;
        facts.detail = QString::fromLocal8Bit(std::strerror(readError));
        facts.errorNumber = readError;
        return facts;
    }
    const qint64 size = st.st_size;
    facts.detail = irregularCompanion(path);
    if (!facts.detail.isEmpty()) {
        facts.kind = SqliteFileFacts::Kind::CompanionNotRegular;
        return facts;
    }
    if (size == 0) {
        facts.kind = SqliteFileFacts::Kind::Empty;
        return facts;
    }

    static const char magic[] = "SQLite format 3";
    // sizeof includes the terminating zero, so a full comparison covers 16 bytes. A shorter file
    // is compared as far as it goes: one holding just "SQLit" passes here and is reported as cut
    // short below.
    const size_t compared = std::min<size_t>(size_t(got), sizeof magic);
    if (std::memcmp(header, magic, compared) != 0) {
        facts.kind = SqliteFileFacts::Kind::NotSqlite;
        return facts;
    }
    // Damaged holds provisionally: each early return from here on sets the kind of damage, and
    // only the end of the function turns it into Sound.
    facts.kind = SqliteFileFacts::Kind::Damaged;
    if (got < qint64(sizeof header)) {
        facts.damage = SqliteFileFacts::Damage::CutShort;
        return facts;
    }

    // The header's fields as the file format defines them.
    const quint32 storedPageSize = quint32(header[16]) << 8 | header[17];
    // 65536 does not fit the two-byte field and is stored as 1. Otherwise the bytes are the size
    // itself: 10 00 gives 4096.
    const qint64 pageSize = storedPageSize == 1 ? 65536 : storedPageSize;
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 1000 & 999 is
    // 992 and fails.
    const bool pageSizeValid = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    const bool versionsValid = header[18] >= 1 && header[18] <= 2 && header[19] >= 1 && header[19] <= 2;
    const bool fractionsValid = header[21] == 64 && header[22] == 32 && header[23] == 32;
    // Byte 20 is the space reserved at the end of each page. At least 480 bytes must remain
    // usable, so a 512-byte page may reserve at most 32.
    if (!pageSizeValid || !versionsValid || !fractionsValid || pageSize - header[20] < 480) {
        facts.damage = SqliteFileFacts::Damage::Header;
        return facts;
    }
    facts.applicationId = be32(header + 68);
    facts.userVersion = be32(header + 60);
    facts.writeAheadLog = header[18] == 2 && header[19] == 2;
    facts.recoveryPending = recoveryPending(path, facts.writeAheadLog);

    // A playback may change the length; until then it says nothing.
    if (!facts.recoveryPending) {
        // The page count in the header is kept by every writer since 2010
        // and is valid when the two change counters agree.
        const quint32 pages = be32(header + 28);
        const bool pagesValid = pages > 0 && be32(header + 24) == be32(header + 92);
        // With a valid count of 10 pages of 4096 bytes, anything under 40960 bytes is cut short,
        // and a longer file passes. Without a valid count only whole pages can be checked: 36864
        // bytes pass, 37000 do not.
        if (size < pageSize || (pagesValid ? size < qint64(pages) * pageSize : size % pageSize != 0)) {
            facts.damage = SqliteFileFacts::Damage::CutShort;
            return facts;
        }
    }
    facts.kind = SqliteFileFacts::Kind::Sound;
    return facts;
}

} // namespace platform
