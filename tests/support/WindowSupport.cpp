// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WindowSupport.h"

#include "gui/alerts/info1.h"
#include "gui/app/wexli.h"
#include "gui/calendar/Form1.h"
#include "gui/platform/RichTextView.h"
#include "core/common/AppState.h"
#include "core/platform/Clock.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QTimer>
#include <QDesktopServices>
#include <QTextCursor>

namespace testsupport {

// Drives the real main window from tests: start-up runs on a window built here, and its timers,
// actions and lists are then reached by object name. The two recorders divert message boxes and
// opened addresses to themselves by installing handlers in their constructors and removing them in
// their destructors. The message box handler captures this, so the recorder must stay in place
// while it is installed.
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

std::unique_ptr<wexli> loaded(std::unique_ptr<wexli> w)
{
    // When start-up returns false, the window is destroyed on return and the caller gets null.
    if (!w->Form_Load())
        return nullptr;
    return w;
}

std::unique_ptr<wexli> exposed(std::unique_ptr<wexli> w)
{
    // A window left hidden is not waited for, and a failed wait only warns.
    if (w && w->isVisible() && !QTest::qWaitForWindowExposed(w.get()))
        qWarning("main window not exposed");
    return w;
}

} // namespace

std::unique_ptr<wexli> loadProgram()
{
    return loaded(std::make_unique<wexli>());
}

std::unique_ptr<wexli> loadProgram(common::AppState &state)
{
    return loaded(std::make_unique<wexli>(state));
}

std::unique_ptr<wexli> startProgram()
{
    return exposed(loadProgram());
}

std::unique_ptr<wexli> startProgram(common::AppState &state)
{
    return exposed(loadProgram(state));
}

bool TickedProgram::start(const QDate &day)
{
    // The old window uses the old state, so it must go before the state is replaced below.
    main.reset();
    platform::Clock::setNow(QDateTime(day, QTime(9, 0)));
    state = std::make_unique<common::AppState>();
    main = startProgram(*state);
    if (main)
        control<QTimer>(main.get(), QStringLiteral("Timer2"))->stop();
    return main != nullptr;
}

void TickedProgram::exit()
{
    control<QAction>(main.get(), QStringLiteral("mnuExit"))->trigger();
    main.reset();
}

void TickedProgram::tick() const
{
    // Emits the stopped timer's signal by name, so directly connected slots finish before this
    // returns.
    QMetaObject::invokeMethod(control<QTimer>(main.get(), QStringLiteral("Timer2")), "timeout");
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

void clickPath(const QObject *window, const QString &path)
{
    for (const QString &step : path.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = step.split(QLatin1Char(':'));
        // For "1:1,2:0" this clicks row 1 of List(1), then row 0 of List(2); a step without a
        // colon clicks row 0.
        click(control<QListWidget>(window, QStringLiteral("List"), parts.value(0).toInt()), parts.value(1).toInt());
    }
}

QPoint pointOf(const platform::RichTextView *view, int position)
{
    QTextCursor a(view->document());
    a.setPosition(position);
    QTextCursor b(view->document());
    // Needs a following position on the same line: left edges at 10 and 18 give x = 14.
    b.setPosition(position + 1);
    const QRect ra = view->cursorRect(a);
    const QRect rb = view->cursorRect(b);
    return QPoint((ra.left() + rb.left()) / 2, ra.center().y());
}

UrlRecorder::UrlRecorder(const QStringList &schemes) : m_schemes(schemes)
{
    for (const QString &s : m_schemes)
        QDesktopServices::setUrlHandler(s, this, "open");
}

UrlRecorder::~UrlRecorder()
{
    for (const QString &s : m_schemes)
        QDesktopServices::unsetUrlHandler(s);
}

QStringList UrlRecorder::encoded() const
{
    QStringList out;
    for (const QUrl &u : opened)
        out << u.toString(QUrl::FullyEncoded);
    return out;
}

} // namespace testsupport
