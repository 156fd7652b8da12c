// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QCursor>
#include <QFrame>
#include <QImage>

class QKeyEvent;

// The month picture: a picture box that keeps what is drawn on it (numbers
// and lines placed in twips from the top left of its inner area) and shows it
// on every repaint. Drawing one line repaints only that line's strip.
class MonthPicture final : public QFrame {
    Q_OBJECT
public:
    explicit MonthPicture(QWidget *parent = nullptr);

    // The inner area, in twips.
    int ScaleWidth() const;
    int ScaleHeight() const;

    void setBackColor(const QColor &color);
    QColor backColor() const { return m_back; }

    // Clears to the background colour.
    void Cls();
    // Prints text with its top left at (x, y), in the picture's font.
    void Print(double x, double y, const QString &text, const QColor &color);
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text) const;
    // A one-pixel line from (x1, y1) to (x2, y2), both ends included.
    void Line(int x1, int y1, int x2, int y2, const QColor &color);
    // A filled right-angled corner just inside the point (x, y): legs pixels
    // along the top going left and down the side.
    void Corner(int x, int y, int legs, const QColor &color);

    // What is drawn, pixel for pixel.
    const QImage &canvas() const { return m_canvas; }

signals:
    // The drawing was lost (first show, new size): draw everything again.
    void Paint();
    // A button went down at (x, y), in twips of the inner area.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    // A button came up over the picture after a MouseDown.
    void Click();
    // Accepting the event consumes the key.
    void KeyDown(QKeyEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPoint toCanvas(double x, double y) const;
    QColor m_back = Qt::white;
    QImage m_canvas;
    bool m_pressed = false;
};

// A small clickable picture (the month images). It can be reached with Tab
// and pressed with Space, so the month can be changed without a mouse.
class ImageButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit ImageButton(const QPixmap &picture, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The drawn pictures of the calendar window.
namespace CalendarPictures {
// An arrow pointing left (back) or right, filling size.
QPixmap arrow(const QSize &size, bool left);
// A small calendar leaf: the go-to-today picture.
QPixmap today(const QSize &size);
// The mouse cursor over the month picture and images.
QCursor pointer();
} // namespace CalendarPictures
