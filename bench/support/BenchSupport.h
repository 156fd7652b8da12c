// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the benchmarks share: timing and reporting, the program started as
// main() starts it, its controls found by object name, painting as the
// event loop paints, and runs of a benchmark's own program as a fresh process.

#include "support/WindowSupport.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace common {
class AppState;
}

namespace bench {

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Median wall time of a few runs, in milliseconds.
inline double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

// Wall time of one run, in milliseconds.
inline double onceMs(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// One line per figure: what, the program's figure, the floor, their ratio.
inline void report(const char *what, double program, double floor, const char *unit = "ms")
{
    std::printf("%-56s %12.3f %s   floor %12.3f %s   ratio %6.2f\n", what, program, unit, floor, unit,
                floor > 0 ? program / floor : 0.0);
    std::fflush(stdout);
}

// Points the program's data folder, home and settings folder into dir, so
// that a run reads and writes nothing of the user's.
void isolate(const QString &dir);

// What main() sets before the first window: the style and the font. Both
// sides of a benchmark get it, since both paint with it.
void useProgramLook();

// Builds the main window and runs its start-up as main() does, then, with
// paint, lets it paint; null when start-up ends the program. Message boxes
// are printed and answered with OK.
std::unique_ptr<QWidget> startProgram(bool paint = true);
// The same over a state of the benchmark's own, which must outlive the window.
std::unique_ptr<QWidget> startProgram(common::AppState &state, bool paint = true);

// The control of window named name, or name(index) for the window's control
// arrays, as the tests find it; ends the benchmark when there is none.
using testsupport::control;

// The note text box of the main window: the widget that paints the text.
QWidget *noteViewport(const QObject *window);

// The text a text box shows, whichever editor it is.
QString shownText(const QWidget *textBox);

// Paints now what waits to be painted, as the event loop does at the next
// frame: posted events and due timers first (a list lays its entries out on
// a zero timer), then the window's changed regions into its backing store
// and out to the screen. Both sides of a benchmark are painted this way.
void paintNow(QWidget *window);

// Counts the paint events a widget receives, to tell that a figure
// includes painting what changed.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget *widget);
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_count = 0;
};

// Runs this benchmark's own program again with args, as a fresh process;
// gives the first line it prints and, in ms, the time from the start to
// that line. Ends the benchmark when the child fails.
QByteArray runSelf(const QStringList &args, const QProcessEnvironment &env, double *ms = nullptr);

} // namespace bench
