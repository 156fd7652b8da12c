// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/RichTextView.h"

#include "core/platform/LineBreaks.h"

#include "gui/platform/RichTextViewAccessible.h"
#include "gui/platform/Twips.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace platform {

namespace {

// A run without a blank longer than this is wrapped anywhere (see adaptWrapping).
constexpr qsizetype longestWrappedWord = 1000;

// A paragraph whose look is worked out; new paragraphs have -1.
constexpr int decorated = 1;
constexpr int undecorated = -1;

bool blank(QChar c)
{
    return c.unicode() == u' ' || c.isSpace();
}

// Looks at every (longestWrappedWord / 2)-th character only: a longer run
// holds two of them with no blank between, and ordinary text has a blank
// within a few characters of each.
bool hasLongRun(QStringView text)
{
    constexpr qsizetype step = longestWrappedWord / 2;
    const qsizetype n = text.size();
    for (qsizetype p = 0; p + step < n; p += step) {
        if (blank(text[p]) || blank(text[p + step]))
            continue;
        qsizetype q = p + 1;
        while (q < p + step && !blank(text[q]))
            ++q;
        if (q < p + step)
            continue;
        qsizetype from = p;
        while (from > 0 && !blank(text[from - 1]))
            --from;
        qsizetype to = p + step;
        while (to < n && !blank(text[to]))
            ++to;
        if (to - from > longestWrappedWord)
            return true;
        p = to - step; // the run is short; go on after it
    }
    return false;
}

} // namespace

RichTextView::RichTextView(QWidget *parent) : QPlainTextEdit(parent)
{
    RichTextViewAccessible::install();
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int from, int, int added) { contentsChanging(from, added); });
}

void RichTextView::contentsChanging(int from, int added)
{
    if (!m_formatting) {
        m_plainValid = false;
        // The characters after the change are as they were.
        const int after = qMax(0, length() - (from + added));
        m_editFrom = m_editFrom < 0 ? from : qMin(m_editFrom, from);
        m_editAfter = m_editAfter < 0 ? after : qMin(m_editAfter, after);
    }
    if (!m_decorator)
        return;
    // Paragraphs inside a changed range are new ones, or kept their text
    // when only colours changed; the two at its ends may have new text.
    const QTextBlock first = document()->findBlock(from);
    const QTextBlock last = document()->findBlock(from + added);
    if (first.isValid())
        decorate(first);
    if (last.isValid() && last != first)
        decorate(last);
}

const QString &RichTextView::plain() const
{
    if (!m_plainValid) {
        // toRawText, unlike toPlainText, keeps no-break spaces as they are.
        m_plain = LineBreaks::toLf(document()->toRawText());
        m_plainValid = true;
    }
    return m_plain;
}

QString RichTextView::text() const
{
    return LineBreaks::toCrLf(plain());
}

QString RichTextView::storedText() const
{
    if (m_editFrom < 0)
        return m_stored;
    const QString &shown = plain();
    return LineBreaks::restore(m_stored, shown, m_editFrom, shown.size() - m_editAfter);
}

void RichTextView::setText(const QString &text)
{
    adaptWrapping(text, true);
    // The new text takes the caret's character format; start from none so
    // that no colour of the old text carries over.
    QTextCursor c = textCursor();
    c.clearSelection();
    c.setCharFormat(QTextCharFormat());
    setTextCursor(c);
    // The document takes every kind of line break as a paragraph end itself.
    setPlainText(text);
    m_stored = text;
    m_editFrom = m_editAfter = -1;
    m_plain = QString(); // the last note's copy need not wait for the next look
    m_plainValid = false;
    m_partColors = false;
    if (m_designColor.isValid() && palette().color(QPalette::Text) != m_designColor) {
        QPalette p = palette();
        p.setColor(QPalette::Text, m_designColor);
        setPalette(p);
    }
    decorateVisible();
}

void RichTextView::setTypedText(const QString &text)
{
    QString given = std::move(m_stored);
    setText(text);
    m_stored = std::move(given);
    m_editFrom = 0;
    m_editAfter = 0;
}

bool RichTextView::changed() const
{
    return m_editFrom >= 0 && storedText() != m_stored;
}

void RichTextView::markStored()
{
    m_stored = storedText();
    m_editFrom = m_editAfter = -1;
}

int RichTextView::length() const
{
    return document()->characterCount() - 1;
}

int RichTextView::selStart() const
{
    return textCursor().selectionStart();
}

void RichTextView::setSelStart(int position)
{
    QTextCursor c = textCursor();
    c.setPosition(qBound(0, position, length()));
    setTextCursor(c);
}

int RichTextView::selLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void RichTextView::setSelLength(int count)
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    c.setPosition(qBound(start, start + qMax(0, count), length()), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void RichTextView::setSelColor(quint32 value)
{
    QTextCursor c = textCursor();
    if (!c.hasSelection())
        return;
    if (c.selectionStart() == 0 && c.selectionEnd() >= length()) {
        // The whole text: one colour for the view instead of a format on
        // every character, which takes seconds on a long note.
        clearPartColors();
        setBaseColor(value);
        return;
    }
    QTextCharFormat format;
    format.setForeground(winColor(value));
    m_formatting = true;
    c.mergeCharFormat(format);
    m_formatting = false;
    m_partColors = true;
}

QString RichTextView::selText() const
{
    const QTextCursor c = textCursor();
    return LineBreaks::toCrLf(plain().mid(c.selectionStart(), c.selectionEnd() - c.selectionStart()));
}

int RichTextView::find(const QString &what, int start) const
{
    if (what.isEmpty() || start < 0)
        return -1;
    return int(plain().indexOf(LineBreaks::toLf(what), start, Qt::CaseInsensitive));
}

void RichTextView::colorAll(quint32 value)
{
    setSelStart(0);
    clearPartColors();
    setBaseColor(value);
}

void RichTextView::setDecorator(Decorator decorator)
{
    // Take the old look off every paragraph that has one.
    if (m_decorator) {
        m_decorator = nullptr;
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
            if (b.userState() != undecorated)
                decorate(b);
    }
    m_decorator = std::move(decorator);
    decorateVisible();
    viewport()->update();
}

int RichTextView::characterAt(QPointF point) const
{
    QPointF offset = contentOffset();
    const qreal bottom = viewport()->height();
    for (QTextBlock b = firstVisibleBlock(); b.isValid() && offset.y() <= bottom; b = b.next()) {
        if (!b.isVisible())
            continue;
        const QRectF r = blockBoundingRect(b).translated(offset);
        if (point.y() < r.top())
            return -1;
        offset.ry() += r.height();
        if (point.y() >= r.bottom())
            continue;
        const QTextLayout *layout = b.layout();
        const QPointF local = point - r.topLeft();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (local.y() < line.y() || local.y() >= line.y() + line.height())
                continue;
            // Only a point over the characters themselves, not the empty
            // part of the line after them.
            if (local.x() < line.x() || local.x() >= line.x() + line.naturalTextWidth())
                return -1;
            return b.position() + line.xToCursor(local.x(), QTextLine::CursorOnCharacter);
        }
        return -1;
    }
    return -1;
}

QRect RichTextView::characterRect(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    if (position < 0 || !block.isValid() || !block.isVisible())
        return QRect();
    // The view knows the places of the paragraphs from the first one in
    // view; the others lie that many paragraph heights above or below it.
    QTextBlock b = firstVisibleBlock();
    if (!b.isValid())
        return QRect();
    QPointF offset = contentOffset();
    while (b.isValid() && b.blockNumber() < block.blockNumber()) {
        if (b.isVisible())
            offset.ry() += blockBoundingRect(b).height();
        b = b.next();
    }
    while (b.isValid() && b.blockNumber() > block.blockNumber()) {
        b = b.previous();
        if (b.isValid() && b.isVisible())
            offset.ry() -= blockBoundingRect(b).height();
    }
    const QRectF box = blockBoundingRect(block).translated(offset);
    const QTextLayout *layout = block.layout();
    const int inBlock = position - block.position();
    const QTextLine line = layout ? layout->lineForTextPosition(inBlock) : QTextLine();
    if (!line.isValid())
        return QRect();
    const qreal left = line.cursorToX(inBlock);
    qreal right = inBlock + 1 < block.length() ? line.cursorToX(inBlock + 1) : left;
    if (qFuzzyCompare(left, right) || inBlock + 1 > line.textStart() + line.textLength())
        right = left + qMax(1, fontMetrics().averageCharWidth() / 2);
    const QPointF origin = box.topLeft() + layout->position();
    return QRectF(QPointF(origin.x() + qMin(left, right), origin.y() + line.y()),
                  QSizeF(qAbs(right - left), line.height()))
        .toAlignedRect();
}

void RichTextView::insertFromMimeData(const QMimeData *source)
{
    if (source && source->hasText())
        adaptWrapping(source->text(), false);
    QPlainTextEdit::insertFromMimeData(source);
}

void RichTextView::keyPressEvent(QKeyEvent *event)
{
    // The keyboard must never be caught in the box that takes Tab.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && (event->modifiers() & Qt::ControlModifier)) {
        // The editor's own focusNextPrevChild refuses while Tab types.
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void RichTextView::paintEvent(QPaintEvent *event)
{
    decorateVisible();
    QPlainTextEdit::paintEvent(event);
}

void RichTextView::decorate(const QTextBlock &block)
{
    QTextBlock b = block;
    QTextLayout *layout = b.layout();
    if (!layout)
        return;
    const QList<QTextLayout::FormatRange> look =
        m_decorator ? m_decorator(b.text()) : QList<QTextLayout::FormatRange>();
    b.setUserState(m_decorator ? decorated : undecorated);
    if (layout->formats() == look)
        return;
    layout->setFormats(look);
    // Lays the paragraph out again now; left pending, the change would
    // widen the next edit's relayout to reach back here.
    document()->markContentsDirty(b.position(), b.length());
}

void RichTextView::decorateVisible()
{
    if (!m_decorator)
        return;
    QPointF offset = contentOffset();
    const qreal bottom = viewport()->height();
    for (QTextBlock b = firstVisibleBlock(); b.isValid() && offset.y() <= bottom; b = b.next()) {
        if (b.userState() != decorated)
            decorate(b);
        if (b.isVisible())
            offset.ry() += blockBoundingRect(b).height();
    }
}

void RichTextView::setBaseColor(quint32 value)
{
    const QColor color = winColor(value);
    QPalette p = palette();
    if (p.color(QPalette::Text) == color)
        return;
    if (!m_designColor.isValid())
        m_designColor = p.color(QPalette::Text);
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void RichTextView::clearPartColors()
{
    if (!m_partColors)
        return;
    m_partColors = false;
    // Collect first: changing a format splits and merges the fragments.
    struct Part {
        int from, to;
        QTextCharFormat format;
    };
    std::vector<Part> parts;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.isValid() && f.charFormat().hasProperty(QTextFormat::ForegroundBrush))
                parts.push_back({f.position(), f.position() + f.length(), f.charFormat()});
        }
    QTextCursor c(document());
    m_formatting = true;
    c.beginEditBlock();
    for (Part &part : parts) {
        part.format.clearForeground();
        c.setPosition(part.from);
        c.setPosition(part.to, QTextCursor::KeepAnchor);
        c.setCharFormat(part.format);
    }
    c.endEditBlock();
    m_formatting = false;
}

void RichTextView::adaptWrapping(QStringView text, bool replacing)
{
    if (hasLongRun(text))
        setWordWrapMode(QTextOption::WrapAnywhere);
    else if (replacing)
        setWordWrapMode(QTextOption::WordWrap);
}

} // namespace platform
