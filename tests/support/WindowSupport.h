#pragma once

// What the window tests share: the message box seam, the started program and
// finding a window's controls by their object names.
#include "support/TestSupport.h"

#include "gui/platform/MessageBox.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>

#include <memory>

class wexli;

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

// The control of window named name, or name(index) for the design's control
// arrays; fails the running test when there is none.
template<typename T>
T *control(const QObject *window, const QString &name, int index = -1)
{
    const QString objectName = index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
    T *found = window->findChild<T *>(objectName);
    if (!found)
        qFatal("no control %s", qPrintable(objectName));
    return found;
}

} // namespace testsupport
