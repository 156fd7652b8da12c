// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlinePanel.h"

#include "core/common/Captions.h"
#include "core/notes/Drafts.h"
#include "core/notes/WriteFailure.h"
#include "gui/notes/DraftBar.h"
#include "gui/notes/DraftKeeper.h"
#include "gui/platform/MessageBox.h"
#include "gui/platform/RichTextView.h"

#include <QListWidget>

using namespace notes;
using common::caption;

namespace {

QString descriptionName(const platform::Database *db, qint64 key)
{
    try {
        return db->scalar(QStringLiteral("select nazwa3 from lista3 where identyfikator = ?"), {key}).toString();
    } catch (const platform::DbError &) {
        return QString();
    }
}

} // namespace

void OutlinePanel::showText(const QString &text, qint64 key)
{
    m_drafts->drop();
    c.teksty->setText(text);
    m_drafts->shown(key);
}

bool OutlinePanel::mayEnd()
{
    if (!m_drafts->unsaved())
        return true;
    // At the end of a session nobody can answer: the typing stays as a draft.
    if (platform::MessageBox::sessionEnding()) {
        keepTyping();
        return true;
    }
    using platform::MessageBox::Answer;
    const QString question =
        caption("Tekst opisu „%1” nie został zapisany. Zapisać go przed zakończeniem programu?",
                "The text of the description “%1” has not been saved. Save it before the program ends?")
            .arg(descriptionName(m_outline.database(), m_drafts->key()));
    switch (platform::MessageBox::show(m_window, question, platform::MessageBox::Buttons::SaveDiscardCancel)) {
    case Answer::Save:
        if (listIndex(3) < 0) {
            platform::MessageBox::show(m_window, textNotSavedMessage(descriptionNotFoundReason()));
            return false;
        }
        return zapisztekst_Click(0);
    case Answer::Discard: m_drafts->discard(); return true;
    default: return false;
    }
}

void OutlinePanel::keepTyping()
{
    m_drafts->keep();
}

// A draft is offered when its description is still listed and the typing
// differs from what it stores; one whose description is in the trash stays
// among that description's drafts.
void OutlinePanel::offerLeftDraft()
{
    const platform::Database *db = m_outline.database();
    try {
        const std::optional<Draft> left = takeLeftOpenDraft(*db);
        if (!left)
            return;
        const QVariant stored =
            db->scalar(QStringLiteral("select tekst from lista3 where identyfikator = ?"), {left->descriptionKey});
        if (stored.isValid() && stored.toString() == left->text) {
            discardDraft(*db, left->id);
            return;
        }
        if (!m_outline.placeOf(left->descriptionKey))
            return;
        m_leftDraftId = left->id;
        m_leftDraftKey = left->descriptionKey;
        m_draftBar->offer(descriptionName(db, left->descriptionKey), left->writtenAt);
    } catch (const platform::DbError &e) {
        // Start-up goes on; the draft stays in the file.
        qWarning("The drafts of note texts could not be read: %s", qUtf8Printable(e.message()));
    }
}

// Selects the draft's description, then puts the draft into the box as
// typing: it is saved only when the user saves it.
void OutlinePanel::insertLeftDraft()
{
    const platform::Database *db = m_outline.database();
    std::optional<Draft> draft;
    std::optional<Place> place;
    try {
        for (const Draft &d : draftsOf(*db, m_leftDraftKey))
            if (d.id == m_leftDraftId)
                draft = d;
        if (draft)
            place = m_outline.placeOf(m_leftDraftKey);
    } catch (const platform::DbError &e) {
        platform::MessageBox::show(
            m_window,
            caption("Szkicu nie można wstawić: %1.", "The draft cannot be inserted: %1.").arg(failureReason(*db, e)));
        return;
    }
    if (!draft || !place) {
        platform::MessageBox::show(m_window,
                                   caption("Szkicu nie można wstawić: jego opisu nie ma już w notatkach.",
                                           "The draft cannot be inserted: its description is no longer in the notes."));
        return;
    }
    if (m_drafts->key() != draft->descriptionKey) {
        SearchStep step;
        step.mainPosition = place->mainPosition;
        step.secondaryPosition = place->secondaryPosition;
        step.descriptionPosition = place->descriptionPosition;
        wybieraj(step);
        // A selection that failed has said why.
        if (m_drafts->key() != draft->descriptionKey)
            return;
    }
    if (m_drafts->unsaved()) {
        // Typing of its own since the start stays as a draft too.
        m_drafts->drop();
        m_drafts->shown(draft->descriptionKey);
    }
    c.teksty->setTypedText(draft->text);
    c.teksty->colorAll(noteTextColor);
    m_drafts->resume(draft->id);
    m_leftDraftId = 0;
    focusTeksty();
}
