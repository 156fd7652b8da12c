// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/Database.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The unsaved typing of the note box, kept as drafts of their descriptions
// in the notes database's note_drafts table, so that typing survives a
// kill, a power loss, the end of a session and a selection. Every function
// throws platform::DbError when the file refuses it.
//
// A draft is open while its typing is in the box: its row then names the
// description by the negated key. A draft left open when the program ended
// without a save or a question (a kill, a power loss, the end of a session)
// is what the next start offers; every other draft names its description by
// the key itself and is that description's earlier typing.
namespace notes {

// The drafts kept of each description; the oldest go first. A draft is
// typing that was never saved, and ten dropped ones of one note without a
// save between them is already unusual; the cap keeps a note of megabytes
// from multiplying the file.
constexpr int keptDrafts = 10;

struct Draft {
    qint64 id = 0;
    qint64 descriptionKey = 0;
    QString text;
    QDateTime writtenAt; // local time, to the second
    bool open = false;
};

// Writes text as the open draft of the description: a new row when draftId
// is 0, else the row draftId again (opened again if it was not). Gives the
// row's id. A new row pushes out the description's oldest beyond keptDrafts.
qint64 writeOpenDraft(const platform::Database &db, qint64 draftId, qint64 descriptionKey, const QString &text);

// The box's typing went (another entry was shown): the draft stays as that
// description's latest. Nothing happens for 0 or a row that is gone.
void settleDraft(const platform::Database &db, qint64 draftId);

// The user chose to drop the typing: its draft goes.
void discardDraft(const platform::Database &db, qint64 draftId);

// The newest draft left open by the program's last run, if any; every open
// draft is settled, so each is offered once.
std::optional<Draft> takeLeftOpenDraft(const platform::Database &db);

// The drafts of a description, newest first, open or not.
QList<Draft> draftsOf(const platform::Database &db, qint64 descriptionKey);

// Erases every draft of a description: after its note was saved or removed,
// and when the description itself is erased for good.
void eraseDrafts(const platform::Database &db, qint64 descriptionKey);

} // namespace notes
