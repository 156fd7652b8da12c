// SPDX-License-Identifier: GPL-3.0-or-later
// One long list: 100,000 descriptions of 1 KB under one secondary subject,
// the outline of bench_outline_click's long shape. Measures a Down key press
// at 21 positions spread over the list, each press from a row at the
// bottom edge of the list's view, so that every press scrolls the list by a
// row and shows the next note (bench_outline_click's first presses from the
// top do not scroll); and the cascade from a click on a main subject onto
// that list. The floor is bench_outline_click's: the bare window of
// support/BareOutline.h, with the same note editor class, given the same
// keys and clicks and painted the same way. Start-up on this outline is
// bench_startup's second shape.

#include "support/BareOutline.h"
#include "support/BenchSupport.h"
#include "support/Generator.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <vector>

namespace {

constexpr int descriptions = 100'000;
constexpr int positions = 21; // Down presses measured, spread over the list
constexpr int cascades = 9;

QListWidget *listOf(QWidget *window, int level)
{
    if (auto *bare = dynamic_cast<bench::BareOutline *>(window))
        return bare->list(level);
    return bench::control<QListWidget>(window, QStringLiteral("List"), level);
}

// Kept out of line so that a profiler can collect exactly the presses.
[[gnu::noinline]] void pressDown(QWidget *window, QListWidget *list)
{
    QTest::keyClick(list, Qt::Key_Down);
    bench::paintNow(window);
}

[[gnu::noinline]] void clickMain(QWidget *window, QListWidget *mains, QPoint at)
{
    QTest::mouseClick(mains->viewport(), Qt::LeftButton, {}, at);
    bench::paintNow(window);
}

struct Figures {
    double downMedian = 0, downMax = 0, cascade = 0;
};

Figures measureWindow(QWidget *window, bool profiling = false)
{
    bench::paintNow(window);
    Figures f;
    QListWidget *mains = listOf(window, 1);
    QListWidget *list = listOf(window, 3);
    list->setFocus();
    std::vector<double> downs;
    for (int i = 0; i < positions; ++i) {
        const int from = int(qint64(descriptions - 2) * i / (positions - 1));
        // From above, the list scrolls the row to the bottom edge of its view.
        list->setCurrentRow(from);
        bench::paintNow(window);
        downs.push_back(bench::onceMs([&] { pressDown(window, list); }));
        if (list->currentRow() != from + 1)
            std::printf("Down did not move from %d\n", from);
    }
    std::sort(downs.begin(), downs.end());
    f.downMedian = downs[downs.size() / 2];
    f.downMax = downs.back();
    const QPoint rows[2] = {mains->visualItemRect(mains->item(0)).center(),
                            mains->visualItemRect(mains->item(1)).center()};
    int main = 0;
    f.cascade = bench::medianMs(profiling ? 3 : cascades, [&] { clickMain(window, mains, rows[++main % 2]); });
    return f;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // "profile" and "profilefloor": the presses and the cascades of the
    // program or of the floor only, for a profiler (pressDown, clickMain).
    const bool downOnly = argc > 1 && qstrcmp(argv[1], "profile") == 0;
    const bool floorDownOnly = argc > 1 && qstrcmp(argv[1], "profilefloor") == 0;

    QApplication app(argc, argv);
    bench::useProgramLook();
    QTemporaryDir data;
    bench::isolate(data.path());
    const QString path = QDir(data.path()).filePath(QStringLiteral("wexli.db"));
    const QString floorPath = QDir(data.path()).filePath(QStringLiteral("floor.db"));
    // Two main subjects, each with one secondary subject of 100,000
    // descriptions: the cascade alternates between them.
    bench::generateOutline(path, {2, 1, descriptions, 1024, true});
    QFile::copy(path, floorPath);

    Figures program;
    if (!floorDownOnly) {
        std::unique_ptr<QWidget> window = bench::startProgram();
        if (!window) {
            std::printf("start-up failed\n");
            return 1;
        }
        program = measureWindow(window.get(), downOnly);
    }
    if (downOnly) {
        bench::report("program: Down in 100,000, median", program.downMedian, 0);
        bench::report("program: cascade onto 100,000", program.cascade, 0);
        return 0;
    }
    Figures floor;
    {
        bench::BareOutline window(floorPath);
        window.fillMains();
        window.show();
        floor = measureWindow(&window, floorDownOnly);
    }
    if (floorDownOnly) {
        bench::report("floor: Down in 100,000, median", floor.downMedian, 0);
        bench::report("floor: cascade onto 100,000", floor.cascade, 0);
        return 0;
    }
    bench::report("Down scrolling 100,000 descriptions, median", program.downMedian, floor.downMedian);
    bench::report("Down scrolling 100,000 descriptions, slowest", program.downMax, floor.downMax);
    bench::report("cascade from a main subject onto 100,000", program.cascade, floor.cascade);
    return 0;
}
