// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QStringView>
#include <QTextLayout>

#include <functional>

class QKeyEvent;
class QMimeData;
class QPaintEvent;

namespace platform {

// The note text box: a plain-text editor, whose layout touches only the
// paragraphs in view and the one being typed in, offering the few
// operations the program uses. Positions count the view's own characters (a
// line break is one character). Text() gives CR LF line breaks and takes
// any kind. The editor has no setText of its own, so nothing here hides
// one; a text put in through setPlainText still comes back with CR LF.
class RichTextView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit RichTextView(QWidget *parent = nullptr);

    // The whole content, every line break as CR LF.
    QString text() const;
    // The whole content as it is to be stored: a text shown and not changed
    // exactly as setText was given it, every character and line break kept;
    // an edited one keeps the given line breaks outside the edited part.
    QString storedText() const;
    // Replaces the whole content; earlier colouring is gone.
    void setText(const QString &text);
    // Replaces the whole content as typing would: the text last given by
    // setText stays the one it is compared with and stored against.
    void setTypedText(const QString &text);
    // Whether the content differs from the text last given by setText.
    bool changed() const;
    // The content was stored: it is now the text the view compares with.
    void markStored();
    // Length of the content in the view's characters.
    int length() const;

    int selStart() const;
    // Moves the caret there (past the end: to the end); the selection starts there.
    void setSelStart(int position);
    int selLength() const;
    void setSelLength(int count);
    // Gives the selected characters a Windows colour value (0x00BBGGRR).
    void setSelColor(quint32 winColor);
    // The selected characters, line breaks as CR LF.
    QString selText() const;

    // First occurrence of what at or after start, ignoring letter case in
    // every script and word boundaries; -1 when there is none.
    int find(const QString &what, int start = 0) const;

    // Colours the whole text and leaves the caret at the start, nothing selected.
    void colorAll(quint32 winColor);

    // A look laid over each paragraph's own formats (the link underlines),
    // given the paragraph's text. It is worked out for the paragraphs in
    // view and again for each one edited, so a long note costs no more
    // than its visible part. An empty decorator takes the look away.
    using Decorator = std::function<QList<QTextLayout::FormatRange>(QStringView paragraph)>;
    void setDecorator(Decorator decorator);

    // The position of the character under a point of the viewport; -1 over
    // no character (the empty part of a line, below the text).
    int characterAt(QPointF point) const;
    // Where the character at a position is drawn, in viewport coordinates
    // (a line break: a narrow box at the end of its line); empty past the end.
    QRect characterRect(int position) const;

protected:
    void insertFromMimeData(const QMimeData *source) override;
    void paintEvent(QPaintEvent *event) override;
    // Tab types a tab; Ctrl+Tab and Ctrl+Shift+Tab leave the box.
    void keyPressEvent(QKeyEvent *event) override;

private:
    const QString &plain() const;
    // Whole-text colour is the view's text colour; only parts carry their own.
    void setBaseColor(quint32 winColor);
    void clearPartColors();
    // Long unbroken runs are wrapped anywhere: word wrapping lays them out in
    // quadratic time, which freezes the view on a pasted blob.
    void adaptWrapping(QStringView text, bool replacing);
    void contentsChanging(int from, int added);
    void decorate(const QTextBlock &block);
    void decorateVisible();

    QString m_stored; // the text last given, in its stored form
    // Every change since lies from m_editFrom to m_editAfter characters
    // before the end; -1 while nothing changed.
    int m_editFrom = -1;
    int m_editAfter = -1;
    bool m_formatting = false; // a change of colours only, the characters stay
    mutable QString m_plain;
    mutable bool m_plainValid = false;
    bool m_partColors = false;
    QColor m_designColor; // the text colour before the first whole-text colouring
    Decorator m_decorator;
};

} // namespace platform
