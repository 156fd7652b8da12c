// SPDX-License-Identifier: GPL-3.0-or-later
// The one-second alert check: what an ordinary tick of its timer
// costs, in instructions (under callgrind) and in wall time, against
// a bare timer whose tick builds today's date string, the least a tick must
// do to tell whether the day's reminder is due. With a full and an empty reminder
// table, to show that the cost does not grow with the data.
//
// Run without arguments. When valgrind is installed the program runs itself
// once more under callgrind and reads the instruction and allocation counts
// of each measured stretch from the dumps.

#include "support/BenchSupport.h"

#include "core/common/DateText.h"
#include "core/common/AppState.h"
#include "core/platform/Clock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTimerEvent>

#include <cstdio>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_CALLGRIND 1
#else
#define BENCH_CALLGRIND 0
#endif

namespace {

constexpr int ticks = 2000;
const char *const childFlag = "--under-callgrind";

// A reminder in every slot, none of them due today.
void fillTable(common::AppState &state)
{
    const QString text(380, QLatin1Char('r'));
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d)
            state.ReminderTable.cell(m, d) =
                QStringLiteral("2025-%1-%2").arg(m, 2, 10, QLatin1Char('0')).arg(d, 2, 10, QLatin1Char('0'))
                + QLatin1Char('1') + text;
}

struct Stretch {
    const char *name;
    std::function<void()> setUp;
    std::function<void()> once;
};

// One tick of a running timer, delivered as the event loop delivers it.
void tick(QTimer *timer)
{
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
}

// The alert check's timer, the calendar's "today" button, the floor's bare
// timer and the program's state.
struct Calendar {
    common::AppState *state = nullptr;
    QTimer *timer = nullptr;
    QAbstractButton *today = nullptr;
    QTimer *floor = nullptr;
    void tick() const { ::tick(timer); }
};

// The ticks and their floors, each run with the clock fixed or free.
std::vector<Stretch> stretches(const Calendar &calendar)
{
    const auto ordinary = [calendar](bool full, bool fixedClock) {
        return [calendar, full, fixedClock] {
            platform::Clock::setNow(QDateTime(QDate(2026, 12, 22), QTime(9, 0)));
            calendar.state->ReminderTable.clear();
            if (full)
                fillTable(*calendar.state);
            calendar.today->click(); // the calendar shows today's text, as after start-up
            calendar.state->alertShown = false;
            calendar.tick(); // the day's first tick does the day's work
            if (!fixedClock)
                platform::Clock::setNow({});
            calendar.tick();
        };
    };
    const auto fixed = [](bool on) {
        return [on] { platform::Clock::setNow(on ? QDateTime(QDate(2026, 12, 22), QTime(9, 0)) : QDateTime()); };
    };
    const auto tick = [calendar] { calendar.tick(); };
    const auto dateString = [calendar] { ::tick(calendar.floor); };
    return {
        {"tick, full table, fixed clock", ordinary(true, true), tick},
        {"tick, empty table, fixed clock", ordinary(false, true), tick},
        {"bare timer building the date, fixed clock", fixed(true), dateString},
        {"tick, full table, system clock", ordinary(true, false), tick},
        {"bare timer building the date, system clock", fixed(false), dateString},
    };
}

#if BENCH_CALLGRIND
int runUnderCallgrind(const Calendar &calendar)
{
    for (const Stretch &s : stretches(calendar)) {
        s.setUp();
        CALLGRIND_ZERO_STATS;
        for (int i = 0; i < ticks; ++i)
            s.once();
        CALLGRIND_DUMP_STATS_AT(s.name);
    }
    return 0;
}
#endif

struct Counts {
    double instructions = -1;
    double allocations = 0;
};

// Reads one callgrind dump: the instruction total and the calls into the
// allocator, written uncompressed.
Counts readDump(const QString &path)
{
    Counts c;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return c;
    QTextStream in(&f);
    bool allocatorCall = false;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1String("summary:")) || line.startsWith(QLatin1String("totals:"))) {
            c.instructions = line.section(QLatin1Char(' '), 1, 1, QString::SectionSkipEmpty).toDouble();
        } else if (line.startsWith(QLatin1String("cfn="))) {
            const QString callee = line.mid(4).section(QLatin1Char('\''), 0, 0);
            allocatorCall = callee == QLatin1String("malloc") || callee == QLatin1String("calloc")
                || callee == QLatin1String("realloc") || callee.startsWith(QLatin1String("operator new"));
        } else if (line.startsWith(QLatin1String("calls=")) && allocatorCall) {
            c.allocations += line.mid(6).section(QLatin1Char(' '), 0, 0).toDouble();
            allocatorCall = false;
        }
    }
    return c;
}

void measureWithCallgrind(const Calendar &calendar)
{
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (!BENCH_CALLGRIND || valgrind.isEmpty()) {
        std::printf("valgrind or its headers missing: instruction counts skipped\n");
        return;
    }
    QTemporaryDir dumps;
    const QString out = QDir(dumps.path()).filePath(QStringLiteral("cg.out"));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(valgrind,
                {QStringLiteral("--tool=callgrind"), QStringLiteral("--callgrind-out-file=") + out,
                 QStringLiteral("--compress-strings=no"), QStringLiteral("--compress-pos=no"),
                 QStringLiteral("--quiet"), QCoreApplication::applicationFilePath(), QLatin1String(childFlag)});
    if (!child.waitForFinished(600000) || child.exitCode() != 0) {
        std::printf("the run under callgrind failed\n");
        return;
    }
    const std::vector<Stretch> all = stretches(calendar);
    std::vector<Counts> counts;
    for (size_t i = 0; i < all.size(); ++i)
        counts.push_back(readDump(out + QStringLiteral(".%1").arg(i + 1)));
    const auto per = [](double total) { return total / ticks; };
    const Counts &floorFixed = counts[2], &floorSystem = counts[4];
    for (size_t i : {0, 1}) {
        bench::report(all[i].name, per(counts[i].instructions), per(floorFixed.instructions), "instr");
        bench::report(all[i].name, per(counts[i].allocations), per(floorFixed.allocations), "alloc");
    }
    bench::report(all[3].name, per(counts[3].instructions), per(floorSystem.instructions), "instr");
    bench::report(all[3].name, per(counts[3].allocations), per(floorSystem.allocations), "alloc");
}

void measureWallTime(const Calendar &calendar)
{
    const std::vector<Stretch> all = stretches(calendar);
    std::vector<double> ns;
    for (const Stretch &s : all) {
        s.setUp();
        ns.push_back(bench::medianMs(7,
                                     [&] {
                                         for (int i = 0; i < ticks; ++i)
                                             s.once();
                                     })
                     * 1e6 / ticks);
    }
    bench::report("tick, full table, fixed clock (wall)", ns[0], ns[2], "ns");
    bench::report("tick, empty table, fixed clock (wall)", ns[1], ns[2], "ns");
    bench::report("tick, full table, system clock (wall)", ns[3], ns[4], "ns");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data;
    bench::isolate(data.path());
    QApplication app(argc, argv);
    bench::useProgramLook();
    common::AppState state;
    std::unique_ptr<QWidget> window = bench::startProgram(state);
    if (!window)
        return 1;
    // The calendar is made when first shown: opened and closed again, as a user does.
    for (int i = 0; i < 2; ++i)
        bench::control<QAbstractButton>(window.get(), QStringLiteral("Przypom"))->click();
    auto *form = bench::control<QWidget>(window.get(), QStringLiteral("Form1"));
    QTimer floor;
    QObject::connect(&floor, &QTimer::timeout, [] {
        volatile qsizetype sink = common::isoStamp(platform::Clock::today()).size();
        (void)sink;
    });
    floor.start(1000);
    const Calendar calendar{&state, bench::control<QTimer>(window.get(), QStringLiteral("Timer2")),
                            bench::control<QAbstractButton>(form, QStringLiteral("Imokl")), &floor};
    state.settings = Module1::Settings();

    const bool child = argc > 1 && qstrcmp(argv[1], childFlag) == 0;
#if BENCH_CALLGRIND
    if (child)
        return runUnderCallgrind(calendar);
#else
    if (child)
        return 1;
#endif
    std::printf("%d ticks per stretch; an ordinary tick finds nothing due\n", ticks);
    measureWithCallgrind(calendar);
    measureWallTime(calendar);
    return 0;
}
