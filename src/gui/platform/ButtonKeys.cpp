// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/ButtonKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace platform {

namespace {

// Filters events for the whole application, so it sees a key press before the focused widget does.
// Returning false lets the event go on as usual; returning true ends it here.
class EnterPressesButtons final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        // Enter on the number pad carries KeypadModifier, so that one is masked out. Any other
        // modifier, as in Ctrl+Enter, leaves the key to the widget.
        const auto *key = static_cast<const QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
            return false;
        // A dialog's push buttons press themselves (or its default button).
        if (const auto *push = qobject_cast<const QPushButton *>(button);
            push && (push->autoDefault() || push->isDefault()))
            return false;
        // A held key presses once, as a held Space does.
        if (!key->isAutoRepeat())
            button->click();
        // Repeats are swallowed too, though they do not click, so they reach no other handler.
        return true;
    }
};

} // namespace

void pressButtonsOnEnter()
{
    // The application owns the filter and deletes it; the QPointer then turns null instead of
    // dangling.
    static QPointer<QObject> filter;
    if (filter || !qApp)
        return;
    filter = new EnterPressesButtons(qApp);
    qApp->installEventFilter(filter);
}

} // namespace platform
