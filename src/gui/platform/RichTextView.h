#pragma once

#include <QColor>
#include <QString>
#include <QTextEdit>

class QMimeData;

namespace platform {

// The note text box: a QTextEdit offering the few operations the program
// uses, with positions counted in the view's own characters (a line break is
// one character). Text() gives and takes CR LF line breaks.
class RichTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextView(QWidget *parent = nullptr);

    // The whole content as plain text, line breaks as CR LF.
    QString text() const;
    // Replaces the whole content; earlier colouring is gone.
    void setText(const QString &text);
    // Length of the content in the view's characters.
    int length() const;

    int selStart() const;
    // Moves the caret there (past the end: to the end); the selection starts there.
    void setSelStart(int position);
    int selLength() const;
    void setSelLength(int count);
    // Gives the selected characters a Windows colour value (0x00BBGGRR).
    void setSelColor(quint32 winColor);
    QString selText() const;

    // First occurrence of what at or after start, ignoring letter case in
    // every script and word boundaries; -1 when there is none.
    int find(const QString &what, int start = 0) const;

    // Colours the whole text and leaves the caret at the start, nothing selected.
    void colorAll(quint32 winColor);

protected:
    void insertFromMimeData(const QMimeData *source) override;

private:
    const QString &plain() const;
    // Whole-text colour is the view's text colour; only parts carry their own.
    void setBaseColor(quint32 winColor);
    void clearPartColors();
    // Long unbroken runs are wrapped anywhere: word wrapping lays them out in
    // quadratic time, which freezes the view on a pasted blob.
    void adaptWrapping(const QString &text, bool replacing);

    mutable QString m_plain;
    mutable bool m_plainValid = false;
    bool m_partColors = false;
    QColor m_designColor; // the text colour before the first whole-text colouring
};

} // namespace platform
