// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/MessageBox.h"

#include "gui/platform/DesignPalette.h"

#include <QApplication>
#include <QMessageBox>

namespace platform::MessageBox {

namespace {
Handler &handler()
{
    static Handler h;
    return h;
}
} // namespace

void setHandler(Handler h)
{
    handler() = std::move(h);
}

Answer show(QWidget *parent, const QString &text, Buttons buttons)
{
    if (handler())
        return handler()(text, buttons);
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text,
                    buttons == Buttons::Ok ? QMessageBox::Ok : (QMessageBox::Ok | QMessageBox::Cancel), parent);
    box.setAccessibleName(text);
    useDesignPalette(&box);
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

} // namespace platform::MessageBox
