// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/AppState.h"

#include <QPoint>
#include <QWidget>

class QLabel;
class QPlainTextEdit;

// The reminder pop-up: a small borderless window that shows a due reminder.
// It can be dragged by the strip on its left (or by its background, on
// release), pinned above other windows, and closed by its lower-left button;
// every closing stores its place in the settings held in memory.
class info1 final : public QWidget {
    Q_OBJECT
public:
    // state must outlive the window.
    explicit info1(common::AppState &state, QWidget *parent = nullptr);
    ~info1() override;

    // Shows text; a closed pop-up appears at place (pixels, brought onto a
    // screen), one still open stays where the user left it. onTop is the
    // settings' pin flag: -1 pinned, 0 not, anything else leaves it alone.
    void showReminder(const QString &text, const QPoint &place, qint16 onTop);
    // The captions that follow the interface language.
    void writeCaptions(bool polish);
    // Closed and waiting for its deferred deletion: no longer to be shown.
    bool isUnloaded() const { return m_unloaded; }
    // Whether closing stores the place for the next pop-up (the day's
    // pop-up does; a second one opened beside it does not).
    void setKeepsPlace(bool keeps) { m_keepsPlace = keeps; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    common::AppState &m_state;
    // The reminder text (not the main window's search box of the same name).
    QPlainTextEdit *Text1 = nullptr;
    // The pictures keep the design's numbers, which follow no order.
    // The drag strip.
    QLabel *Image1 = nullptr;
    // The close button, normal and pressed.
    QLabel *Image2 = nullptr;
    QLabel *Image10 = nullptr;
    // Pin (sets always-on-top) and unpin; one of them is visible at a time.
    QLabel *Image3 = nullptr;
    QLabel *Image9 = nullptr;

    // Puts a reminder text into Text1, line breaks as stored (CR LF) or not.
    void setReminderText(const QString &text);
    void Form_MouseDown(const QPoint &at);
    void Form_MouseUp(Qt::MouseButton button, const QPoint &at);
    void Image1_MouseMove(Qt::MouseButtons buttons, const QPoint &at);
    void Image2_MouseDown(Qt::MouseButton button);
    void Image2_MouseUp(Qt::MouseButton button);
    void Image3_Click();
    void Image9_Click();
    void Form_Unload();
    // Moves the window so that the stored press point lies under at.
    void followPointer(const QPoint &at);

    // Where the current drag was pressed, in the window's own pixels.
    QPoint m_pressPoint;
    // The close button is down (its pressed look is showing).
    bool m_closePressed = false;
    // A pin button had the left button pressed on it.
    QLabel *m_pinPressed = nullptr;
    bool m_unloaded = false;
    bool m_keepsPlace = true;
};

namespace Module1 {
// Sets (-1) or clears (0) the always-on-top state of a window without taking
// the focus, and shows the window; any other flag does nothing.
void SetTopmost(QWidget *window, qint16 &onTop);
} // namespace Module1
