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

namespace {

std::unique_ptr<wexli> started(std::unique_ptr<wexli> w)
{
    if (!w->Form_Load())
        return nullptr;
    if (w->isVisible() && !QTest::qWaitForWindowExposed(w.get()))
        qWarning("main window not exposed");
    return w;
}

} // namespace

std::unique_ptr<wexli> startProgram()
{
    return started(std::make_unique<wexli>());
}

std::unique_ptr<wexli> startProgram(common::AppState &state)
{
    return started(std::make_unique<wexli>(state));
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
