// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/alerts/info1.h"

#include "core/common/Captions.h"
#include "core/common/AppState.h"
#include "core/platform/LineBreaks.h"
#include "gui/platform/ApplyCaptions.h"
#include "gui/platform/DesignColours.h"
#include "gui/platform/DesignPalette.h"
#include "gui/platform/Screens.h"
#include "gui/platform/Twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWindow>

#include <cmath>

using platform::winColor;
using platform::Twips::place;

namespace {

// Colours of the window design (0x00BBGGRR).
constexpr quint32 windowBack = platform::DesignColours::popupBack;
constexpr quint32 textFore = platform::DesignColours::popupText;

// These are in red, green, blue order, unlike the 0x00BBGGRR values above, so the painter takes
// them without winColor().
const QColor ink(0x80, 0x00, 0x80);
const QColor stripBack(0xE6, 0xC8, 0xEC);
const QColor buttonFace(0xFF, 0xFF, 0xFF);

// The pictures are drawn on a 12 × 12 grid (180 twips at 15 twips per
// pixel) and scaled to the label, so they stay clear at any DPI.
QPixmap blank(const QLabel *label)
{
    // The pixmap is sized in device pixels but painted in label pixels: a 12 × 12 label at ratio 2
    // gets 24 × 24 device pixels. A new pixmap's content is undefined, hence the transparent fill.
    const qreal ratio = label->devicePixelRatioF();
    QPixmap pixmap(label->size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void scaleToGrid(const QLabel *label, QPainter &p)
{
    // An 18 pixel wide label gives a factor of 1.5, so grid position 12 lands on its right edge.
    p.scale(label->width() / 12.0, label->height() / 12.0);
}

// Unlike the buttons, the strip is drawn in label pixels, not on the grid, so its dots keep their
// size while their number follows the height. At 112 pixels the rows run from 33.6 in steps of 6
// to 75.6: eight rows of three.
void drawStrip(QLabel *label)
{
    QPixmap pixmap = blank(label);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, label->width(), label->height());
    QLinearGradient shade(r.topLeft(), r.topRight());
    shade.setColorAt(0, stripBack.lighter(108));
    shade.setColorAt(1, stripBack.darker(106));
    p.fillRect(r, shade);
    p.setPen(QPen(ink.lighter(160), 1));
    // Half a pixel in from the edge, the one-pixel line fills the last column instead of being cut
    // in half.
    p.drawLine(QPointF(r.right() - 0.5, 0), QPointF(r.right() - 0.5, r.bottom()));
    // A column of grip dots in the middle of the strip says "hold here".
    p.setPen(Qt::NoPen);
    p.setBrush(ink.lighter(130));
    const qreal cx = r.width() / 2;
    for (qreal y = r.height() * 0.3; y <= r.height() * 0.7; y += 6)
        for (qreal dx : {-4.0, 0.0, 4.0})
            p.drawEllipse(QPointF(cx + dx, y), 1.1, 1.1);
    p.end();
    label->setPixmap(pixmap);
}

void drawClose(QLabel *label, bool pressed)
{
    QPixmap pixmap = blank(label);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    scaleToGrid(label, p);
    p.setPen(QPen(ink, 1));
    p.setBrush(pressed ? ink : buttonFace);
    // With a pen one unit wide, a frame from 0.5 to 11.5 covers the grid from 0 to 12 without
    // being clipped.
    p.drawRoundedRect(QRectF(0.5, 0.5, 11, 11), 2, 2);
    // The pressed look sinks the cross by half a cell.
    const qreal d = pressed ? 0.5 : 0;
    p.setPen(QPen(pressed ? buttonFace : ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5 + d, 3.5 + d), QPointF(8.5 + d, 8.5 + d));
    p.drawLine(QPointF(8.5 + d, 3.5 + d), QPointF(3.5 + d, 8.5 + d));
    p.end();
    label->setPixmap(pixmap);
}

// A push pin: hollow and leaning while loose, filled and upright when it
// holds the window on top.
void drawPin(QLabel *label, bool pinned)
{
    QPixmap pixmap = blank(label);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    scaleToGrid(label, p);
    if (!pinned) {
        // Moving the origin to the grid's centre and back makes the pin lean about (6, 6); a bare
        // rotation would swing it around the label's top left corner.
        p.translate(6, 6);
        p.rotate(35);
        p.translate(-6, -6);
    }
    p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 7), QPointF(6, 11.5));
    p.setBrush(pinned ? ink : buttonFace);
    QPainterPath head;
    head.addRoundedRect(QRectF(3.5, 0.8, 5, 4.2), 1.2, 1.2);
    p.drawPath(head);
    p.drawLine(QPointF(2, 7), QPointF(10, 7));
    p.end();
    label->setPixmap(pixmap);
}

// Takes the place and size in twips; the parent owns the label. The label has to be placed before
// a draw function runs, because blank() sizes the pixmap from it.
QLabel *picture(QWidget *parent, const char *name, const QString &accessibleName, int left, int top, int width,
                int height)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAccessibleName(accessibleName);
    place(label, left, top, width, height);
    return label;
}

// The filter casts to QMouseEvent on the strength of this test, so add only types that Qt delivers
// as that class.
bool isMouseEvent(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return true;
    default: return false;
    }
}

} // namespace

info1::info1(common::AppState &state, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_state(state)
{
    setObjectName(QStringLiteral("info1"));
    setWindowTitle(QStringLiteral("przypomnienie"));
    setAccessibleName(QStringLiteral("przypomnienie"));
    // close() also schedules the deletion, so the window must be created with new, and a holder of
    // the pointer has to check isUnloaded() before showing it again.
    setAttribute(Qt::WA_DeleteOnClose);
    // An alert must not take the keyboard from what the user is typing.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(platform::Twips::toPixelsX(3750), platform::Twips::toPixelsY(1680));
    QPalette back = palette();
    back.setColor(QPalette::Window, winColor(windowBack));
    setPalette(back);
    setAutoFillBackground(true);

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("tekst przypomnienia"));
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette text = Text1->palette();
    text.setColor(QPalette::Base, winColor(windowBack));
    text.setColor(QPalette::Text, winColor(textFore));
    Text1->setPalette(text);
    // The text begins 45 twips right of the strip, which ends at 675, and leaves 90 twips free at
    // the window's right edge (720 + 2940 = 3660 of 3750).
    place(Text1, 720, 60, 2940, 1560);

    // The strip is created first because later siblings stack above it: the close and pin buttons
    // lie inside its area and would otherwise get no mouse events.
    Image1 = picture(this, "Image1", QString::fromUtf8("przeciągnij, aby przesunąć"), 0, 0, 675, 1680);
    Image1->setCursor(Qt::SizeAllCursor);
    Image2 = picture(this, "Image2", QStringLiteral("zamknij"), 15, 1500, 180, 180);
    Image10 = picture(this, "Image10", QStringLiteral("zamknij"), 15, 1500, 180, 180);
    Image10->hide();
    Image3 = picture(this, "Image3", QStringLiteral("ustaw (zawsze na wierzchu)"), 480, 1500, 180, 180);
    Image3->setToolTip(QStringLiteral("ustaw (zawsze na wierzchu)"));
    Image3->hide();
    Image9 = picture(this, "Image9", QString::fromUtf8("usuń (zawsze na wierzchu)"), 480, 1500, 180, 180);
    Image9->setToolTip(QString::fromUtf8("usuń (zawsze na wierzchu)"));
    drawStrip(Image1);
    drawClose(Image2, false);
    drawClose(Image10, true);
    drawPin(Image3, false);
    drawPin(Image9, true);

    // Installed after the tool tips are set, so those first changes do not pass through the
    // filter; picture() has already given the pins the same accessible names.
    for (QLabel *image : {Image1, Image2, Image10, Image3, Image9})
        image->installEventFilter(this);
    platform::useDesignPalette(this);
}

info1::~info1() = default;

void info1::setReminderText(const QString &text)
{
    // This replaces the whole content and its undo history, so a pop-up used again keeps nothing
    // of the previous reminder.
    Text1->setPlainText(platform::LineBreaks::toLf(text));
}

bool info1::eventFilter(QObject *watched, QEvent *event)
{
    // The pin's accessible name follows its tool tip, which the interface
    // language rewrites.
    if (event->type() == QEvent::ToolTipChange && (watched == Image3 || watched == Image9)) {
        auto *pin = static_cast<QLabel *>(watched);
        pin->setAccessibleName(pin->toolTip());
        return false;
    }
    if (!isMouseEvent(event))
        return QWidget::eventFilter(watched, event);
    // The pictures take their own mouse events: none reaches the background.
    auto *mouse = static_cast<QMouseEvent *>(event);
    // The event's position is relative to the picture. Mapped to the window, it can be compared
    // with the press point, which the background handlers store in window coordinates too.
    const QPoint at = static_cast<QWidget *>(watched)->mapTo(this, mouse->position().toPoint());
    // The second press of a quick pair arrives as a double click, so it has to count as a press or
    // that click would be lost.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (watched == Image1) {
        if (press)
            Form_MouseDown(at);
        else if (event->type() == QEvent::MouseMove)
            Image1_MouseMove(mouse->buttons(), at);
    } else if (watched == Image2 || watched == Image10) {
        // The press reaches Image2, but the release comes to Image10, which has grabbed the mouse
        // by then; that is why both pictures share this branch.
        if (press && watched == Image2)
            Image2_MouseDown(mouse->button());
        else if (release)
            Image2_MouseUp(mouse->button());
    } else if (watched == Image3 || watched == Image9) {
        auto *pin = static_cast<QLabel *>(watched);
        if (press && mouse->button() == Qt::LeftButton) {
            m_pinPressed = pin;
        } else if (release && mouse->button() == Qt::LeftButton) {
            // Qt sends the release to the picture that was pressed even when the pointer has left
            // it, so the position is checked: sliding off the pin before letting go cancels the
            // click.
            const bool clicked = m_pinPressed == pin && pin->rect().contains(mouse->position().toPoint());
            m_pinPressed = nullptr;
            if (clicked)
                pin == Image3 ? Image3_Click() : Image9_Click();
        }
    }
    event->accept();
    return true;
}

void info1::mousePressEvent(QMouseEvent *event)
{
    Form_MouseDown(event->position().toPoint());
    event->accept();
}

void info1::mouseReleaseEvent(QMouseEvent *event)
{
    Form_MouseUp(event->button(), event->position().toPoint());
    event->accept();
}

void info1::keyPressEvent(QKeyEvent *event)
{
    // Without a title bar, Escape is the keyboard's way to close.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void info1::closeEvent(QCloseEvent *event)
{
    // Every way of closing (Escape, the close button, a close() from outside) passes here, so the
    // place is stored at this one point.
    Form_Unload();
    m_unloaded = true;
    event->accept();
}

void info1::Form_MouseDown(const QPoint &at)
{
    m_pressPoint = at;
}

void info1::Form_MouseUp(Qt::MouseButton button, const QPoint &at)
{
    if (button == Qt::LeftButton)
        followPointer(at);
}

void info1::Image1_MouseMove(Qt::MouseButtons buttons, const QPoint &at)
{
    // An exact match: with a second button held as well, the window stays put.
    if (buttons == Qt::LeftButton)
        followPointer(at);
}

void info1::followPointer(const QPoint &at)
{
    // With the window at (100, 50), a press at (10, 20) and the pointer now at (25, 18), it moves
    // to (115, 48). The pointer is then over (10, 20) again, so the press point stays valid for
    // the whole drag and must not be updated on the way.
    move(pos() + at - m_pressPoint);
}

void info1::Image2_MouseDown(Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    m_closePressed = true;
    Image2->hide();
    // Shown before the grab, since only a visible widget can grab the mouse.
    Image10->show();
    // Hiding the pressed picture would lose the release; the pressed look
    // takes the mouse until then.
    Image10->grabMouse();
}

void info1::Image2_MouseUp(Qt::MouseButton button)
{
    // The flag ignores a release that no press on the button began. The position is not checked,
    // so unlike the pins, letting go outside the button still closes the window.
    if (button != Qt::LeftButton || !m_closePressed)
        return;
    m_closePressed = false;
    Image10->releaseMouse();
    Image2->show();
    Image10->hide();
    // Comes last, after the grab is released and the normal look is back, because it stores the
    // place and schedules the deletion.
    close();
}

void info1::Image3_Click()
{
    // The choice goes into the shared settings, while showReminder() only applies the flag it is
    // given and leaves the settings alone.
    m_state.settings.popupOnTop = -1;
    Module1::SetTopmost(this, m_state.settings.popupOnTop);
    Image9->show();
    Image3->hide();
}

void info1::Image9_Click()
{
    m_state.settings.popupOnTop = 0;
    Module1::SetTopmost(this, m_state.settings.popupOnTop);
    Image9->hide();
    Image3->show();
}

// A closed window is placed before show(), so it does not appear elsewhere and jump. The pins are
// set last from the flag alone: any value other than -1 shows the loose pin, even one that
// SetTopmost() ignores.
void info1::showReminder(const QString &text, const QPoint &place, qint16 onTop)
{
    setReminderText(text);
    if (!isVisible())
        platform::placeOnScreen(this, place, size());
    show();
    Module1::SetTopmost(this, onTop);
    Image9->setVisible(onTop == -1);
    Image3->setVisible(onTop != -1);
}

void info1::writeCaptions(bool polish)
{
    platform::applyCaptions(this, common::captions::popup, polish);
}

void info1::Form_Unload()
{
    if (!m_keepsPlace)
        return;
    // Stored in twips, whereas showReminder() takes pixels, so a place read back from the settings
    // has to be converted first.
    m_state.settings.popupLeft = platform::Twips::fromPixelsX(pos().x());
    m_state.settings.popupTop = platform::Twips::fromPixelsY(pos().y());
}

namespace Module1 {

void SetTopmost(QWidget *window, qint16 &onTop)
{
    // A null window or another flag value returns before anything is shown or raised.
    if (!window || (onTop != -1 && onTop != 0))
        return;
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop == -1);
    if (flags != window->windowFlags()) {
        // Changed on the live window: setWindowFlags() would hide and
        // re-create it, possibly while one of its own handlers runs.
        window->overrideWindowFlags(flags);
        // There is no handle until the native window exists; the flags kept in the widget are then
        // used when it is created.
        if (QWindow *handle = window->windowHandle())
            handle->setFlags(flags);
    }
    // The window keeps its place and size, taken as twips at a fixed 15
    // twips per pixel.
    const auto px = [](int twips) { return int(std::lround(twips / 15.0)); };
    const QRect now = window->geometry();
    window->setGeometry(px(platform::Twips::fromPixelsX(now.x())), px(platform::Twips::fromPixelsY(now.y())),
                        px(platform::Twips::fromPixelsX(now.width())), px(platform::Twips::fromPixelsY(now.height())));
    // The attribute is set only around this show() and then put back, so the window's later shows
    // activate it or not as before.
    if (!window->isVisible()) {
        const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->show();
        window->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    }
    // Runs for 0 as well: a window that has just been unpinned still comes to the front once.
    window->raise();
}

} // namespace Module1
