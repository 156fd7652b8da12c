// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/BenchSupport.h"

#include "gui/app/wexli.h"
#include "gui/platform/MessageBox.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QProcess>
#include <QStyleFactory>
#include <QVariant>

namespace bench {

// Prepares a process for a benchmark, starts the program in it and observes its painting. isolate
// points the data, home and configuration folders into one directory through environment
// variables, so it belongs before startProgram, which returns the window, painted if asked.
// paintNow, PaintCounter and shownText then work on widgets of such a window, while runSelf times
// a fresh process of the same executable.
void isolate(const QString &dir)
{
    QDir(dir).mkpath(QStringLiteral("home/.config"));
    qputenv("WEXLI_DATA_DIR", QFile::encodeName(dir));
    qputenv("HOME", QFile::encodeName(QDir(dir).filePath(QStringLiteral("home"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(dir).filePath(QStringLiteral("home/.config"))));
}

void useProgramLook()
{
    QApplication::setApplicationName(QStringLiteral("wexli"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font = QApplication::font();
    font.setPointSizeF(8.25);
    QApplication::setFont(font);
    QApplication::setQuitOnLastWindowClosed(false);
}

namespace {

// Messages print instead of waiting for an answer.
void printMessages()
{
    platform::MessageBox::setHandler([](const QString &text, platform::MessageBox::Buttons) {
        std::printf("message: %s\n", qPrintable(text));
        return platform::MessageBox::Answer::Ok;
    });
}

// A null window is passed on unpainted, so callers of startProgram can get null.
std::unique_ptr<QWidget> painted(std::unique_ptr<wexli> window, bool paint)
{
    if (window && paint)
        paintNow(window.get());
    return window;
}

} // namespace

std::unique_ptr<QWidget> startProgram(bool paint)
{
    printMessages();
    return painted(testsupport::loadProgram(), paint);
}

std::unique_ptr<QWidget> startProgram(common::AppState &state, bool paint)
{
    printMessages();
    return painted(testsupport::loadProgram(state), paint);
}

QWidget *noteViewport(const QObject *window)
{
    return control<QAbstractScrollArea>(window, QStringLiteral("teksty"))->viewport();
}

QString shownText(const QWidget *textBox)
{
    return textBox->property("plainText").toString();
}

void paintNow(QWidget *window)
{
    QCoreApplication::processEvents();
    // Sent directly, the request makes a top-level window paint its dirty areas before this
    // returns, instead of at a later turn of the event loop.
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window, &request);
}

// The widget is also the parent, so it deletes the counter.
PaintCounter::PaintCounter(QWidget *widget) : QObject(widget)
{
    widget->installEventFilter(this);
}

// Sees the events of the widget itself, not those of its children, and lets them through.
bool PaintCounter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        ++m_count;
    return QObject::eventFilter(watched, event);
}

QByteArray runSelf(const QStringList &args, const QProcessEnvironment &env, double *ms)
{
    QProcess child;
    child.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    child.start(QCoreApplication::applicationFilePath(), args);
    QByteArray out;
    while (!out.contains('\n') && child.waitForReadyRead(300000))
        out += child.readAllStandardOutput();
    // Taken once the child's first full line has arrived, so its start-up is counted and its
    // shutdown is not.
    if (ms)
        *ms = double(t.nsecsElapsed()) / 1e6;
    child.waitForFinished(300000);
    out += child.readAllStandardOutput();
    // A child that crashes, fails or prints no full line ends the whole benchmark, so a caller
    // never gets a partial result.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || !out.contains('\n')) {
        std::fprintf(stderr, "%s failed: %s\n%s\n", qPrintable(args.join(QLatin1Char(' '))), out.constData(),
                     child.readAllStandardError().constData());
        std::exit(1);
    }
    return out.left(out.indexOf('\n'));
}

} // namespace bench
