/*
 * Gives a QTextEdit a plain-text interface with CR LF line ends outside and single LF inside.
 * Lengths, selection positions and find all count in the LF text, which plain() caches until the
 * document reports a change. Offsets taken from text() therefore do not fit here: "a", a line
 * break and "b" have length 3 but make 4 characters in text().
 */
#include "platform/widgets/RichTextView.h"

#include "platform/widgets/Twips.h"

#include <QTextCursor>
#include <QTextDocument>

namespace platform {

RichTextView::RichTextView(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    connect(document(), &QTextDocument::contentsChanged, this, [this] { m_plainValid = false; });
}

const QString &RichTextView::plain() const
{
    if (!m_plainValid) {
        m_plain = document()->toPlainText();
        m_plainValid = true;
    }
    return m_plain;
}

QString RichTextView::text() const
{
    QString t = plain();
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

void RichTextView::setText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(t);
    // Dropped by hand too, so the cache is renewed even if the document's signals are blocked.
    m_plainValid = false;
}

int RichTextView::length() const
{
    return int(plain().size());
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
    // Anchors at the start and moves the caret to the end. Negative counts select nothing, and a
    // count past the text stops at its end.
    c.setPosition(qBound(start, start + qMax(0, count), length()), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void RichTextView::setSelColor(quint32 value)
{
    QTextCursor c = textCursor();
    if (!c.hasSelection())
        return;
    QTextCharFormat format;
    format.setForeground(winColor(value));
    // Merging changes the foreground and leaves the other character formatting as it is.
    c.mergeCharFormat(format);
}

QString RichTextView::selText() const
{
    QString t = textCursor().selectedText();
    // Qt marks line breaks in selectedText() with U+2029, not with a line feed.
    t.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    return t;
}

int RichTextView::find(const QString &what, int start) const
{
    if (what.isEmpty() || start < 0)
        return -1;
    QString needle = what;
    needle.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return int(plain().indexOf(needle, start, Qt::CaseInsensitive));
}

void RichTextView::colorAll(quint32 value)
{
    // Replaces the user's selection; afterwards nothing is selected and the caret stands at 0.
    setSelStart(0);
    setSelLength(length());
    setSelColor(value);
    setSelLength(0);
}

} // namespace platform
