// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

// The reminder text box. It holds only characters that Windows-1250 can
// hold, and at most maxLength characters counted as stored (a line break is
// CR LF, two characters), whichever way the text comes in: typed, pasted,
// dropped, or set from outside (a screen reader sets the text through the
// accessibility interface, which calls the box's own setters). So what the
// user sees is what is stored.
class ReminderEdit final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ReminderEdit(QWidget *parent = nullptr);

    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = length; }

    // The text with CR LF line breaks, and back. A stored text keeps its
    // length, even where its line breaks make it longer than maxLength.
    QString storedText() const;
    void setStoredText(const QString &text);
    static int storedLength(const QString &plain);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // What of text may go in at the cursor: the characters the code page
    // holds, cut to the room that is left; refused tells whether any were left out.
    QString admissible(const QString &text, bool *refused) const;
    // Takes out of the characters just put into the document those that
    // admissible() would have refused.
    void keepStorable(int position, int removed, int added);

    int m_maxLength = 32767;
    // Set while a stored text is put in, and while a change is corrected.
    bool m_loading = false;
    bool m_correcting = false;
};
