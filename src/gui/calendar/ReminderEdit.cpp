#include "gui/calendar/ReminderEdit.h"

#include "core/platform/CodePage.h"
#include "core/platform/LineBreaks.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

ReminderEdit::ReminderEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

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
    setPlainText(platform::LineBreaks::toLf(text));
}

QString ReminderEdit::admissible(const QString &text, bool *refused) const
{
    const QString plain = platform::LineBreaks::toLf(text);
    QString kept;
    kept.reserve(plain.size());
    for (QChar c : plain)
        if (c == QLatin1Char('\n') || (c.unicode() >= 0x20 && platform::CodePage::canEncode(c)) || c == QLatin1Char('\t'))
            kept.append(c);
    const QTextCursor cursor = textCursor();
    QString selected = cursor.selectedText();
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
    if (!fit.isEmpty())
        insertPlainText(fit);
}
