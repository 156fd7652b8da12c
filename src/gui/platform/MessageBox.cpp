// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/MessageBox.h"

#include "gui/platform/DesignPalette.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace platform::MessageBox {

namespace {
Handler &handler()
{
    static Handler h;
    return h;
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
    if (ending) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QApplication::applicationName()), qPrintable(text));
        std::fflush(stderr);
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
    if (handler())
        return handler()(text, buttons);
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text,
                    buttons == Buttons::Ok ? QMessageBox::Ok : (QMessageBox::Ok | QMessageBox::Cancel), parent);
    box.setAccessibleName(text);
    useDesignPalette(&box);
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

} // namespace platform::MessageBox
