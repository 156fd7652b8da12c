// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>
#include <set>
#include <utility>

class QWidget;

namespace platform {

// A window's top-left corner moved, when needed, so that a window of the
// given size lies wholly on the screen nearest to it. A place where the
// window is wholly on a screen is returned unchanged.
QPoint onNearestScreen(const QPoint &topLeft, const QSize &size);

// The rectangle a window takes among the given available areas: the wanted
// one where it lies wholly inside one area; otherwise inside the area it
// overlaps most (or the nearest), at the wanted size where that fits and
// else the largest that does, never below minimum unless the area itself
// is smaller. No areas: the wanted rectangle.
QRect fitInside(const QRect &wanted, const QSize &minimum, const QList<QRect> &areas);

// The top-left corner for a window of size inside room that overlaps none
// of taken: wanted itself when it does, else the first place beside one of
// taken, in their order (right, below, left, above, at wanted's height or
// left edge, slid into room); wanted when there is none.
QPoint clearOf(const QPoint &wanted, const QSize &size, const QList<QRect> &taken, const QRect &room);

// The available areas of the screens, as the windows see them.
QList<QRect> availableAreas();

// Puts a top-level window (its outer frame at place) with its design size,
// brought wholly inside a screen's available area together with its frame.
// Its minimum size becomes minimum, bounded by that area; a window of fixed
// size takes the fitted size as its fixed size. From then on, whenever a
// screen comes or goes or changes its area or scale, the window, if shown,
// is brought inside again, keeping its size where that fits.
void placeOnScreen(QWidget *window, const QPoint &place, const QSize &designSize, const QSize &minimum = QSize());

// The smallest size, searched down from large in whole pixels (width at the
// large height, then height at that width), at which no two of the
// rectangles layout gives overlap unless they overlap at the large size
// too (by design); layout gives nothing for a size its rules refuse.
// Touching edges are no overlap.
QSize smallestApart(const QSize &large, const std::function<std::optional<QList<QRect>>(const QSize &)> &layout);

// The pairs of rectangles (by index) that share a pixel.
std::set<std::pair<qsizetype, qsizetype>> overlapping(const QList<QRect> &rects);

} // namespace platform
