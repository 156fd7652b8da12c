#include "gui/platform/RichTextView.h"

#include "core/platform/LineBreaks.h"

#include "gui/platform/Twips.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace platform {

namespace {

// A run without a blank longer than this is wrapped anywhere (see adaptWrapping).
constexpr int longestWrappedWord = 1000;

bool hasLongRun(const QString &text)
{
    int run = 0;
    for (const QChar c : text) {
        if (c.isSpace())
            run = 0;
        else if (++run > longestWrappedWord)
            return true;
    }
    return false;
}

} // namespace

RichTextView::RichTextView(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    connect(document(), &QTextDocument::contentsChanged, this, [this] { m_plainValid = false; });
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

void RichTextView::setText(const QString &text)
{
    QString t = LineBreaks::toLf(text);
    adaptWrapping(t, true);
    // The new text takes the caret's character format; start from none so
    // that no colour of the old text carries over.
    QTextCursor c = textCursor();
    c.clearSelection();
    c.setCharFormat(QTextCharFormat());
    setTextCursor(c);
    setPlainText(t);
    m_partColors = false;
    if (m_designColor.isValid() && palette().color(QPalette::Text) != m_designColor) {
        QPalette p = palette();
        p.setColor(QPalette::Text, m_designColor);
        setPalette(p);
    }
    m_plainValid = false;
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
    c.mergeCharFormat(format);
    m_partColors = true;
}

QString RichTextView::selText() const
{
    return LineBreaks::toCrLf(LineBreaks::toLf(textCursor().selectedText()));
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

void RichTextView::insertFromMimeData(const QMimeData *source)
{
    if (source && source->hasText())
        adaptWrapping(source->text(), false);
    QTextEdit::insertFromMimeData(source);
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
    c.beginEditBlock();
    for (Part &part : parts) {
        part.format.clearForeground();
        c.setPosition(part.from);
        c.setPosition(part.to, QTextCursor::KeepAnchor);
        c.setCharFormat(part.format);
    }
    c.endEditBlock();
}

void RichTextView::adaptWrapping(const QString &text, bool replacing)
{
    if (hasLongRun(text))
        setWordWrapMode(QTextOption::WrapAnywhere);
    else if (replacing)
        setWordWrapMode(QTextOption::WordWrap);
}

} // namespace platform
