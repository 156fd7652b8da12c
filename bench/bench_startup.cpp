// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the first painted note, and the peak memory by then, each
// start a new process from its launch. The floor is a bare window
// (support/BareOutline.h) that does what a start-up shows and leaves: takes
// the same single-instance lock, fills the same lists from the same file,
// shows the same note with the program's style and font, and creates the
// first start's settings and reminders files (a first start) or reads them
// (a later start). Two outlines of 100,000 descriptions of 1 KB: 10 main
// subjects x 10 secondary subjects x 1,000, and two main subjects of one
// secondary subject with all 100,000 under each.
#include "gui/app/Tray.h"
#include "support/BareOutline.h"
#include "support/BenchSupport.h"
#include "support/Generator.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QIcon>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int runs = 9;
constexpr qint64 remindersFileSize = 372 * 400;
const char *const settingsBytesVariable = "WEXLI_BENCH_SETTINGS";

QString dataFile(const char *name)
{
    return QDir(qEnvironmentVariable("WEXLI_DATA_DIR")).filePath(QLatin1String(name));
}

// Waits until the text box has painted its text, then tells the parent,
// with this process's peak memory in KB.
[[noreturn]] void readyWhenPainted(QWidget *textBox, QWidget *viewport)
{
    struct Watch final : QObject {
        QWidget *textBox;
        QEventLoop loop;
        explicit Watch(QWidget *box) : textBox(box) { }
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && !bench::shownText(textBox).isEmpty())
                loop.quit(); // once this paint and its flush are done
            return QObject::eventFilter(watched, event);
        }
    } watch(textBox);
    viewport->installEventFilter(&watch);
    QTimer::singleShot(60000, &watch.loop, [&] { watch.loop.exit(1); });
    if (watch.loop.exec() != 0) {
        std::printf("timeout\n");
        std::fflush(stdout);
        _exit(1);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("ready %ld\n", usage.ru_maxrss);
    std::fflush(stdout);
    // The figure is taken; tearing down is not part of it.
    _exit(0);
}

int runProgram(int argc, char *argv[])
{
    QApplication app(argc, argv);
    bench::useProgramLook();
    // As main() sets it.
    QApplication::setWindowIcon(app::programIcon());
    std::unique_ptr<QWidget> window = bench::startProgram(false);
    if (!window)
        return 1;
    auto *note = bench::control<QAbstractScrollArea>(window.get(), QStringLiteral("teksty"));
    readyWhenPainted(note, note->viewport());
}

int runFloor(int argc, char *argv[], bool firstStart)
{
    QApplication app(argc, argv);
    bench::useProgramLook();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/wexli.png")));
    QLockFile lock(dataFile("wexli.lock"));
    if (!lock.tryLock(0))
        return 1;
    if (firstStart) {
        QSaveFile reminders(dataFile("kal.dat"));
        if (!reminders.open(QIODevice::WriteOnly))
            return 1;
        reminders.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        reminders.write(QByteArray(remindersFileSize, '\0'));
        QFile settings(dataFile("wexli.dat"));
        if (!reminders.commit() || !settings.open(QIODevice::WriteOnly))
            return 1;
        settings.write(QByteArray::fromHex(qgetenv(settingsBytesVariable)));
    } else {
        QFile reminders(dataFile("kal.dat"));
        QFile settings(dataFile("wexli.dat"));
        if (!reminders.open(QIODevice::ReadOnly) || !settings.open(QIODevice::ReadOnly))
            return 1;
        if (reminders.readAll().size() != remindersFileSize || settings.readAll().isEmpty())
            return 1;
    }
    bench::BareOutline window(dataFile("wexli.db"));
    window.fillMains();
    window.show();
    readyWhenPainted(window.note(), window.note()->viewport());
}

struct Start {
    double ms = 0;
    double peakMb = 0;
};

Start start(const QString &side, const QString &kind, const QProcessEnvironment &env)
{
    if (kind == QLatin1String("first")) {
        for (const char *name : {"kal.dat", "wexli.dat", "wexli.lock"})
            QFile::remove(QDir(env.value(QStringLiteral("WEXLI_DATA_DIR"))).filePath(QLatin1String(name)));
    }
    Start s;
    const QByteArray line = bench::runSelf({side, kind}, env, &s.ms);
    if (!line.startsWith("ready ")) {
        std::fprintf(stderr, "%s start failed: %s\n", qPrintable(side), line.constData());
        std::exit(1);
    }
    s.peakMb = line.mid(6).toDouble() / 1024.0;
    return s;
}

void measure(const bench::OutlineShape &shape, const char *label)
{
    QTemporaryDir data;
    bench::isolate(data.path());
    bench::generateOutline(QDir(data.path()).filePath(QStringLiteral("wexli.db")), shape);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    // One start of each, not counted, warms the system's file cache; the
    // program's leaves the settings file a first start writes, for the
    // floor to write the same bytes.
    start(QStringLiteral("program"), QStringLiteral("first"), env);
    QFile settings(QDir(data.path()).filePath(QStringLiteral("wexli.dat")));
    if (!settings.open(QIODevice::ReadOnly))
        std::exit(1);
    env.insert(QLatin1String(settingsBytesVariable), QString::fromLatin1(settings.readAll().toHex()));
    start(QStringLiteral("floor"), QStringLiteral("first"), env);

    for (const QString &kind : {QStringLiteral("first"), QStringLiteral("later")}) {
        std::vector<double> programMs, floorMs, programMb, floorMb;
        for (int i = 0; i < runs; ++i) {
            const Start p = start(QStringLiteral("program"), kind, env);
            const Start f = start(QStringLiteral("floor"), kind, env);
            programMs.push_back(p.ms);
            programMb.push_back(p.peakMb);
            floorMs.push_back(f.ms);
            floorMb.push_back(f.peakMb);
        }
        const QString what = QStringLiteral("%1 start to the painted note, %2").arg(kind, QLatin1String(label));
        bench::report(qPrintable(what), bench::median(programMs), bench::median(floorMs));
        bench::report(qPrintable(QStringLiteral("  peak memory by then")), bench::median(programMb),
                      bench::median(floorMb), "MB");
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 2 && qstrcmp(argv[1], "program") == 0)
        return runProgram(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "floor") == 0)
        return runFloor(argc, argv, qstrcmp(argv[2], "first") == 0);

    QCoreApplication app(argc, argv);
    measure({10, 10, 1000, 1024, true}, "10 x 10 x 1,000 x 1 KB");
    measure({2, 1, 100'000, 1024, true}, "2 x 1 x 100,000 x 1 KB");
    return 0;
}
