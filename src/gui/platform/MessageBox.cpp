// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/MessageBox.h"

#include "core/common/Captions.h"
#include "gui/platform/DesignPalette.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace platform::MessageBox {

namespace {
// Asks the user a question in a modal box and turns the button pressed into an Answer. show()
// tries three routes in a fixed order: once the session is ending it only logs the text, then an
// installed handler answers, and last a real QMessageBox runs. The handler and the ending flag are
// shared by the whole program and have no lock.
Handler &handler()
{
    static Handler h;
    return h;
}
// Escape and the window's close answer Cancel; Enter saves.
Answer askToSave(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    // The constructor has already created the three standard buttons, so button() finds each of
    // them here.
    box.button(QMessageBox::Save)->setText(common::caption("Zapisz", "Save"));
    box.button(QMessageBox::Discard)->setText(common::caption("Nie zapisuj", "Don't save"));
    box.button(QMessageBox::Cancel)->setText(common::caption("Anuluj", "Cancel"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    box.setAccessibleName(text);
    useDesignPalette(&box);
    switch (box.exec()) {
    case QMessageBox::Save: return Answer::Save;
    case QMessageBox::Discard: return Answer::Discard;
    default: return Answer::Cancel;
    }
}

bool ending = false;
} // namespace

void setSessionEnding(bool e)
{
    ending = e;
}

bool sessionEnding()
{
    return ending;
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

Answer show(QWidget *parent, const QString &text, Buttons buttons)
{
    // Tested before the handler, so an ending session does not ask that either. A save question
    // gets Cancel, not Discard, so no caller is told to drop text.
    if (ending) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QApplication::applicationName()), qPrintable(text));
        std::fflush(stderr);
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
    if (handler())
        return handler()(text, buttons);
    if (buttons == Buttons::SaveDiscardCancel)
        return askToSave(parent, text);
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text,
                    buttons == Buttons::Ok ? QMessageBox::Ok : (QMessageBox::Ok | QMessageBox::Cancel), parent);
    box.setAccessibleName(text);
    useDesignPalette(&box);
    // With OK alone, Qt makes that button the escape button too, so closing the box still gives
    // Ok; with both buttons it gives Cancel.
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

} // namespace platform::MessageBox
