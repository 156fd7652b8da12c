// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/calendar/MonthPicture.h"

#include "gui/platform/Twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <cmath>

using platform::Twips::fromPixelsX;
using platform::Twips::fromPixelsY;
using platform::Twips::perPixelX;
using platform::Twips::perPixelY;

// Keeps the month drawing in an image of its own, so that a repaint only copies pixels and never
// asks the owner to draw. Callers give positions in twips; toCanvas turns them into image pixels,
// and each drawing call then asks for a repaint of the part it touched. When the inner area
// changes size the image is replaced and Paint asks the owner to draw again. Mouse and key events
// leave as signals in the same twips. The rest makes the picture buttons, their images and the
// cursor.
MonthPicture::MonthPicture(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    // Focus by click as well as by Tab lets the arrow keys reach the picture after a mouse press.
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not clear the background first, so paintEvent has to cover the widget itself, with
    // the image inside and the frame around it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The frame is left out: a widget 100 pixels wide with a 2-pixel frame on each side has 96 inside,
// or 1440 twips at 15 per pixel.
int MonthPicture::ScaleWidth() const
{
    return fromPixelsX(contentsRect().width());
}

int MonthPicture::ScaleHeight() const
{
    return fromPixelsY(contentsRect().height());
}

// The drawing is lost here and Paint is not emitted, so the caller has to draw again.
void MonthPicture::setBackColor(const QColor &color)
{
    m_back = color;
    Cls();
}

// Rounds to the nearest pixel: at 15 twips per pixel, 1000 becomes 67. Equal twips always give the
// same pixel, so an outline erased with the same coordinates goes completely.
QPoint MonthPicture::toCanvas(double x, double y) const
{
    return QPoint(int(std::lround(x / perPixelX())), int(std::lround(y / perPixelY())));
}

void MonthPicture::Cls()
{
    // The floor of one pixel keeps a newly made image from being null, which QPainter cannot draw
    // on.
    if (m_canvas.size() != contentsRect().size())
        m_canvas = QImage(contentsRect().size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_canvas.fill(m_back);
    update();
}

void MonthPicture::Print(double x, double y, const QString &text, const QColor &color)
{
    QPainter p(&m_canvas);
    p.setFont(font());
    p.setPen(color);
    const QPoint at = toCanvas(x, y);
    const QFontMetrics metrics(font());
    // drawText wants the baseline, while y is the top of the text, hence the added ascent.
    p.drawText(at.x(), at.y() + metrics.ascent(), text);
    update(QRect(at, QSize(metrics.horizontalAdvance(text), metrics.height())).translated(contentsRect().topLeft()));
}

double MonthPicture::TextWidth(const QString &text) const
{
    return QFontMetrics(font()).horizontalAdvance(text) * perPixelX();
}

double MonthPicture::TextHeight(const QString &) const
{
    return QFontMetrics(font()).height() * perPixelY();
}

void MonthPicture::Line(int x1, int y1, int x2, int y2, const QColor &color)
{
    QPainter p(&m_canvas);
    p.setPen(QPen(color, 0));
    const QPoint a = toCanvas(x1, y1);
    const QPoint b = toCanvas(x2, y2);
    p.drawLine(a, b);
    // Two sides of the day outline run upwards or to the left, which gives this rectangle a
    // negative size until normalized() turns it round. The translation goes from image to widget
    // coordinates.
    update(QRect(a, b).normalized().adjusted(0, 0, 1, 1).translated(contentsRect().topLeft()));
}

void MonthPicture::Corner(int x, int y, int legs, const QColor &color)
{
    QPainter p(&m_canvas);
    p.setPen(QPen(color, 0));
    // Inside the outline's pixel: the outline keeps its own colour.
    const QPoint corner = toCanvas(x, y) + QPoint(-1, 1);
    // Each row is one pixel shorter and ends at the same right edge: with 5 legs the top row has 5
    // pixels and the last has 1.
    for (int i = 0; i < legs; ++i)
        p.drawLine(corner + QPoint(-(legs - 1 - i), i), corner + QPoint(0, i));
    update(QRect(corner - QPoint(legs - 1, 0), QSize(legs, legs)).translated(contentsRect().topLeft()));
}

void MonthPicture::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect inner = contentsRect();
    p.setClipRegion(event->region());
    p.drawImage(inner.topLeft(), m_canvas);
    p.setClipping(false);
    drawFrame(&p);
}

void MonthPicture::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (m_canvas.size() != contentsRect().size()) {
        // Cls makes the image in the new size before Paint is emitted, so the owner draws on the
        // new one.
        Cls();
        emit Paint();
    }
}

void MonthPicture::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    // Measured from the inner area, so a press on the top or left frame gives negative values,
    // which Form1::picMonth_MouseDown turns away.
    const QPointF at = event->position() - contentsRect().topLeft();
    emit MouseDown(event->button(), event->modifiers(), fromPixelsX(int(at.x())), fromPixelsY(int(at.y())));
    QFrame::mousePressEvent(event);
}

void MonthPicture::mouseReleaseEvent(QMouseEvent *event)
{
    const bool over = rect().contains(event->position().toPoint());
    // buttons() no longer holds the released button, so with two held down only the last release
    // can click. Letting go outside the picture cancels the press.
    if (m_pressed && over && event->buttons() == Qt::NoButton) {
        m_pressed = false;
        emit Click();
    } else if (event->buttons() == Qt::NoButton) {
        m_pressed = false;
    }
    QFrame::mouseReleaseEvent(event);
}

void MonthPicture::keyPressEvent(QKeyEvent *event)
{
    // Key events arrive accepted; clearing that first means only a receiver of KeyDown that
    // accepts the key keeps it from the base class.
    event->ignore();
    emit KeyDown(event);
    if (!event->isAccepted())
        QFrame::keyPressEvent(event);
}

ImageButton::ImageButton(const QPixmap &picture, QWidget *parent) : QAbstractButton(parent)
{
    setIcon(QIcon(picture));
    setFocusPolicy(Qt::TabFocus);
}

// This is the button's icon size, not the size of the picture given to the constructor;
// setIconSize changes it.
QSize ImageButton::sizeHint() const
{
    return iconSize();
}

void ImageButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    const QRect area = rect();
    icon().paint(&p, area, Qt::AlignCenter, isDown() ? QIcon::Active : QIcon::Normal);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
}

namespace CalendarPictures {

namespace {
const QColor ink(0, 0, 128);
const QColor leaf(255, 255, 255);
const QColor accent(255, 128, 0);
} // namespace

QPixmap arrow(const QSize &size, bool left)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the outline. For 16 by 16 the left arrow has its tip at (1, 8) and
    // its back from (15, 1) to (15, 15).
    const QRectF r = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1);
    QPainterPath path;
    if (left) {
        path.moveTo(r.left(), r.center().y());
        path.lineTo(r.right(), r.top());
        path.lineTo(r.right(), r.bottom());
    } else {
        path.moveTo(r.right(), r.center().y());
        path.lineTo(r.left(), r.top());
        path.lineTo(r.left(), r.bottom());
    }
    path.closeSubpath();
    p.fillPath(path, accent);
    p.setPen(QPen(ink, 1));
    p.drawPath(path);
    return pixmap;
}

QPixmap today(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height, so it
    // is made one smaller. For 12 by 12 the band is 3 high and the dot is 3 by 3 at (4, 5).
    const QRect r = QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1);
    p.fillRect(r, leaf);
    p.fillRect(QRect(r.left(), r.top(), r.width() + 1, qMax(2, size.height() / 4)), accent);
    p.setPen(ink);
    p.drawRect(r);
    // The day: a dot in the middle of the leaf.
    const int d = qMax(2, size.width() / 4);
    p.fillRect(QRect(r.center().x() - d / 2, r.center().y() - d / 2 + size.height() / 8, d, d), ink);
    return pixmap;
}

QCursor pointer()
{
    // A hand-drawn arrow with a small calendar leaf beside it.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(1, 1);
    path.lineTo(1, 17);
    path.lineTo(5, 13);
    path.lineTo(8, 20);
    path.lineTo(11, 19);
    path.lineTo(8, 12);
    path.lineTo(13, 12);
    path.closeSubpath();
    p.fillPath(path, Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.drawPath(path);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawPixmap(16, 16, today(QSize(12, 12)));
    // The hot spot is the arrow's tip, where the path starts; moving one means moving the other.
    return QCursor(pixmap, 1, 1);
}

} // namespace CalendarPictures
