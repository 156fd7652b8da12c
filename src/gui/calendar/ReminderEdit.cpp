// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/calendar/ReminderEdit.h"

#include "core/platform/CodePage.h"
#include "core/platform/LineBreaks.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>

#include <limits>

namespace {

// Screens text at two points. Key presses, input method commits and pasted or dropped data ask
// admissible() before insertion for the part that may go in. keepStorable() runs after a document
// change, tests the added range again and replaces it if anything must go, which also covers text
// put in by the box's setters. Both price a line break as two characters. m_loading lifts the
// length limit for a stored text, and m_correcting keeps the correction from setting off another
// one.
bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// A character the stored form can carry, line breaks aside.
bool storable(QChar c)
{
    return c == QLatin1Char('\t') || (c.unicode() >= 0x20 && platform::CodePage::canEncode(c));
}

} // namespace

ReminderEdit::ReminderEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    // Pressing Tab moves the focus on, so it does not type a tab, although storable() accepts one.
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Connected after the box's own handlers: they have seen the change
    // before this one corrects it.
    connect(document(), &QTextDocument::contentsChange, this, &ReminderEdit::keepStorable);
}

// Expects LF breaks only: "a\nb" has 3 characters and one break, so it counts as 4. Text with CR
// LF would be counted too long, which is why toLf() comes first where the text may hold CR.
int ReminderEdit::storedLength(const QString &plain)
{
    return int(plain.size() + plain.count(QLatin1Char('\n')));
}

QString ReminderEdit::storedText() const
{
    return platform::LineBreaks::toCrLf(toPlainText());
}

void ReminderEdit::setStoredText(const QString &text)
{
    const QScopedValueRollback loading(m_loading, true);
    setPlainText(platform::LineBreaks::toLf(text));
}

// The insertion replaces the selection, so the selection's length is added back to the room. With
// a limit of 10, 9 stored and 2 of them selected, the room is 3; of "x\ny" (1 + 2 + 1) the part
// "x\n" is returned and refused is set. After an over-long stored text the room can be negative,
// and then nothing fits.
QString ReminderEdit::admissible(const QString &text, bool *refused) const
{
    const QString plain = platform::LineBreaks::toLf(text);
    QString kept;
    kept.reserve(plain.size());
    for (QChar c : plain)
        if (c == QLatin1Char('\n') || storable(c))
            kept.append(c);
    const QTextCursor cursor = textCursor();
    QString selected = cursor.selectedText();
    // selectedText() separates paragraphs with U+2029, which storedLength() would count as one
    // character instead of two.
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    int room = m_maxLength - storedLength(toPlainText()) + storedLength(selected);
    int take = 0;
    for (; take < kept.size(); ++take) {
        const int cost = kept[take] == QLatin1Char('\n') ? 2 : 1;
        if (cost > room)
            break;
        room -= cost;
    }
    *refused = take < plain.size();
    return kept.left(take);
}

void ReminderEdit::keyPressEvent(QKeyEvent *event)
{
    const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = newLine ? QStringLiteral("\n") : event->text();
    // Backspace, Delete and control combinations carry no text or a control character; they skip
    // the test and still work in a full box.
    const bool printable = newLine || (!typed.isEmpty() && typed.at(0).unicode() >= 0x20 && typed.at(0) != QChar(0x7F));
    if (printable) {
        bool refused = false;
        const QString fit = admissible(typed, &refused);
        if (refused) {
            QApplication::beep();
            if (!fit.isEmpty())
                insertPlainText(fit);
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ReminderEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // While a composition is still open nothing is committed, so there is nothing to test yet.
    if (event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    bool refused = false;
    const QString fit = admissible(event->commitString(), &refused);
    if (refused)
        QApplication::beep();
    QInputMethodEvent changed(event->preeditString(), event->attributes());
    changed.setCommitString(fit, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&changed);
}

bool ReminderEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText();
}

void ReminderEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    bool refused = false;
    const QString fit = admissible(source->text(), &refused);
    if (refused)
        QApplication::beep();
    // Inserting an empty string would still delete the selection, so it is left alone when nothing
    // fits.
    if (!fit.isEmpty())
        insertPlainText(fit);
}

void ReminderEdit::keepStorable(int position, int, int added)
{
    if (m_correcting || added <= 0)
        return;
    QTextDocument *doc = document();
    // The document ends in a paragraph separator of its own that is no text.
    const int end = qMin(position + added, doc->characterCount() - 1);
    if (end <= position)
        return;
    QString inserted;
    for (int i = position; i < end; ++i)
        inserted.append(doc->characterAt(i));
    // A stored text comes back whole, however long its line breaks make it.
    int room = m_loading
        ? std::numeric_limits<int>::max()
        : m_maxLength - storedLength(toPlainText()) + storedLength(platform::LineBreaks::toLf(inserted));
    QString kept;
    kept.reserve(inserted.size());
    for (QChar c : inserted) {
        if (!isLineBreak(c) && !storable(c))
            continue;
        const int cost = isLineBreak(c) ? 2 : 1;
        // The first character that does not fit ends the text, even if a shorter one follows: with
        // room for 1, "\na" leaves nothing, not "a".
        if (cost > room)
            break;
        room -= cost;
        // A paragraph separator goes back in as the line break it was.
        kept.append(c == QChar::ParagraphSeparator ? QLatin1Char('\n') : c);
    }
    // Characters are kept one for one, so equal sizes mean that none was left out.
    if (kept.size() == inserted.size())
        return;
    const QScopedValueRollback correcting(m_correcting, true);
    // No undo step may bring back what is taken out here: the history ends
    // at a corrected change.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    cursor.setPosition(position);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.insertText(kept);
    doc->setUndoRedoEnabled(undo);
    if (!m_loading)
        QApplication::beep();
}
