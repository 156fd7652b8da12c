#include "support/WindowSupport.h"

#include "gui/app/wexli.h"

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

} // namespace testsupport
