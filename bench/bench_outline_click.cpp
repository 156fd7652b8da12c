// SPDX-License-Identifier: GPL-3.0-or-later
// What a user waits for after a click or a key in the outline, until the
// window is painted, against a bare window that fills the same lists from a
// copy of the same file and shows the same note (support/BareOutline.h).
// Both sides get the same mouse clicks and keys and are painted the same
// way; their runs alternate. Shapes: 5,000 descriptions under one secondary
// subject with notes of 20 KB and of 200 B; 100,000 descriptions of 1 KB
// under one secondary subject. Each shape has main subjects of that size:
// two, and three for the shapes whose deletion is measured, once per main
// subject.
//
// Run with "20k", "200" or "long" for one shape; without, all three.

#include "support/BareOutline.h"
#include "support/BenchSupport.h"
#include "support/Generator.h"

#include "core/common/DateText.h"
#include "core/notes/Schema.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cstdio>

namespace {

// One window under measurement, the program's or the floor's.
struct Side {
    QWidget *window = nullptr;
    QListWidget *lists[4] = {};
    QWidget *note = nullptr;
    bench::PaintCounter *paints = nullptr;
    const char *name = "";
};

Side programSide(QWidget *window)
{
    Side s;
    s.window = window;
    for (int level = 1; level <= 3; ++level)
        s.lists[level] = bench::control<QListWidget>(window, QStringLiteral("List"), level);
    s.note = bench::noteViewport(window);
    s.paints = new bench::PaintCounter(s.note);
    s.name = "program";
    return s;
}

Side floorSide(bench::BareOutline *window)
{
    Side s;
    s.window = window;
    for (int level = 1; level <= 3; ++level)
        s.lists[level] = window->list(level);
    s.note = window->note()->viewport();
    s.paints = new bench::PaintCounter(s.note);
    s.name = "floor";
    return s;
}

// Where a user clicks to pick a row; scrolls the row into view first, as a
// user does before clicking, outside the time.
QPoint rowPoint(Side &s, QListWidget *list, int row)
{
    list->scrollToItem(list->item(row));
    bench::paintNow(s.window);
    return list->visualItemRect(list->item(row)).center();
}

// The time from the input to the painted window; warns when the note box
// was not painted, which would make the figure say nothing.
double timed(Side &s, const std::function<void()> &input)
{
    bench::paintNow(s.window);
    const int before = s.paints->count();
    const double ms = bench::onceMs([&] {
        input();
        bench::paintNow(s.window);
    });
    if (s.paints->count() == before)
        std::printf("  (%s: the note box was not painted)\n", s.name);
    return ms;
}

void click(QListWidget *list, QPoint at)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

void pressDown(QListWidget *list)
{
    QTest::keyClick(list, Qt::Key_Down);
}

// The same step on both sides, alternating; gives the median of each.
struct Pair {
    double program = 0;
    double floor = 0;
};

Pair both(int runs, Side &program, Side &floor, const std::function<double(Side &, int run)> &step)
{
    std::vector<double> p, f;
    for (int run = 0; run < runs; ++run) {
        p.push_back(step(program, run));
        f.push_back(step(floor, run));
    }
    return {bench::median(p), bench::median(f)};
}

// Whether both sides show the same note and the same lists.
void checkSame(const Side &program, const Side &floor)
{
    for (int level = 1; level <= 3; ++level) {
        QListWidget *a = program.lists[level];
        QListWidget *b = floor.lists[level];
        const bool same = a->count() == b->count() && a->currentRow() == b->currentRow()
            && (a->count() == 0 || a->item(a->count() - 1)->text() == b->item(b->count() - 1)->text());
        if (!same)
            std::printf("  (list %d differs: %lld rows at %d, floor %lld at %d)\n", level, qlonglong(a->count()),
                        a->currentRow(), qlonglong(b->count()), b->currentRow());
    }
    const QString shown = bench::shownText(program.note->parentWidget());
    if (shown != bench::shownText(floor.note->parentWidget()))
        std::printf("  (the notes differ: %lld and %lld characters)\n", qlonglong(shown.size()),
                    qlonglong(bench::shownText(floor.note->parentWidget()).size()));
}

// The floor of deleting the selected secondary subject: its rows and those
// under it go in one transaction, and the replacement the program adds to
// an emptied level comes in; then the lists are filled again and the
// replacement's note shown.
void floorDeleteSecondary(bench::BareOutline &floor)
{
    sqlite3 *db = floor.handle();
    const int mainRow = floor.list(1)->currentRow();
    const qint64 main = floor.key(1, mainRow);
    const qint64 secondary = floor.key(2, floor.list(2)->currentRow());
    const QByteArray mainName = floor.list(1)->item(mainRow)->text().toUtf8();
    const QByteArray stamp = common::dateStamp().toUtf8();
    const auto run = [db](const char *sql, const std::function<void(sqlite3_stmt *)> &bind) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        bind(stmt);
        sqlite3_step(stmt);
        sqlite3_finalize(stmt);
    };
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    run("delete from lista3 where identyfikatorlisty2 = ?",
        [&](sqlite3_stmt *s) { sqlite3_bind_int64(s, 1, secondary); });
    run("delete from lista2 where identyfikator = ?", [&](sqlite3_stmt *s) { sqlite3_bind_int64(s, 1, secondary); });
    const QByteArray name2 = mainName + '2', name3 = mainName + "23";
    run("insert into lista2 (identyfikatorlisty1, nazwa2) values (?, ?)", [&](sqlite3_stmt *s) {
        sqlite3_bind_int64(s, 1, main);
        sqlite3_bind_text(s, 2, name2.constData(), int(name2.size()), SQLITE_STATIC);
    });
    const qint64 added = sqlite3_last_insert_rowid(db);
    run("insert into lista3 (identyfikatorlisty2, nazwa3, tekst) values (?, ?, ?)", [&](sqlite3_stmt *s) {
        sqlite3_bind_int64(s, 1, added);
        sqlite3_bind_text(s, 2, name3.constData(), int(name3.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 3, stamp.constData(), int(stamp.size()), SQLITE_STATIC);
    });
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    floor.fill(2, main);
    floor.list(2)->setCurrentRow(0);
}

struct Shape {
    const char *flag;
    int descriptions;
    int textBytes;
    const char *label;
};

void measure(const Shape &shape)
{
    QTemporaryDir dir;
    bench::isolate(dir.path());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("wexli.db"));
    const QString floorPath = QDir(dir.path()).filePath(QStringLiteral("floor.db"));
    const int n = shape.descriptions;
    const bool longList = n > 10000;
    const int mains = longList ? 2 : 3;
    bench::generateOutline(path, {mains, 1, n, shape.textBytes, true});
    QFile::copy(path, floorPath);
    std::printf("-- %s: %d main subjects, each with one secondary subject of %d descriptions\n", shape.label, mains, n);

    std::unique_ptr<QWidget> window = bench::startProgram();
    if (!window) {
        std::printf("start-up failed\n");
        return;
    }
    bench::BareOutline bare(floorPath);
    {
        // Deletion is to meet SQLite set as the program sets it.
        auto notesConnection = notes::openNotesDatabase(floorPath);
        const QByteArray secure =
            "pragma secure_delete = " + notesConnection->scalar(QStringLiteral("pragma secure_delete")).toByteArray();
        sqlite3_exec(bare.handle(), secure.constData(), nullptr, nullptr, nullptr);
    }
    bare.fillMains();
    bare.show();
    bench::paintNow(&bare);
    Side program = programSide(window.get());
    Side floor = floorSide(&bare);
    checkSame(program, floor);
    const QString what = QStringLiteral("%1 x %2").arg(n).arg(QLatin1String(shape.label));
    const auto row = [&](const char *step, const Pair &p) {
        bench::report(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(step), what)), p.program, p.floor);
    };

    // A click on a main subject, alternating between the two: the lists
    // under it are filled and its first note shown.
    const Pair mainClick = both(longList ? 9 : 21, program, floor, [](Side &s, int run) {
        QListWidget *list = s.lists[1];
        const QPoint at = rowPoint(s, list, (run + 1) % 2);
        return timed(s, [&] { click(list, at); });
    });
    row("main subject click with its cascade", mainClick);
    checkSame(program, floor);

    // A click on a description, over the whole list.
    const Pair descriptionClick = both(longList ? 9 : 21, program, floor, [n](Side &s, int run) {
        QListWidget *list = s.lists[3];
        const QPoint at = rowPoint(s, list, int((qint64(run) * (n / 7 + 13) + n / 11) % n));
        return timed(s, [&] { click(list, at); });
    });
    row("description click", descriptionClick);
    checkSame(program, floor);

    if (longList) {
        // Down from the first description on, press by press: does it slow?
        constexpr int presses = 50;
        std::vector<double> p, f;
        for (Side *s : {&program, &floor}) {
            QListWidget *list = s->lists[3];
            const QPoint at = rowPoint(*s, list, 0);
            click(list, at);
            list->setFocus();
        }
        for (int i = 0; i < presses; ++i) {
            p.push_back(timed(program, [&] { pressDown(program.lists[3]); }));
            f.push_back(timed(floor, [&] { pressDown(floor.lists[3]); }));
        }
        checkSame(program, floor);
        const auto part = [](const std::vector<double> &v, int from, int to) {
            return bench::median(std::vector<double>(v.begin() + from, v.begin() + to));
        };
        row("Down, presses 1-10", {part(p, 0, 10), part(f, 0, 10)});
        row("Down, presses 41-50", {part(p, 40, 50), part(f, 40, 50)});

        // Down at the far end of the list, where every row before is passed.
        for (Side *s : {&program, &floor}) {
            QListWidget *list = s->lists[3];
            const QPoint at = rowPoint(*s, list, n - 11);
            click(list, at);
        }
        const Pair end =
            both(10, program, floor, [](Side &s, int) { return timed(s, [&] { pressDown(s.lists[3]); }); });
        row("Down, last 10 rows", end);
        checkSame(program, floor);
    } else {
        // Deleting the secondary subject of all those descriptions, once
        // under each main subject.
        auto *usun = bench::control<QPushButton>(window.get(), QStringLiteral("usun"), 2);
        std::vector<double> deleting, deletingFloor;
        for (int main = 0; main < mains; ++main) {
            for (Side *s : {&program, &floor}) {
                QListWidget *list = s->lists[1];
                const QPoint at = rowPoint(*s, list, main);
                click(list, at);
            }
            deleting.push_back(timed(program, [&] { QTest::mouseClick(usun, Qt::LeftButton); }));
            deletingFloor.push_back(timed(floor, [&] { floorDeleteSecondary(bare); }));
            checkSame(program, floor);
        }
        row("deleting the secondary subject", {bench::median(deleting), bench::median(deletingFloor)});
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::useProgramLook();
    const Shape shapes[] = {
        {"20k", 5000, 20'000, "20 KB"},
        {"12k", 5000, 12'000, "12 KB"},
        {"200", 5000, 200, "200 B"},
        {"long", 100'000, 1024, "1 KB"},
    };
    for (const Shape &shape : shapes)
        if (argc < 2 || qstrcmp(argv[1], shape.flag) == 0)
            measure(shape);
    return 0;
}
