// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// Window places and sizes are kept in twips (1/1440 inch), converted at the
// screen's logical DPI: 15 twips per pixel at 96 dpi.
namespace Twips {
double perPixelX();
double perPixelY();
int toPixelsX(double twips);
int toPixelsY(double twips);
int fromPixelsX(int pixels);
int fromPixelsY(int pixels);
QRect toPixels(int left, int top, int width, int height);
// Places a child widget at a rectangle given in twips.
void place(QWidget *widget, int left, int top, int width, int height);
// The same for a rectangle read as left, top, width and height in twips.
void place(QWidget *widget, const QRect &twips);
} // namespace Twips

// A Windows colour value, 0x00BBGGRR.
QColor winColor(quint32 value);

} // namespace platform
