// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/RichTextViewAccessible.h"

#include "gui/platform/RichTextView.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace platform {

namespace {

// Lets assistive tools read, select, edit and locate the text of a RichTextView. The factory
// answers for that class and returns null for other objects, which leaves them to other factories.
// Nothing is cached: each call asks the live view or its document, and offsets count a line break
// as one character. Offsets for the caret, the selection and edits are clamped to the text, and
// insertion and deletion both end in replaceText().
QAccessibleInterface *makeInterface(const QString &, QObject *object)
{
    if (auto *view = qobject_cast<RichTextView *>(object))
        return new RichTextViewAccessible(view);
    return nullptr;
}

} // namespace

RichTextViewAccessible::RichTextViewAccessible(RichTextView *view) : QAccessibleWidget(view, QAccessible::EditableText)
{
}

void RichTextViewAccessible::install()
{
    // The initialiser of a static local runs once, so the factory is registered a single time
    // although the constructor of every view calls install().
    static const bool installed = [] {
        QAccessible::installFactory(makeInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

RichTextView *RichTextViewAccessible::view() const
{
    // The cast holds because the constructor accepts nothing but a RichTextView.
    return static_cast<RichTextView *>(widget());
}

QString RichTextViewAccessible::content() const
{
    // toPlainText() swaps paragraph separators and no-break spaces one for one, so offsets into
    // this string are also document positions.
    return view()->document()->toPlainText();
}

void *RichTextViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The class has several bases, so the pointer must be cast to the requested one before it
    // becomes void*; a bare this could point at the wrong base.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    // For a read-only view this falls through to the base class, so the editing interface is not
    // offered.
    if (type == QAccessible::EditableTextInterface && !view()->isReadOnly())
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State RichTextViewAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.multiLine = true;
    s.readOnly = view()->isReadOnly();
    s.editable = !s.readOnly;
    s.selectableText = true;
    return s;
}

QString RichTextViewAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return content();
    return QAccessibleWidget::text(t);
}

void RichTextViewAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    // The view's own setText() would make this text the stored one, and changed() would then
    // report no edit.
    if (!view()->isReadOnly())
        view()->setPlainText(text);
}

void RichTextViewAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // The offsets are already zero, so a wrong index or a missing selection reports 0 to 0.
    const QTextCursor c = view()->textCursor();
    if (selectionIndex != 0 || !c.hasSelection())
        return;
    *startOffset = c.selectionStart();
    *endOffset = c.selectionEnd();
}

int RichTextViewAccessible::selectionCount() const
{
    return view()->textCursor().hasSelection() ? 1 : 0;
}

void RichTextViewAccessible::addSelection(int startOffset, int endOffset)
{
    // A text cursor holds one selection, so adding one replaces what was selected.
    setSelection(0, startOffset, endOffset);
}

void RichTextViewAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    // textCursor() hands out a copy; the view changes only when setTextCursor() puts it back. The
    // caret stays where it was.
    QTextCursor c = view()->textCursor();
    c.clearSelection();
    view()->setTextCursor(c);
}

void RichTextViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int n = characterCount();
    QTextCursor c = view()->textCursor();
    // The start becomes the anchor and the end the caret. In a text of 10 characters, 8 to 50
    // selects 8 to 10, and 8 to 3 selects backwards with the caret at 3.
    c.setPosition(qBound(0, startOffset, n));
    c.setPosition(qBound(0, endOffset, n), QTextCursor::KeepAnchor);
    view()->setTextCursor(c);
}

int RichTextViewAccessible::cursorPosition() const
{
    return view()->textCursor().position();
}

void RichTextViewAccessible::setCursorPosition(int position)
{
    QTextCursor c = view()->textCursor();
    c.setPosition(qBound(0, position, characterCount()));
    view()->setTextCursor(c);
}

QString RichTextViewAccessible::text(int startOffset, int endOffset) const
{
    const QString all = content();
    const int from = qBound(0, startOffset, int(all.size()));
    // A negative end means the end of the text, and an end before the start gives an empty string.
    // With 10 characters, 4 to -1 yields six of them, while 4 to 2 yields none.
    const int to = qBound(from, endOffset < 0 ? int(all.size()) : endOffset, int(all.size()));
    return all.mid(from, to - from);
}

int RichTextViewAccessible::characterCount() const
{
    // The document also counts its closing paragraph separator, so an empty text has a count of 1
    // and a length of 0.
    return view()->document()->characterCount() - 1;
}

QRect RichTextViewAccessible::characterRect(int offset) const
{
    const QRect local = view()->characterRect(offset);
    // Mapping an invalid rectangle would turn "not drawn" into a real place on the screen.
    if (!local.isValid())
        return QRect();
    return QRect(view()->viewport()->mapToGlobal(local.topLeft()), local.size());
}

int RichTextViewAccessible::offsetAtPoint(const QPoint &point) const
{
    return view()->characterAt(view()->viewport()->mapFromGlobal(point));
}

void RichTextViewAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    Q_UNUSED(endIndex);
    // Scrolls without moving the caret: the user's place in the text stays.
    const QRect start = view()->characterRect(qBound(0, startIndex, characterCount()));
    // The start alone decides: if its character is fully in view, nothing moves.
    if (start.isValid() && view()->viewport()->rect().contains(start))
        return;
    // The scroll bar of a QPlainTextEdit counts lines, not pixels, so a line number can be set as
    // its value.
    const QTextBlock block = view()->document()->findBlock(startIndex);
    if (block.isValid())
        view()->verticalScrollBar()->setValue(block.firstLineNumber());
}

QString RichTextViewAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // No attributes: the whole text is one run.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

void RichTextViewAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void RichTextViewAccessible::insertText(int offset, const QString &text)
{
    // With equal offsets nothing is selected, so the text is inserted and nothing is removed.
    replaceText(offset, offset, text);
}

void RichTextViewAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    if (view()->isReadOnly())
        return;
    const int n = characterCount();
    // A separate cursor on the document leaves the user's selection out of the edit. insertText()
    // replaces what this cursor has selected, and an empty text just deletes it.
    QTextCursor c(view()->document());
    c.setPosition(qBound(0, startOffset, n));
    c.setPosition(qBound(0, endOffset, n), QTextCursor::KeepAnchor);
    c.insertText(text);
}

} // namespace platform
