// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace platform {

namespace Twips {

namespace {
// Converts window places and sizes between twips and pixels at the primary screen's logical DPI,
// with each axis on its own scale, and unpacks packed colour values. The DPI is asked for at each
// call, so nothing is cached. Without a screen, 96 stands in.
double dpi(bool horizontal)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double value = screen ? (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()) : 96.0;
    return value > 0 ? value : 96.0;
}
} // namespace

double perPixelX()
{
    return 1440.0 / dpi(true);
}

double perPixelY()
{
    return 1440.0 / dpi(false);
}

int toPixelsX(double twips)
{
    return int(std::lround(twips / perPixelX()));
}

int toPixelsY(double twips)
{
    return int(std::lround(twips / perPixelY()));
}

int fromPixelsX(int pixels)
{
    return int(std::lround(pixels * perPixelX()));
}

int fromPixelsY(int pixels)
{
    return int(std::lround(pixels * perPixelY()));
}

QRect toPixels(int left, int top, int width, int height)
{
    // Width and height are rounded apart from the corner: at 96 dpi, left 20 and width 20 give 1
    // and 1, so the right edge is at 2, though 40 twips alone round to 3.
    return QRect(toPixelsX(left), toPixelsY(top), toPixelsX(width), toPixelsY(height));
}

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(toPixels(left, top, width, height));
}

void place(QWidget *widget, const QRect &twips)
{
    place(widget, twips.x(), twips.y(), twips.width(), twips.height());
}

} // namespace Twips

QColor winColor(quint32 value)
{
    // Red is the lowest byte: 0x000000FF gives pure red.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace platform
