// SPDX-License-Identifier: GPL-3.0-or-later
// What a long note costs the user against a plain-text editor widget given
// the same text in a window of the same size, both painted: moving onto a
// 10 MB note (from a short note, and from another long one), how long the
// window stalls in the second after it, one key typed in the middle of a
// 10 MB and of a 1 MB note, and the caret sent to the end of the 10 MB note
// just after moving onto it.

#include "support/BenchSupport.h"
#include "support/Generator.h"

#include "gui/app/wexli.h"
#include "gui/platform/MessageBox.h"
#include "gui/platform/RichTextView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWindow>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int keys = 101;
constexpr int moves = 5;
constexpr int bigNote = 10'000'000;
constexpr int mediumNote = 1'000'000;

// List(3) rows of the generated outline and the note each one shows.
enum Row { Small, BigA, BigB, Medium, Rows };

// Handles queued events until the queue stays empty: what the widgets
// queue for later (a scroll bar that appears, a relayout) is part of the work.
void settle()
{
    for (int quiet = 0; quiet < 2;) {
        QElapsedTimer t;
        t.start();
        QCoreApplication::processEvents();
        quiet = t.nsecsElapsed() < 100'000 ? quiet + 1 : 0;
    }
}

// Waits until the event loop has had nothing long to do for a while, so
// that work one side left for later is not counted against the other.
void quiesce()
{
    QElapsedTimer all, calm;
    all.start();
    calm.start();
    while (calm.elapsed() < 300 && all.elapsed() < 30'000) {
        QElapsedTimer t;
        t.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (t.elapsed() >= 2)
            calm.restart();
    }
}

void waitExposed(QWidget *window)
{
    QElapsedTimer t;
    t.start();
    while (window->windowHandle() && !window->windowHandle()->isExposed() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    settle();
}

void sendKey(QWidget *to, int key, Qt::KeyboardModifiers modifiers = {}, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(to, &release);
}

// One letter typed, the view painted and the events it queued handled.
void typeLetter(QAbstractScrollArea *editor, int i)
{
    const char c = char('a' + i % 26);
    sendKey(editor, Qt::Key_A + (c - 'a'), {}, QString(QLatin1Char(c)));
    editor->viewport()->repaint();
    settle();
}

// Takes the letter back, so that every key meets the same line.
void takeBack(QAbstractScrollArea *editor)
{
    sendKey(editor, Qt::Key_Backspace);
    editor->viewport()->repaint();
    settle();
}

// One run of a figure: what comes first, unmeasured, the measured work,
// and what follows it, unmeasured.
struct Step {
    std::function<void()> before;
    std::function<void()> work;
    std::function<void()> after;
};

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The medians of the program's runs and the floor's, taken in turn (which
// goes first changes every time), so that a busy moment of the machine
// falls on both alike. calm: each run waits for a quiet event loop first.
std::pair<double, double> inTurn(int runs, const Step &program, const Step &floor, bool calm)
{
    std::vector<double> times[2];
    const Step *steps[2] = {&program, &floor};
    for (int i = 0; i < runs; ++i)
        for (int k = 0; k < 2; ++k) {
            const int side = i % 2 ? 1 - k : k;
            const Step &step = *steps[side];
            if (calm)
                quiesce();
            if (step.before)
                step.before();
            QElapsedTimer t;
            t.start();
            step.work();
            times[side].push_back(double(t.nsecsElapsed()) / 1e6);
            if (step.after)
                step.after();
        }
    return {median(times[0]), median(times[1])};
}

// The longest time the event loop was kept from turning in the next ms.
double longestStallMs(int ms)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const qint64 now = clock.nsecsElapsed();
        longest = qMax(longest, now - last);
        last = now;
    }
    return double(longest) / 1e6;
}

QString storedText(sqlite3 *db, qint64 id)
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "select tekst from lista3 where identyfikator = ?", -1, &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, id);
    QString text;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        text =
            QString::fromUtf8(static_cast<const char *>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0));
    sqlite3_finalize(stmt);
    return text;
}

// The floor: a window of the program's size with a plain-text editor where
// the note view is, its font and frame, nothing else.
struct Floor {
    QWidget window;
    QPlainTextEdit *editor;
    sqlite3 *db = nullptr;

    Floor(const QString &dbPath, QWidget *program, QWidget *noteView) : editor(new QPlainTextEdit(&window))
    {
        sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        window.resize(program->size());
        editor->setGeometry(noteView->geometry());
        editor->setFont(noteView->font());
        editor->setFrameShape(QFrame::NoFrame);
        window.show();
        waitExposed(&window);
    }
    ~Floor() { sqlite3_close(db); }

    void show(qint64 id)
    {
        editor->setPlainText(storedText(db, id));
        window.repaint();
        settle();
    }
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("WEXLI_DATA_DIR", dir.path().toUtf8());
    qputenv("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("home/.config")).toUtf8());
    QDir(dir.path()).mkpath(QStringLiteral("home/.config"));
    QApplication app(argc, argv);
    platform::MessageBox::setHandler([](const QString &text, platform::MessageBox::Buttons) {
        std::printf("message: %s\n", qPrintable(text));
        return platform::MessageBox::Answer::Ok;
    });

    // One secondary subject of four descriptions: a short note, two of 10 MB, one of 1 MB.
    const QString dbPath = dir.filePath(QStringLiteral("wexli.db"));
    bench::generateOutline(dbPath, {1, 1, Rows, 200, true});
    qint64 ids[Rows] = {};
    {
        sqlite3 *db = nullptr;
        sqlite3_open(dbPath.toUtf8().constData(), &db);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "select identyfikator from lista3 order by identyfikator", -1, &stmt, nullptr);
        for (int i = 0; i < Rows && sqlite3_step(stmt) == SQLITE_ROW; ++i)
            ids[i] = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        sqlite3_prepare_v2(db, "update lista3 set tekst = ? where identyfikator = ?", -1, &stmt, nullptr);
        const int sizes[Rows] = {200, bigNote, bigNote, mediumNote};
        for (int i = BigA; i < Rows; ++i) {
            const QByteArray text = bench::noteText(sizes[i], true, i);
            sqlite3_bind_text(stmt, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(stmt, 2, ids[i]);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }

    wexli w;
    if (!w.Form_Load()) {
        std::printf("start-up failed\n");
        return 1;
    }
    waitExposed(&w);
    auto *list = w.findChild<QListWidget *>(QStringLiteral("List(3)"));
    auto *view = w.findChild<platform::RichTextView *>(QStringLiteral("teksty"));
    if (!list || !view || list->count() != Rows) {
        std::printf("the outline is not as generated\n");
        return 1;
    }
    auto moveTo = [&](int row) {
        list->setCurrentRow(row);
        w.repaint();
        settle();
    };
    Floor floor(dbPath, &w, view);
    // Both have shown a short note once: fonts and glyphs are loaded.
    moveTo(Small);
    floor.show(ids[Small]);
    quiesce();

    // Onto a long note from a short one, the way a user first meets it:
    // the scroll bar appears too. The program's first run is the first
    // long note after start-up.
    const auto [fromShort, fromShortFloor] =
        inTurn(moves, {[&] { moveTo(Small); }, [&] { moveTo(BigA); }, {}},
               {[&] { floor.show(ids[Small]); }, [&] { floor.show(ids[BigA]); }, {}}, true);
    bench::report("moving onto a 10 MB note from a short one", fromShort, fromShortFloor);
    std::printf("  (note shown: %d characters, floor %d)\n", view->length(),
                floor.editor->document()->characterCount() - 1);

    // Whether the window keeps answering while the long note is laid out.
    quiesce();
    moveTo(Small);
    quiesce();
    moveTo(BigA);
    const double programStall = longestStallMs(1000);
    quiesce();
    floor.show(ids[Small]);
    quiesce();
    floor.show(ids[BigA]);
    const double floorStall = longestStallMs(1000);
    bench::report("longest stall in the second after it", programStall, floorStall);

    int next = 0;
    int nextFloor = 0;
    const auto [fromLong, fromLongFloor] =
        inTurn(moves, {{}, [&] { moveTo(next++ % 2 ? BigA : BigB); }, {}},
               {{}, [&] { floor.show(ids[nextFloor++ % 2 ? BigA : BigB]); }, {}}, true);
    bench::report("moving onto a 10 MB note from another", fromLong, fromLongFloor);

    // The caret sent to the end just after moving onto a note, as a user
    // who looks for the last line does.
    auto toEnd = [](QAbstractScrollArea *e) {
        sendKey(e, Qt::Key_End, Qt::ControlModifier);
        e->viewport()->repaint();
        settle();
    };
    next = nextFloor = 0;
    const auto [end, endFloor] =
        inTurn(moves, {[&] { moveTo(next++ % 2 ? BigA : BigB); }, [&] { toEnd(view); }, {}},
               {[&] { floor.show(ids[nextFloor++ % 2 ? BigA : BigB]); }, [&] { toEnd(floor.editor); }, {}}, true);
    bench::report("caret to the end of a 10 MB note", end, endFloor);

    // Keys in the middle of the note, where a user has clicked.
    auto middle = [](QPlainTextEdit *e) {
        QTextCursor c = e->textCursor();
        c.setPosition(e->document()->characterCount() / 2);
        e->setTextCursor(c);
    };
    for (const Row row : {BigA, Medium}) {
        moveTo(row);
        view->setSelStart(view->length() / 2);
        floor.show(ids[row]);
        middle(floor.editor);
        quiesce();
        int letter = 0;
        const Step programKey{{}, [&] { typeLetter(view, letter++); }, [&] { takeBack(view); }};
        const Step floorKey{{}, [&] { typeLetter(floor.editor, letter++); }, [&] { takeBack(floor.editor); }};
        const auto [key, keyFloor] = inTurn(keys, programKey, floorKey, false);
        bench::report(row == BigA ? "one key typed in a 10 MB note" : "one key typed in a 1 MB note", key, keyFloor);
    }
    return 0;
}
