// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/DraftKeeper.h"

#include "core/notes/Drafts.h"
#include "core/platform/Database.h"
#include "gui/platform/RichTextView.h"

#include <QTextDocument>

namespace {

// A file held by another program makes each try wait for its lock; the
// next one comes after a longer rest.
constexpr int retryMs = 10000;

// Saves typing to the database as drafts. A change in the box's document restarts a single-shot
// timer, and its timeout runs pause(), which writes the open draft or discards one that is no
// longer needed. m_key is the description being typed in and m_draftId its open draft, 0 for none.
// drop() and discard() clear both, so shown() has to name a description before typing is kept
// again. A DbError is logged and not passed on.
void logFailure(const char *what, const platform::DbError &e)
{
    qWarning("The draft of the note text was not %s: %s", what, qUtf8Printable(e.message()));
}

} // namespace

DraftKeeper::DraftKeeper(platform::RichTextView *box, QObject *parent) : QObject(parent), m_box(box)
{
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &DraftKeeper::pause);
    // Only the timer is touched per key; the text is looked at once typing rests.
    connect(box->document(), &QTextDocument::contentsChange, this, [this] {
        // Starting a running timer begins its wait anew: keys 500 ms apart cause one write, 2000
        // ms after the last. It also cuts short a longer retry wait.
        if (m_key)
            m_pause.start(pauseMs);
    });
}

bool DraftKeeper::unsaved() const
{
    return m_key != 0 && m_box->changed();
}

void DraftKeeper::pause()
{
    if (!m_db)
        return;
    writeLeftBehind();
    bool written = true;
    if (unsaved()) {
        written = write();
    } else if (m_draftId) {
        // Typed back to what is stored: nothing is unsaved any more.
        try {
            notes::discardDraft(*m_db, m_draftId);
            // Cleared only after the removal succeeded, so a failed one is repeated with the same
            // id.
            m_draftId = 0;
        } catch (const platform::DbError &e) {
            logFailure("removed", e);
            written = false;
        }
    }
    if (!written || !m_leftBehind.isEmpty())
        retryLater();
}

bool DraftKeeper::write()
{
    try {
        // The returned id goes into the next write, so that it continues the same draft. If the
        // call throws, the old id stays.
        m_draftId = notes::writeOpenDraft(*m_db, m_draftId, m_key, m_box->storedText());
        return true;
    } catch (const platform::DbError &e) {
        logFailure("written", e);
        return false;
    }
}

// Works from the oldest entry on and stops at the first failure; that entry and those after it
// wait for the next try.
void DraftKeeper::writeLeftBehind()
{
    while (!m_leftBehind.isEmpty()) {
        const Unwritten &u = m_leftBehind.first();
        try {
            const qint64 id = notes::writeOpenDraft(*m_db, u.draftId, u.key, u.text);
            notes::settleDraft(*m_db, id);
        } catch (const platform::DbError &e) {
            logFailure("written", e);
            return;
        }
        m_leftBehind.removeFirst();
    }
}

void DraftKeeper::retryLater()
{
    // A wait already running is left as it is, since its timeout does the retry too.
    if (!m_pause.isActive())
        m_pause.start(retryMs);
}

// Has to run while the box still holds the old text, because write() and the left-behind copy read
// it from there. A written draft is settled, a refused one is queued with its key and id, and a
// draft with nothing unsaved is discarded.
void DraftKeeper::drop()
{
    m_pause.stop();
    if (m_db && unsaved()) {
        if (write()) {
            try {
                notes::settleDraft(*m_db, m_draftId);
            } catch (const platform::DbError &e) {
                // Still open: the next start offers it, which loses nothing.
                logFailure("settled", e);
            }
        } else {
            m_leftBehind.append({m_key, m_draftId, m_box->storedText()});
        }
    } else if (m_db && m_draftId) {
        try {
            notes::discardDraft(*m_db, m_draftId);
        } catch (const platform::DbError &e) {
            logFailure("removed", e);
        }
    }
    m_key = 0;
    m_draftId = 0;
    if (!m_leftBehind.isEmpty())
        retryLater();
}

void DraftKeeper::stored()
{
    m_pause.stop();
    m_box->markStored();
    m_draftId = 0;
    // Typing queued for the same description would otherwise be written as a draft by a later
    // retry, although the file now stores a newer text.
    m_leftBehind.removeIf([this](const Unwritten &u) { return u.key == m_key; });
    if (!m_db || !m_key)
        return;
    try {
        notes::eraseDrafts(*m_db, m_key);
    } catch (const platform::DbError &e) {
        logFailure("removed", e);
    }
}

void DraftKeeper::discard()
{
    m_pause.stop();
    if (m_db && m_draftId) {
        try {
            notes::discardDraft(*m_db, m_draftId);
        } catch (const platform::DbError &e) {
            logFailure("removed", e);
        }
    }
    m_draftId = 0;
    m_key = 0;
}

void DraftKeeper::keep()
{
    m_pause.stop();
    if (!m_db)
        return;
    writeLeftBehind();
    if (unsaved())
        write();
}
