// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/Screens.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRect>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// Keeps windows within the usable areas of the screens and works out places and sizes at which
// rectangles stay apart. placeOnScreen() stores the minimum size as a property on the window,
// which also marks it for later fitting: after it shows, and when a screen comes, goes or changes.
// These paths meet in fit(), which converts between content and frame sizes and leaves the
// arithmetic to fitInside(). The functions that look for overlaps work on plain rectangles and
// touch no window.
qint64 overlap(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    // Widened before multiplying, so the area of a large rectangle does not overflow an int.
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

qint64 distance(const QRect &a, const QRect &b)
{
    const QPoint c = a.center() - b.center();
    // The squared distance orders the areas just as the real one would, without a root.
    return qint64(c.x()) * c.x() + qint64(c.y()) * c.y();
}

constexpr char placedMinimum[] = "wexliPlacedMinimum";

void fit(QWidget *window, const QRect &wanted, const QSize &minimum)
{
    // Until the window system gives it a frame, the frame adds nothing.
    const QSize frame = window->frameGeometry().size() - window->size();
    // Read before any size is set below. A fixed window needs both its limits moved, as resize()
    // alone would be held to the old ones.
    const bool fixed = window->minimumSize() == window->maximumSize();
    const QSize least = (minimum.isValid() ? minimum : QSize(0, 0)) + frame;
    // The wanted size is content only, so the frame is added for the fit and taken off afterwards:
    // 400x300 with a 2x30 frame is fitted as 402x330.
    const QRect outer = fitInside(QRect(wanted.topLeft(), wanted.size() + frame), least, availableAreas());
    const QSize inner = outer.size() - frame;
    if (fixed) {
        window->setFixedSize(inner);
    } else {
        // The minimum must not exceed the fitted size, or it would push the window past the edge
        // of a small screen again.
        window->setMinimumSize((least - frame).boundedTo(inner));
        window->resize(inner);
    }
    window->move(outer.topLeft());
}

// Every shown window placed here is brought inside again; on a removal the
// removed screen is still listed while the signal runs, so the work waits.
void refitAll()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const QVariant minimum = window->property(placedMinimum);
        // Hidden windows are passed over; RefitOnShow fits them when they show. pos() includes the
        // frame and size() does not, which is the mix fit() expects.
        if (minimum.isValid() && window->isVisible())
            fit(window, QRect(window->pos(), window->size()), minimum.toSize());
    }
}

// Once a window shows, its frame is known and the window is fitted again
// with it.
class RefitOnShow final : public QObject {
public:
    // The window is the parent, so the filter is deleted with it.
    explicit RefitOnShow(QWidget *window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            // The filter runs before the window handles its own Show event, so the fit waits for
            // the event loop. With this as context, the call is dropped if the window is destroyed
            // first.
            QTimer::singleShot(0, this, [this] {
                auto *window = static_cast<QWidget *>(parent());
                const QVariant minimum = window->property(placedMinimum);
                // The window may have been hidden again before the timer fired.
                if (window->isVisible() && minimum.isValid())
                    fit(window, QRect(window->pos(), window->size()), minimum.toSize());
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

void watchScreen(QScreen *screen)
{
    QObject::connect(screen, &QScreen::availableGeometryChanged, qApp, refitAll, Qt::QueuedConnection);
    QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, qApp, refitAll, Qt::QueuedConnection);
}

void watchScreens()
{
    // Connects once, however many windows are placed; a second set of connections would refit
    // everything twice.
    static const bool watching = [] {
        for (QScreen *screen : QGuiApplication::screens())
            watchScreen(screen);
        QObject::connect(qApp, &QGuiApplication::screenAdded, qApp, [](QScreen *screen) {
            // A screen that arrives later needs its own connections, or changes to it would go
            // unnoticed.
            watchScreen(screen);
            refitAll();
        });
        QObject::connect(qApp, &QGuiApplication::screenRemoved, qApp, refitAll, Qt::QueuedConnection);
        return true;
    }();
    Q_UNUSED(watching);
}

} // namespace

// Returns the wanted rectangle untouched if a single area holds all of it; one that straddles two
// screens is therefore moved onto one. Otherwise the area with the largest overlap wins, and the
// nearer centre settles a tie, as when nothing overlaps.
QRect fitInside(const QRect &wanted, const QSize &minimum, const QList<QRect> &areas)
{
    const QRect *best = nullptr;
    qint64 bestOverlap = 0;
    // Starting at the maximum lets the first area win even with no overlap.
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const QRect &area : areas) {
        if (area.contains(wanted))
            return wanted;
        const qint64 o = overlap(area, wanted);
        const qint64 d = distance(area, wanted);
        if (o > bestOverlap || (o == bestOverlap && d < bestDistance)) {
            best = &area;
            bestOverlap = o;
            bestDistance = d;
        }
    }
    if (!best || best->isEmpty())
        return wanted;
    const QRect &area = *best;
    // The minimum is capped at the area, so the size never exceeds it and the upper bounds below
    // stay at or above the lower ones.
    const QSize floor = minimum.isValid() ? minimum.boundedTo(area.size()) : QSize(0, 0);
    const QSize size = wanted.size().boundedTo(area.size()).expandedTo(floor);
    // In an area 1000 wide starting at 0, a window 300 wide wanted at 900 lands at 700.
    const int x = qBound(area.left(), wanted.x(), area.left() + area.width() - size.width());
    const int y = qBound(area.top(), wanted.y(), area.top() + area.height() - size.height());
    return QRect(QPoint(x, y), size);
}

// Tries the wanted place, then the right, bottom, left and top side of each taken rectangle in
// list order. The first free place wins, not the nearest; if there is none, the wanted place comes
// back although it is not free.
QPoint clearOf(const QPoint &wanted, const QSize &size, const QList<QRect> &taken, const QRect &room)
{
    const auto free = [&](const QRect &r) {
        if (!room.contains(r))
            return false;
        for (const QRect &t : taken)
            if (r.intersects(t))
                return false;
        return true;
    };
    if (free(QRect(wanted, size)))
        return wanted;
    for (const QRect &t : taken) {
        // QRect::right() is the last column inside: a rectangle at 100 with width 50 ends at 149,
        // so its neighbour starts at 150.
        const QPoint sides[] = {
            {t.right() + 1, wanted.y()},
            {wanted.x(), t.bottom() + 1},
            {t.left() - size.width(), wanted.y()},
            {wanted.x(), t.top() - size.height()},
        };
        for (const QPoint &side : sides) {
            QRect candidate(side, size);
            // Pulling the candidate into the room can push it back onto a taken rectangle, so it
            // is tested after the move.
            candidate.moveTop(qBound(room.top(), candidate.top(), room.bottom() - size.height() + 1));
            candidate.moveLeft(qBound(room.left(), candidate.left(), room.right() - size.width() + 1));
            if (free(candidate))
                return candidate.topLeft();
        }
    }
    return wanted;
}

QList<QRect> availableAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

QPoint onNearestScreen(const QPoint &topLeft, const QSize &size)
{
    // Without a valid size a single pixel stands in. Passing the wanted size as the minimum too
    // changes nothing here, since only the corner is returned.
    const QRect wanted(topLeft, size.isValid() ? size : QSize(1, 1));
    return fitInside(wanted, wanted.size(), availableAreas()).topLeft();
}

void placeOnScreen(QWidget *window, const QPoint &place, const QSize &designSize, const QSize &minimum)
{
    watchScreens();
    // Must come before the property is set: its absence marks a first placement, and a later one
    // must not add a second filter.
    if (!window->property(placedMinimum).isValid())
        new RefitOnShow(window);
    window->setProperty(placedMinimum, minimum.isValid() ? minimum : QSize(0, 0));
    fit(window, QRect(place, designSize), minimum);
}

// Each pair is stored once with the smaller index first; smallestApart() looks pairs up in that
// same order.
std::set<std::pair<qsizetype, qsizetype>> overlapping(const QList<QRect> &rects)
{
    std::set<std::pair<qsizetype, qsizetype>> pairs;
    for (qsizetype i = 0; i < rects.size(); ++i)
        for (qsizetype j = i + 1; j < rects.size(); ++j)
            if (rects[i].intersects(rects[j]))
                pairs.insert({i, j});
    return pairs;
}

// Overlaps already in the layout at the large size are accepted; only new ones stop the shrinking.
// Pairs are compared by index, so the layout must list its rectangles in the same order at every
// size. If it gives nothing for the large size, that size is returned.
QSize smallestApart(const QSize &large, const std::function<std::optional<QList<QRect>>(const QSize &)> &layout)
{
    const std::optional<QList<QRect>> designed = layout(large);
    if (!designed)
        return large;
    const auto designedPairs = overlapping(*designed);
    // Stops at the first pair that overlaps against the design: this runs
    // for every pixel searched, at every start.
    const auto apart = [&](const QSize &size) {
        const std::optional<QList<QRect>> rects = layout(size);
        if (!rects)
            return false;
        const QList<QRect> &r = *rects;
        for (qsizetype i = 0; i < r.size(); ++i)
            for (qsizetype j = i + 1; j < r.size(); ++j)
                if (r[i].intersects(r[j]) && !designedPairs.count({i, j}))
                    return false;
        return true;
    };
    int width = large.width();
    // Goes down one pixel at a time and stops at the first failure: from 300, if 250 works and 249
    // does not, the width is 250, even if a smaller one would work.
    while (width > 1 && apart(QSize(width - 1, large.height())))
        --width;
    int height = large.height();
    // The height is searched at the width just found, so the result depends on narrowing first.
    while (height > 1 && apart(QSize(width, height - 1)))
        --height;
    return QSize(width, height);
}

} // namespace platform
