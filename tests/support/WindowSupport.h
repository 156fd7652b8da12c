// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window tests share: the message box seam, the started program and
// finding a window's controls by their object names.
#include "support/TestSupport.h"

#include "gui/platform/MessageBox.h"

#include <QDate>
#include <QImage>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QUrl>

#include <cstdlib>
#include <memory>

class Form1;
class info1;
class wexli;
namespace common {
class AppState;
}

namespace platform {
class RichTextView;
}

namespace testsupport {

// Answers every message box with a fixed answer and records its text.
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(platform::MessageBox::Answer answer = platform::MessageBox::Answer::Ok);
    ~MessageBoxRecorder();
    QStringList texts;
    QList<platform::MessageBox::Buttons> buttons;
    platform::MessageBox::Answer answer;
};

// Builds the real main window and runs its start-up on the current
// WEXLI_DATA_DIR; fails the test when start-up ends the program. The window
// is shown (AutoStart is off in a fresh home folder).
std::unique_ptr<wexli> startProgram();
// The same without waiting for the window to show: the main window built and
// its start-up run, nothing painted yet; null when start-up ends the program.
std::unique_ptr<wexli> loadProgram();
// The same two over a state of the test's own, which must outlive the window.
std::unique_ptr<wexli> startProgram(common::AppState &state);
std::unique_ptr<wexli> loadProgram(common::AppState &state);

// The program over a data folder of the test's, its alert check stopped so
// that the test gives the ticks; each start is a new run at 9:00 of a day.
struct TickedProgram {
    DataFolder data;
    MessageBoxRecorder boxes;
    std::unique_ptr<common::AppState> state;
    std::unique_ptr<wexli> main;

    bool start(const QDate &day);
    // Ends the run as the tray's Exit does.
    void exit();
    void tick() const;
};

// The control of window named name, or name(index) for the design's control
// arrays; fails the running test when there is none.
template <typename T>
T *control(const QObject *window, const QString &name, int index = -1)
{
    const QString objectName = index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
    T *found = window->findChild<T *>(objectName);
    if (!found)
        qFatal("no control %s", qPrintable(objectName));
    return found;
}

// The calendar window of a started program (made hidden at start-up).
Form1 *calendarOf(const QObject *main);

// The reminder pop-up while one exists, shown or closing; null otherwise.
info1 *reminderPopup();

inline QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The row selected as the user sees it, -1 for none.
inline int selectedRow(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.size() == 1 ? list->row(selected.first()) : -1;
}

// The text of the selected entry as the user sees it, empty for none.
inline QString selectedText(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.size() == 1 ? selected.first()->text() : QString();
}

// Clicks a list entry with the mouse.
inline void click(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    QVERIFY2(item, "no such entry");
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Runs a path of clicks such as "1:1,2:0" on window's lists: level, then
// entry. An empty path clicks nothing.
void clickPath(const QObject *window, const QString &path);

// The middle of the character at position of a note text view, in viewport
// coordinates.
QPoint pointOf(const platform::RichTextView *view, int position);

// Stands in for the desktop while it lives: every address of the given
// schemes handed over to be opened is recorded instead.
class UrlRecorder final : public QObject {
    Q_OBJECT
public:
    explicit UrlRecorder(const QStringList &schemes);
    ~UrlRecorder() override;
    QList<QUrl> opened;
    // The addresses as the desktop would get them.
    QStringList encoded() const;
public slots:
    void open(const QUrl &url) { opened << url; }

private:
    QStringList m_schemes;
};

inline void click(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Types text into the focused widget, key by key; letters beyond ASCII
// come as the text of a key press, as an input method sends them.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Replaces the text of an edit box as a user does: select all, type.
inline void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        typeText(edit, text);
}

// Whether any pixel of the widget shows this colour, each channel within
// tolerance of it (0: exactly). Thin glyphs of a short text may have no
// pixel of the full colour, only the antialiased edges around it.
inline bool showsColor(QWidget *widget, const QColor &color, int tolerance = 0)
{
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) <= tolerance && std::abs(c.green() - color.green()) <= tolerance
                && std::abs(c.blue() - color.blue()) <= tolerance)
                return true;
        }
    return false;
}

} // namespace testsupport
