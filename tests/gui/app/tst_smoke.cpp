// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a real X server: its tray icon under a tray host,
// the window coming back without one, and the files a first run leaves.
#include "support/WindowSupport.h"

#include <sqlite3.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <functional>
#include <memory>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Tests the condition before the deadline, so one that already holds returns at once and an
// expired wait still gets a last look. A condition that itself blocks, such as one that runs a
// tool, can make the wait longer than ms, as the deadline is read between calls. QTest::qWait
// keeps this process's events running meanwhile.
bool waitFor(const std::function<bool()> &condition, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

// An X server of its own, the tools that look at it, and the program.
class Desktop {
public:
    // Clients go before the server they are connected to: the program first, then the tray host,
    // then Xvfb. In the opposite order they would lose their display while still running.
    ~Desktop()
    {
        for (QProcess *p : {&program, &trayer, &xvfb})
            stop(*p);
    }

    bool start()
    {
        // With -displayfd 1 the server picks a free display number and writes it to its standard
        // output. The error channel stays separate so that its messages cannot mix into that
        // number.
        xvfb.setProcessChannelMode(QProcess::SeparateChannels);
        xvfb.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!xvfb.waitForStarted(10000))
            return false;
        QByteArray number;
        // The number may arrive in pieces; the newline marks it as complete. Output of "99" and a
        // newline becomes the display ":99".
        if (!waitFor([&] {
                number += xvfb.readAllStandardOutput();
                return number.contains('\n');
            }))
            return false;
        display = u':' + QString::fromLatin1(number.trimmed());
        return true;
    }

    // Needs the display found by start(), so it is called after it. The tools, the tray host and
    // the program all get this same environment and so meet on one server, while the temporary
    // folders keep the user's own files out of the test.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("WEXLI_DATA_DIR"), data.path());
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        // No session bus: the tray is reached the X11 way.
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        // In a sanitizer build, what libdbus keeps at exit is not ours.
        env.insert(QStringLiteral("LSAN_OPTIONS"),
                   QStringLiteral("suppressions=") + testsupport::dataPath(QStringLiteral("shell-lsan.supp")));
        return env;
    }

    // The exit code is not looked at: a tool that cannot start or fails yields empty or partial
    // text. The callers search that text, so a failure reads as "not found", which suits polling
    // through waitFor.
    QString run(const QString &tool, const QStringList &args) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(tool, args);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    void startTrayer()
    {
        trayer.setProcessEnvironment(environment());
        trayer.start(QStringLiteral("trayer"),
                     {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                      QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                      QStringLiteral("--height"), QStringLiteral("24")});
    }

    void startProgram()
    {
        program.setProcessEnvironment(environment());
        program.start(qEnvironmentVariable("WEXLI_BINARY"), QStringList());
    }

    // Asks first and kills after three seconds. A process that is not running is left alone, so a
    // test may stop the tray host itself and the destructor can still call this again.
    static void stop(QProcess &p)
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.terminate();
        if (!p.waitForFinished(3000)) {
            p.kill();
            p.waitForFinished(3000);
        }
    }

    // The tray host's panel window, or 0.
    qulonglong panel() const
    {
        // Multiline mode lets the pattern match at the start of any line of the window tree. A
        // line beginning 0x600003 "panel": ("panel" "trayer") gives the window id 6291459.
        static const QRegularExpression line(QStringLiteral(R"(^\s*(0x[0-9a-f]+) "panel": \("panel" "trayer"\))"),
                                             QRegularExpression::MultilineOption);
        const auto m = line.match(run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}));
        return m.hasMatch() ? m.captured(1).toULongLong(nullptr, 16) : 0;
    }

    // The program's icon docked in the panel (at any depth), or 0.
    qulonglong trayIcon() const
    {
        // The search starts at the panel and not at the root, since the main window carries the
        // same class and would match too. Without a tray host the answer is therefore 0.
        const qulonglong p = panel();
        if (!p)
            return 0;
        static const QRegularExpression line(QStringLiteral(R"(^\s*(0x[0-9a-f]+) .*\("wexli" "wexli"\))"),
                                             QRegularExpression::MultilineOption);
        const auto m = line.match(
            run(QStringLiteral("xwininfo"), {QStringLiteral("-tree"), QStringLiteral("-id"), QString::number(p)}));
        return m.hasMatch() ? m.captured(1).toULongLong(nullptr, 16) : 0;
    }

    // The main window: the top-level window of the program's class titled
    // like the program, or 0.
    qulonglong mainWindow() const
    {
        // Here the title must match as well as the class, and -children lists just the root's
        // direct children, which leaves out an icon docked in the panel. A hidden window can still
        // be listed, so callers ask isMapped() too.
        static const QRegularExpression line(QStringLiteral(R"(^\s*(0x[0-9a-f]+) "wexli": \("wexli" "wexli"\))"),
                                             QRegularExpression::MultilineOption);
        const auto m =
            line.match(run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")}));
        return m.hasMatch() ? m.captured(1).toULongLong(nullptr, 16) : 0;
    }

    // IsViewable means that the window and its ancestors are mapped. A window that no longer
    // exists gives no such line and counts as not mapped.
    bool isMapped(qulonglong window) const
    {
        return run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)})
            .contains(QLatin1String("Map State: IsViewable"));
    }

    QString property(qulonglong window, const QString &name) const
    {
        return run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), name});
    }

    // Whether the window offers the window manager a minimize function.
    bool canMinimize(qulonglong window) const
    {
        // The second number of the property holds the function bits. For "= 0x3, 0x3e, ..." 0x3e &
        // 0x8 is 0x8, so minimizing is offered; with 0x36 the result is 0. A window without the
        // property also gives false.
        static const QRegularExpression hints(QStringLiteral(R"(= 0x[0-9a-f]+, (0x[0-9a-f]+))"));
        const auto m = hints.match(property(window, QStringLiteral("_MOTIF_WM_HINTS")));
        return m.hasMatch() && (m.captured(1).toUInt(nullptr, 16) & 0x8); // MWM_FUNC_MINIMIZE
    }

    // Looks the icon up anew for each click, as it may have moved or been docked again. The
    // pointer goes to its centre in root coordinates: left edge 1250 and width 24 give x = 1262.
    void clickIcon(int button)
    {
        const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(trayIcon())});
        auto value = [&info](const char *key) {
            const QRegularExpression re(QLatin1String(key) + QStringLiteral(R"(:\s+(-?\d+))"));
            return re.match(info).captured(1).toInt();
        };
        const int x = value("Absolute upper-left X") + value("Width") / 2;
        const int y = value("Absolute upper-left Y") + value("Height") / 2;
        run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
             QString::number(button)});
    }

    // Exit through the tray menu, as a user does: right click, the last entry.
    bool exitThroughTheMenu()
    {
        // The pause lets the menu open before keys are sent. Up with nothing selected wraps to the
        // last entry and Return triggers it, so this depends on exit staying last in the menu.
        clickIcon(3);
        QTest::qWait(500);
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return")});
        return program.waitForFinished(10000) && program.exitStatus() == QProcess::NormalExit
            && program.exitCode() == 0;
    }

    // What the program said, for a failure message.
    QByteArray programOutput()
    {
        return "exit " + QByteArray::number(program.exitCode()) + ": " + program.readAllStandardError().right(3000);
    }

    QTemporaryDir data, home, runtime;
    QString display;
    QProcess xvfb, trayer, program;
};

// Returns -1 when the database cannot be opened or the table cannot be read, so a failure differs
// from an empty table's 0. Opening read-only also keeps the check from creating a missing file.
int rowsIn(const QString &db, const char *table)
{
    sqlite3 *raw = nullptr;
    int n = -1;
    if (sqlite3_open_v2(db.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray sql = QByteArray("select count(*) from ") + table;
        if (sqlite3_prepare_v2(raw, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            n = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    // Runs after a failed open too, because SQLite usually hands out a handle even then; closing a
    // null one does nothing.
    sqlite3_close(raw);
    return n;
}

} // namespace

class TestSmoke final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip here skips the whole test class. Without Xvfb nothing can run, but once it is
        // present a missing tool counts as a failure.
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("Xvfb is not installed");
        for (const char *tool : {"trayer", "xdotool", "xwininfo", "xprop"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is missing; scripts/setup.sh installs it").arg(tool)));
        QVERIFY2(QFile::exists(qEnvironmentVariable("WEXLI_BINARY")), "WEXLI_BINARY names no program");
    }

    void livesInTheTrayAndLeavesItsFiles()
    {
        Desktop d;
        QVERIFY(d.start());
        d.startTrayer();
        // The panel must exist before the program starts, so that the program finds a tray host
        // from the beginning.
        QVERIFY(waitFor([&] { return d.panel() != 0; }));
        d.startProgram();
        QVERIFY(waitFor([&] { return d.trayIcon() != 0; }));
        qulonglong window = 0;
        QVERIFY(waitFor([&] { return (window = d.mainWindow()) != 0 && d.isMapped(window); }));
        QVERIFY(
            d.property(window, QStringLiteral("_NET_WM_STATE")).contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR")));
        QVERIFY(!d.canMinimize(window));

        d.clickIcon(1);
        QVERIFY(waitFor([&] { return !d.isMapped(window); }));
        QVERIFY(d.trayIcon());
        QTest::qWait(600); // a second press at once would make a double click, which does nothing
        d.clickIcon(1);
        QVERIFY(waitFor([&] { return d.isMapped(d.mainWindow()); }));

        // The files below are read after the program has ended, so what it writes on exit is
        // included.
        QVERIFY2(d.exitThroughTheMenu(), d.programOutput().constData());
        QVERIFY(waitFor([&] { return d.trayIcon() == 0; }));

        const QDir data(d.data.path());
        QCOMPARE(rowsIn(data.filePath(QStringLiteral("wexli.db")), "lista1"), 1);
        QCOMPARE(rowsIn(data.filePath(QStringLiteral("wexli.db")), "lista3"), 1);
        const QByteArray settings = readFile(data.filePath(QStringLiteral("wexli.dat")));
        QCOMPARE(settings.size(), 91);
        // The 16-bit value at offset 89 fills the last two bytes of the 91, so the size check
        // above must come first.
        QCOMPARE(qFromLittleEndian<qint16>(settings.constData() + 89), qint16(1));
        QCOMPARE(QFileInfo(data.filePath(QStringLiteral("kal.dat"))).size(), 372 * 400);
        QCOMPARE(readFile(data.filePath(QStringLiteral("kal.dat"))).count('\0'), 372 * 400); // every slot empty
    }

    // With AutoStart on and no tray host the window is shown; a tray host
    // that comes and goes changes what hiding does.
    void withoutTrayHostTheWindowStaysReachable()
    {
        Desktop d;
        QVERIFY(d.start());
        QVERIFY(QDir().mkpath(d.home.filePath(QStringLiteral(".config/autostart"))));
        writeFile(d.home.filePath(QStringLiteral(".config/autostart/wexli.desktop")),
                  "[Desktop Entry]\nType=Application\nName=wexli\nExec=wexli\n");
        d.startProgram();
        qulonglong window = 0;
        QVERIFY(waitFor([&] { return (window = d.mainWindow()) != 0 && d.isMapped(window); }));
        QVERIFY(!d.property(window, QStringLiteral("_NET_WM_STATE")).contains(QLatin1String("SKIP_TASKBAR")));
        QVERIFY(d.canMinimize(window));

        d.startTrayer();
        QVERIFY(waitFor([&] { return d.trayIcon() != 0; }));
        // These properties may change one after another, so they are awaited together, and the
        // window is looked up on each try in case its id has changed.
        QVERIFY(waitFor([&] {
            const qulonglong w = d.mainWindow();
            return w && d.isMapped(w) && !d.canMinimize(w)
                && d.property(w, QStringLiteral("_NET_WM_STATE")).contains(QLatin1String("SKIP_TASKBAR"));
        }));
        d.clickIcon(1);
        QVERIFY(waitFor([&] { return !d.isMapped(d.mainWindow()); }));

        // The tray host goes away with the window in it: the window comes back.
        Desktop::stop(d.trayer);
        QVERIFY(waitFor([&] { return d.isMapped(d.mainWindow()); }));

        // Leaving through the menu needs an icon to click, hence a second tray host and a wait
        // until the icon has docked in it.
        d.startTrayer();
        QVERIFY(waitFor([&] { return d.trayIcon() != 0; }));
        QVERIFY2(d.exitThroughTheMenu(), d.programOutput().constData());
    }
};

QTEST_MAIN(TestSmoke)
#include "tst_smoke.moc"
