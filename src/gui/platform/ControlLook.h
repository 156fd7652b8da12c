// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPalette>
#include <QString>

class QWidget;

namespace platform {

// Gives a control the design's colours (Windows colour values): back in
// backRole, fore for its text. A Window back is filled by the control itself.
void paintControl(QWidget *w, quint32 back, quint32 fore, QPalette::ColorRole backRole = QPalette::Base);

// Gives a control its design name and returns it.
template <typename T>
T *named(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

// The object name of an element of a control array: "List(2)".
QString indexedName(const char *name, int i);

} // namespace platform
