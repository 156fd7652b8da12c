// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/Screens.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <limits>

namespace platform {

QPoint onNearestScreen(const QPoint &topLeft, const QSize &size)
{
    const QRect window(topLeft, size.isValid() ? size : QSize(1, 1));
    const QScreen *nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        // A window whose title strip is on a screen can be reached there.
        if (area.intersects(QRect(window.topLeft(), QSize(window.width(), qMin(window.height(), 24)))))
            return topLeft;
        const QPoint c = area.center() - window.center();
        const qint64 distance = qint64(c.x()) * c.x() + qint64(c.y()) * c.y();
        if (distance < best) {
            best = distance;
            nearest = screen;
        }
    }
    if (!nearest)
        return topLeft;
    const QRect area = nearest->availableGeometry();
    const int x = qBound(area.left(), topLeft.x(), qMax(area.left(), area.right() - window.width() + 1));
    const int y = qBound(area.top(), topLeft.y(), qMax(area.top(), area.bottom() - window.height() + 1));
    return QPoint(x, y);
}

} // namespace platform
