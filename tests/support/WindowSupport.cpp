// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WindowSupport.h"

#include "gui/alerts/info1.h"
#include "gui/app/wexli.h"
#include "gui/calendar/Form1.h"

#include <QApplication>

namespace testsupport {

MessageBoxRecorder::MessageBoxRecorder(platform::MessageBox::Answer a) : answer(a)
{
    platform::MessageBox::setHandler([this](const QString &text, platform::MessageBox::Buttons b) {
        texts << text;
        buttons << b;
        return answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    platform::MessageBox::setHandler({});
}

std::unique_ptr<wexli> startProgram()
{
    auto w = std::make_unique<wexli>();
    if (!w->Form_Load())
        return nullptr;
    if (w->isVisible() && !QTest::qWaitForWindowExposed(w.get()))
        qWarning("main window not exposed");
    return w;
}

Form1 *calendarOf(const QObject *main)
{
    return main->findChild<Form1 *>();
}

info1 *reminderPopup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<info1 *>(w))
            return p;
    return nullptr;
}

} // namespace testsupport
