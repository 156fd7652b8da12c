// Start-up to the first note text shown, and peak memory after start-up, on
// an outline of 100,000 descriptions; the floor is a bare Qt window with one
// list filled from the same database file. Every start is a new process.
#include "support/BenchSupport.h"
#include "support/Generator.h"

#include "gui/app/wexli.h"
#include "gui/platform/RichTextView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWindow>

#include <sqlite3.h>

#include <sys/resource.h>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int runs = 9;

// Tells the parent the window is up, with this process's peak memory in KB.
[[noreturn]] void ready()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("ready %ld\n", usage.ru_maxrss);
    std::fflush(stdout);
    // The figure is taken; tearing down is not part of it.
    _exit(0);
}

void waitUntil(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 20000) {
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

int runProgram(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("wexli"));
    QApplication::setQuitOnLastWindowClosed(false);
    wexli window;
    if (!window.Form_Load())
        return 1;
    const auto *teksty = window.findChild<platform::RichTextView *>(QStringLiteral("teksty"));
    waitUntil([&] { return exposed(&window) && !teksty->toPlainText().isEmpty(); });
    ready();
}

int runFloor(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *list = new QListWidget(&window);
    layout->addWidget(list);

    sqlite3 *db = nullptr;
    const QByteArray path = QFile::encodeName(QDir(qEnvironmentVariable("WEXLI_DATA_DIR")).filePath(QStringLiteral("wexli.db")));
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "select nazwa1 from lista1 order by identyfikator", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        list->addItem(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))));
    sqlite3_finalize(stmt);
    window.show();
    waitUntil([&] { return exposed(&window) && list->count() > 0; });
    sqlite3_close(db);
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
        std::fprintf(stderr, "%s start failed: %s\n%s\n", qPrintable(mode), out.constData(),
                     child.readAllStandardError().constData());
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
    if (argc > 1 && qstrcmp(argv[1], "program") == 0)
        return runProgram(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "floor") == 0)
        return runFloor(argc, argv);

    QCoreApplication app(argc, argv);
    QTemporaryDir data, home;
    // 10 x 10 x 1,000 descriptions of 1 KB, with Polish letters.
    bench::generateOutline(QDir(data.path()).filePath(QStringLiteral("wexli.db")), {10, 10, 1000, 1024, true});

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WEXLI_DATA_DIR"), data.path());
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // The first start creates the settings and reminders files and warms the
    // page cache; it is not counted.
    start(QStringLiteral("program"), env);
    start(QStringLiteral("floor"), env);
    std::vector<double> programMs, floorMs, programKb, floorKb;
    for (int i = 0; i < runs; ++i) {
        const Start p = start(QStringLiteral("program"), env);
        const Start f = start(QStringLiteral("floor"), env);
        programMs.push_back(p.ms);
        programKb.push_back(p.peakKb);
        floorMs.push_back(f.ms);
        floorKb.push_back(f.peakKb);
    }
    bench::report("start-up to first note, 100,000 descriptions", median(programMs), median(floorMs));
    bench::report("peak memory after start-up, 100,000 descriptions", median(programKb) / 1024.0,
                  median(floorKb) / 1024.0, "MB");
    return 0;
}
