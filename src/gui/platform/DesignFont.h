// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

class QWidget;

namespace platform {

// The windows were drawn for a narrow 8-point dialog font. This is a face
// with its metrics (Liberation Sans, Arial's widths), bundled with the
// program so that a caption measures the same on every desktop.
QFont designFont(bool bold = false);

// Gives a control with a caption its window's font, or, where the caption
// does not fit the control's inner area in it, the largest smaller size
// (in quarter points) in which it does.
void fitCaption(QWidget *control);

// fitCaption for every control of window, not those of its own windows.
void fitCaptions(QWidget *window);

// Whether the caption of a button, check box or label lies whole inside
// the control's inner area in the given font; true for other controls.
bool captionFits(const QWidget *control, const QFont &font);

} // namespace platform
