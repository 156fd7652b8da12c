#pragma once

#include <QPlainTextEdit>

// The reminder text box. It takes only characters that Windows-1250 can
// hold, typed, pasted or dropped, so what the user sees is what is stored,
// and at most maxLength characters counted as stored (a line break is CR LF,
// two characters).
class ReminderEdit final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ReminderEdit(QWidget *parent = nullptr);

    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = length; }

    // The text with CR LF line breaks, and back.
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

    int m_maxLength = 32767;
};
