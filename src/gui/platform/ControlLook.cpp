// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/ControlLook.h"

#include "gui/platform/Twips.h"

#include <QWidget>

namespace platform {

void paintControl(QWidget *w, quint32 back, quint32 fore, QPalette::ColorRole backRole)
{
    QPalette p = w->palette();
    p.setColor(backRole, winColor(back));
    // Kinds of widgets differ in the role they draw their text with, so all three get the same
    // colour.
    p.setColor(QPalette::Text, winColor(fore));
    p.setColor(QPalette::WindowText, winColor(fore));
    p.setColor(QPalette::ButtonText, winColor(fore));
    w->setPalette(p);
    // Any other role switches the filling off, also when an earlier call had switched it on.
    w->setAutoFillBackground(backRole == QPalette::Window);
}

QString indexedName(const char *name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

} // namespace platform
