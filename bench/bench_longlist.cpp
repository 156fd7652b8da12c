// SPDX-License-Identifier: GPL-3.0-or-later
// One long list: 100,000 descriptions under one secondary subject. Measures
// a Down key press in that list at positions spread over it, the cascade from
// a main subject onto it, and start-up on that outline (a new process each
// time, to the first note shown). The floor is a bare window doing the same
// visible work with the least code: lists filled from the same file, the
// keys kept beside them, the note read by its key and shown in a text box,
// and what changed painted after every step.

#include "support/BenchSupport.h"
#include "support/Generator.h"

#include "gui/app/wexli.h"
#include "gui/platform/MessageBox.h"
#include "gui/platform/Twips.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QWindow>

#include <sqlite3.h>

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

constexpr int descriptions = 100'000;
constexpr int positions = 21; // Down presses measured, spread over the list
constexpr int cascades = 9;
constexpr int starts = 7;

// The bare window: three lists over a text box, filled from the file.
class Floor final : public QWidget {
public:
    explicit Floor(sqlite3 *db) : m_db(db)
    {
        // The lists and the text box of the main window's size and place.
        using platform::Twips::place;
        const int left[3] = {20, 2640, 5160};
        const int height[3] = {3180, 3180, 4155};
        for (int i = 0; i < 3; ++i) {
            m_lists[size_t(i)] = new QListWidget(this);
            m_lists[size_t(i)]->setUniformItemSizes(true);
            place(m_lists[size_t(i)], left[i], 200, 2415, height[i]);
        }
        m_text = new QTextEdit(this);
        place(m_text, 240, 5280, 7185, 2985);
        resize(platform::Twips::toPixelsX(7635), platform::Twips::toPixelsY(8340));
        connect(m_lists[0], &QListWidget::currentRowChanged, this, [this](int row) {
            if (row < 0)
                return;
            fill(1, "select identyfikator, nazwa2 from lista2 where identyfikatorlisty1 = ?", m_keys[0][size_t(row)]);
            m_lists[1]->setCurrentRow(0);
        });
        connect(m_lists[1], &QListWidget::currentRowChanged, this, [this](int row) {
            if (row < 0)
                return;
            fill(2, "select identyfikator, nazwa3 from lista3 where identyfikatorlisty2 = ?", m_keys[1][size_t(row)]);
            m_lists[2]->setCurrentRow(0);
        });
        connect(m_lists[2], &QListWidget::currentRowChanged, this, [this](int row) {
            if (row >= 0)
                showNote(m_keys[2][size_t(row)]);
        });
        fill(0, "select identyfikator, nazwa1 from lista1 order by identyfikator", -1);
    }
    QListWidget *list(int i) const { return m_lists[size_t(i)]; }
    QTextEdit *text() const { return m_text; }

private:
    void fill(int level, const char *sql, qint64 parent)
    {
        QListWidget *list = m_lists[size_t(level)];
        const QSignalBlocker quiet(list);
        list->clear();
        m_keys[size_t(level)].clear();
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
        if (parent >= 0)
            sqlite3_bind_int64(stmt, 1, parent);
        QStringList names;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            m_keys[size_t(level)].push_back(sqlite3_column_int64(stmt, 0));
            names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)),
                                       sqlite3_column_bytes(stmt, 1));
        }
        sqlite3_finalize(stmt);
        list->addItems(names);
    }
    void showNote(qint64 key)
    {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(m_db, "select tekst from lista3 where identyfikator = ?", -1, &stmt, nullptr);
        sqlite3_bind_int64(stmt, 1, key);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            m_text->setPlainText(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)),
                                                   sqlite3_column_bytes(stmt, 0)));
        sqlite3_finalize(stmt);
    }

    sqlite3 *m_db;
    std::array<QListWidget *, 3> m_lists{};
    std::array<std::vector<qint64>, 3> m_keys;
    QTextEdit *m_text = nullptr;
};

QListWidget *listOf(QWidget *window, int index)
{
    if (auto *w = dynamic_cast<Floor *>(window))
        return w->list(index - 1);
    return window->findChild<QListWidget *>(QStringLiteral("List(%1)").arg(index));
}

// Paints what the step changed, as the event loop does after a step.
void paint(QWidget *window)
{
    Q_UNUSED(window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QApplication::processEvents();
}

// Kept out of line so that a profiler can collect exactly the presses.
[[gnu::noinline]] void pressDown(QWidget *window, QListWidget *list)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(list, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(list, &release);
    paint(window);
}

[[gnu::noinline]] void clickMain(QWidget *window, QListWidget *mains, int row)
{
    mains->setCurrentRow(row);
    paint(window);
}

struct Figures {
    double downMedian = 0, downMax = 0, cascade = 0;
};

Figures measureWindow(QWidget *window, bool profiling = false)
{
    window->show();
    QApplication::processEvents();
    Figures f;
    QListWidget *mains = listOf(window, 1);
    QListWidget *list = listOf(window, 3);
    mains->setCurrentRow(0);
    std::vector<double> downs;
    for (int i = 0; i < positions; ++i) {
        const int from = int(qint64(descriptions - 2) * i / (positions - 1));
        list->setCurrentRow(from);
        paint(window);
        downs.push_back(bench::medianMs(1, [&] { pressDown(window, list); }));
        if (list->currentRow() != from + 1)
            std::printf("Down did not move from %d\n", from);
    }
    std::sort(downs.begin(), downs.end());
    f.downMedian = downs[downs.size() / 2];
    f.downMax = downs.back();
    int main = 0;
    f.cascade = bench::medianMs(profiling ? 3 : cascades, [&] { clickMain(window, mains, ++main % 2); });
    return f;
}

// Start-up runs: tells the parent that the note is shown, with the peak
// memory of this process image (VmHWM; ru_maxrss would count the parent's
// pages from before the exec).
[[noreturn]] void ready()
{
    QFile status(QStringLiteral("/proc/self/status"));
    qint64 peakKb = 0;
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                peakKb = line.mid(6).trimmed().split(' ').first().toLongLong();
    std::printf("ready %lld\n", peakKb);
    std::fflush(stdout);
    _exit(0);
}

void waitUntil(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 60000) {
            std::printf("timeout\n");
            std::fflush(stdout);
            _exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

bool exposed(QWidget *w)
{
    return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
}

QString dbPath()
{
    return QDir(qEnvironmentVariable("WEXLI_DATA_DIR")).filePath(QStringLiteral("wexli.db"));
}

int startProgram(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    wexli window;
    if (!window.Form_Load())
        return 1;
    QListWidget *list = listOf(&window, 3);
    waitUntil([&] { return exposed(&window) && list->currentRow() == 0; });
    paint(&window);
    ready();
}

int startFloor(int argc, char *argv[])
{
    QApplication app(argc, argv);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(dbPath()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    Floor window(db);
    window.show();
    window.list(0)->setCurrentRow(0);
    waitUntil([&] { return exposed(&window) && window.list(2)->currentRow() == 0; });
    paint(&window);
    ready();
}

struct Start {
    double ms = 0;
    double peakKb = 0;
};

Start start(const QString &mode, const QProcessEnvironment &env)
{
    QProcess child;
    child.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    child.start(QCoreApplication::applicationFilePath(), {mode});
    QByteArray out;
    while (!out.contains('\n') && child.waitForReadyRead(120000))
        out += child.readAllStandardOutput();
    Start s;
    s.ms = double(t.nsecsElapsed()) / 1e6;
    child.waitForFinished();
    if (!out.startsWith("ready ")) {
        std::fprintf(stderr, "%s start failed: %s\n", qPrintable(mode), out.constData());
        std::exit(1);
    }
    s.peakKb = out.mid(6).trimmed().toDouble();
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && qstrcmp(argv[1], "program") == 0)
        return startProgram(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "floor") == 0)
        return startFloor(argc, argv);
    // "profile" and "profilefloor": the presses and the cascades of the
    // program or of the floor only, for a profiler (pressDown, clickMain).
    const bool downOnly = argc > 1 && qstrcmp(argv[1], "profile") == 0;
    const bool floorDownOnly = argc > 1 && qstrcmp(argv[1], "profilefloor") == 0;

    QApplication app(argc, argv);
    platform::MessageBox::setHandler([](const QString &text, platform::MessageBox::Buttons) {
        std::printf("message: %s\n", qPrintable(text));
        return platform::MessageBox::Answer::Ok;
    });
    QTemporaryDir data, home;
    qputenv("WEXLI_DATA_DIR", data.path().toUtf8());
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
    // Two main subjects, each with one secondary subject of 100,000
    // descriptions of 200 bytes: the cascade alternates between them.
    bench::generateOutline(dbPath(), {2, 1, descriptions, 200, true});

    Figures program;
    if (!floorDownOnly) {
        wexli window;
        if (!window.Form_Load()) {
            std::printf("start-up failed\n");
            return 1;
        }
        program = measureWindow(&window, downOnly);
    }
    if (downOnly) {
        bench::report("program: Down in 100,000, median", program.downMedian, 0);
        bench::report("program: cascade onto 100,000", program.cascade, 0);
        return 0;
    }
    Figures floor;
    {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(dbPath()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        Floor window(db);
        floor = measureWindow(&window, floorDownOnly);
        sqlite3_close(db);
    }
    if (floorDownOnly) {
        bench::report("floor: Down in 100,000, median", floor.downMedian, 0);
        bench::report("floor: cascade onto 100,000", floor.cascade, 0);
        return 0;
    }
    bench::report("Down in 100,000 descriptions, median", program.downMedian, floor.downMedian);
    bench::report("Down in 100,000 descriptions, slowest", program.downMax, floor.downMax);
    bench::report("cascade from a main subject onto 100,000", program.cascade, floor.cascade);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The first start of each writes the first-start files and warms the
    // page cache; it is not counted.
    start(QStringLiteral("program"), env);
    start(QStringLiteral("floor"), env);
    std::vector<double> programMs, floorMs, programKb, floorKb;
    for (int i = 0; i < starts; ++i) {
        const Start p = start(QStringLiteral("program"), env);
        const Start f = start(QStringLiteral("floor"), env);
        programMs.push_back(p.ms);
        programKb.push_back(p.peakKb);
        floorMs.push_back(f.ms);
        floorKb.push_back(f.peakKb);
    }
    bench::report("start-up to the note, 100,000 under one", median(programMs), median(floorMs));
    bench::report("peak memory after start-up", median(programKb) / 1024.0, median(floorKb) / 1024.0, "MB");
    return 0;
}
