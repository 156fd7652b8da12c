// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/notes/NoteVersions.h"

#include "core/notes/Schema.h"
#include "core/notes/Trash.h"
#include "core/platform/Clock.h"

#include <sqlite3.h>

namespace notes::versions {

namespace {

constexpr int previewLength = 120;

QString tableOf(Earlier::Kind kind)
{
    return kind == Earlier::Kind::Draft ? QStringLiteral("note_drafts") : QStringLiteral("note_versions");
}

} // namespace

void keep(const platform::Database &db, qint64 descriptionKey)
{
    // Kept as the bytes stored: unchanged whatever they hold, and the size
    // is then read from the row's header, not from the text.
    db.exec(QStringLiteral("insert into note_versions (description_key, tekst, saved_at) select identyfikator, "
                           "cast(ifnull(tekst, '') as blob), ? from lista3 where identyfikator = ?"),
            {platform::Clock::now().toSecsSinceEpoch(), descriptionKey});
}

void prune(const platform::Database &db, qint64 descriptionKey)
{
    // The newest stays whatever its size; older ones go past the count or
    // once together they pass the size. Their pages are freed as they are;
    // the next writes take them first, and erasing for good overwrites them.
    const trash::CopiedElsewhere freed(db);
    // The sizes are taken before the window sees the rows, which would copy them.
    db.exec(QStringLiteral("delete from note_versions where id in (select id from (select id, row_number() over "
                           "(order by id desc) as n, sum(bytes) over (order by id desc) as total from (select id, "
                           "length(tekst) as bytes from note_versions where description_key = ?1)) where n > 1 and "
                           "(n > ?2 or total > ?3))"),
            {descriptionKey, keptVersions, keptVersionBytes});
}

QList<Earlier> earlier(const platform::Database &db, qint64 descriptionKey)
{
    QList<Earlier> result;
    // substr reads only the start of a long text.
    platform::Statement stmt = db.prepare(
        QStringLiteral("select 0, id, saved_at, substr(tekst, 1, ?2) from note_versions where description_key = ?1 "
                       "union all select 1, id, written_at, substr(tekst, 1, ?2) from note_drafts where "
                       "description_key in (?1, -?1) order by 3 desc, 2 desc"));
    platform::Database::bind(stmt.get(), {descriptionKey, previewLength});
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        Earlier e;
        e.kind = sqlite3_column_int(stmt.get(), 0) ? Earlier::Kind::Draft : Earlier::Kind::Version;
        e.id = sqlite3_column_int64(stmt.get(), 1);
        e.at = QDateTime::fromSecsSinceEpoch(sqlite3_column_int64(stmt.get(), 2));
        // A preview cut inside a character loses that character.
        QString preview = platform::Database::columnValue(stmt.get(), 3).toString();
        if (preview.endsWith(QChar::ReplacementCharacter))
            preview.chop(1);
        preview.replace(QLatin1String("\r\n"), QLatin1String(" "));
        for (QChar &c : preview)
            if (c.category() == QChar::Other_Control)
                c = QLatin1Char(' ');
        e.preview = preview;
        result.append(e);
    }
    if (rc != SQLITE_DONE)
        throw platform::DbError(db.lastError(), db.lastErrorCode());
    return result;
}

QString text(const platform::Database &db, const Earlier &which)
{
    const QVariant value =
        db.scalar(QStringLiteral("select tekst from %1 where id = ?").arg(tableOf(which.kind)), {which.id});
    return value.toString();
}

} // namespace notes::versions
