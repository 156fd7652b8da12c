#pragma once

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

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
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// One line per figure: what, the program's figure, the floor, their ratio.
inline void report(const char *what, double program, double floor, const char *unit = "ms")
{
    std::printf("%-48s %12.3f %s   floor %12.3f %s   ratio %6.2f\n", what, program, unit, floor, unit,
                floor > 0 ? program / floor : 0.0);
    std::fflush(stdout);
}

} // namespace bench
