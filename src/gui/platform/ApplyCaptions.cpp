// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/ApplyCaptions.h"

#include "core/common/Captions.h"

#include <QObject>
#include <QVariant>

namespace platform {

void applyCaptions(QObject *window, std::span<const common::Caption> rows, bool polish)
{
    for (const common::Caption &row : rows) {
        // The name must not be null, since its first character is read to detect an empty one.
        // findChild also searches nested children, so controls inside containers are found.
        QObject *target = *row.object ? window->findChild<QObject *>(QLatin1String(row.object)) : window;
        if (target)
            target->setProperty(row.property, common::caption(polish, row.polish, row.english));
    }
}

} // namespace platform
