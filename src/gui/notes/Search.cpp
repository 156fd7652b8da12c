// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlinePanel.h"

#include "gui/platform/DesignColours.h"
#include "gui/platform/RichTextView.h"

#include <QLineEdit>

namespace {

constexpr quint32 textColour = platform::DesignColours::noteText;
constexpr quint32 markColour = platform::DesignColours::searchMark;

// Sets the flag again however the block is left.
class RestoreAutoSelect final {
public:
    explicit RestoreAutoSelect(bool &flag) : m_flag(flag) { }
    ~RestoreAutoSelect() { m_flag = true; }
    RestoreAutoSelect(const RestoreAutoSelect &) = delete;
    RestoreAutoSelect &operator=(const RestoreAutoSelect &) = delete;

private:
    bool &m_flag;
};

// Clears the kind however the block is left.
class RestoreKind final {
public:
    explicit RestoreKind(notes::SearchKind &kind) : m_kind(kind) { }
    ~RestoreKind() { m_kind = notes::SearchKind::None; }
    RestoreKind(const RestoreKind &) = delete;
    RestoreKind &operator=(const RestoreKind &) = delete;

private:
    notes::SearchKind &m_kind;
};

} // namespace

void OutlinePanel::SzukajOpis_Click()
{
    searchStep(notes::SearchKind::Descriptions);
}

void OutlinePanel::SzukajTekst_Click()
{
    searchStep(notes::SearchKind::Texts);
}

// The focus the step itself moves to the match does not end its search.
void OutlinePanel::Text1_LostFocus()
{
    if (m_showingMatch != notes::SearchKind::Texts)
        m_outline.endSearch(notes::SearchKind::Texts);
}

void OutlinePanel::Text2_LostFocus()
{
    if (m_showingMatch != notes::SearchKind::Descriptions)
        m_outline.endSearch(notes::SearchKind::Descriptions);
}

// One press: the next match is selected at every level, and a text search
// marks the term in its note. Without a term the box is emptied; without a
// match it keeps the focus. A step that failed twice shows nothing.
void OutlinePanel::searchStep(notes::SearchKind kind)
{
    const bool texts = kind == notes::SearchKind::Texts;
    QLineEdit *box = texts ? c.Text1 : c.Text2;
    using Outcome = notes::SearchStep::Outcome;
    const notes::SearchStep step = m_outline.search(kind, box->text());
    if (step.outcome == Outcome::Refused) {
        box->clear();
        box->setFocus();
        return;
    }
    if (texts)
        c.teksty->colorAll(textColour);
    if (step.outcome == Outcome::NoMatch)
        box->setFocus();
    if (step.outcome != Outcome::Found)
        return;
    m_showingMatch = kind;
    RestoreKind restore(m_showingMatch);
    wybieraj(step);
    if (texts)
        zaznacz(step.term);
}

void OutlinePanel::wybieraj(const notes::SearchStep &found)
{
    showText(found.text, 0);
    RestoreAutoSelect restore(autoSelectDescription);
    autoSelectDescription = false;
    setListIndex(1, found.mainPosition);
    setListIndex(2, found.secondaryPosition);
    autoSelectDescription = true;
    setListIndex(3, found.descriptionPosition);
}

void OutlinePanel::zaznacz(const QString &term)
{
    const int length = int(term.size());
    int start = 0;
    int at;
    // The next look starts one character past the end of an occurrence, so
    // one that follows at once stays unmarked.
    while (length > 0 && (at = c.teksty->find(term, start)) >= 0) {
        c.teksty->setSelStart(at);
        c.teksty->setSelLength(length);
        c.teksty->setSelColor(markColour);
        start = at + length + 1;
    }
    focusTeksty();
}
