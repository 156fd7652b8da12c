#include "core/notes/Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace notes {

namespace {

const char schemaSql[] = R"sql(
create table lista1 (
    identyfikator integer primary key autoincrement,
    nazwa1 text not null default ''
);
create table lista2 (
    identyfikator integer primary key autoincrement,
    identyfikatorlisty1 integer not null default 0,
    nazwa2 text not null default ''
);
create table lista3 (
    identyfikator integer primary key autoincrement,
    identyfikatorlisty2 integer not null default 0,
    nazwa3 text not null default '',
    tekst longtext not null default ''
);
create index lista2_identyfikatorlisty1 on lista2 (identyfikatorlisty1, identyfikator, nazwa2);
create index lista3_identyfikatorlisty2 on lista3 (identyfikatorlisty2, identyfikator, nazwa3);
)sql";

QString tr(const char *text)
{
    return QCoreApplication::translate("notes", text);
}

} // namespace

void createSchema(sqlite3 *db)
{
    char *error = nullptr;
    const QByteArray sql = QByteArray("begin;") + schemaSql
                           + QByteArray("pragma application_id = ") + QByteArray::number(applicationId)
                           + QByteArray("; pragma user_version = ") + QByteArray::number(schemaVersion)
                           + QByteArray("; commit;");
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
        throw platform::DbError(message);
    }
}

std::unique_ptr<platform::Database> openNotesDatabase(const QString &path)
{
    const QFileInfo info(path);
    const bool fresh = !info.exists() || info.size() == 0;
    if (!fresh) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw NotesFileError(tr("The notes file %1 cannot be read: %2").arg(path, file.errorString()));
        if (file.read(16) != QByteArray("SQLite format 3\0", 16))
            throw NotesFileError(tr("The file %1 is not a notes database. It was left as it is; move it away "
                                    "to start with an empty notebook.")
                                     .arg(path));
    } else if (!info.exists()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw NotesFileError(tr("The notes file %1 cannot be created: %2").arg(path, file.errorString()));
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    auto db = platform::Database::open(path, false);
    const qlonglong tables = db->scalar(QStringLiteral(
        "select count(*) from sqlite_master where type = 'table' and name in ('lista1', 'lista2', 'lista3')")).toLongLong();
    const qlonglong objects = db->scalar(QStringLiteral(
        "select count(*) from sqlite_master where name not like 'sqlite_%'")).toLongLong();
    if (tables == 0 && objects == 0) {
        createSchema(db->handle());
    } else if (tables != 3) {
        throw NotesFileError(tr("The database %1 does not hold a notebook. It was left as it is; move it away "
                                "to start with an empty notebook.")
                                 .arg(path));
    }
    registerSqlFunctions(db->handle());
    return db;
}

} // namespace notes
