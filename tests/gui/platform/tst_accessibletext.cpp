// SPDX-License-Identifier: GPL-3.0-or-later
// The note view as a screen reader or magnifier reaches it over AT-SPI: the
// screen box of a line's first character is where that line's ink is drawn,
// before and after scrolling, and the character under a point of a line is
// one of that line's.
#include "gui/platform/RichTextView.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Handed to posix_spawnp, so children see what setenv() has changed up to that moment. The bus
// daemon is started after DISPLAY and the runtime folder are set for this reason.
extern char **environ;

namespace {

// The client looks the program up by this name and then the text object by viewName, so both must
// match what main() and initTestCase() set.
const char *const appName = "wexli-accessibletext";
const char *const viewName = "note text";

// The client side: what the named text object answers for character boxes
// and for points, in screen coordinates.
const char *const client = R"PY(
import json, sys, time
import gi
gi.require_version('Atspi', '2.0')
from gi.repository import Atspi
app_name, view_name, offsets, points = sys.argv[1], sys.argv[2], json.loads(sys.argv[3]), json.loads(sys.argv[4])

def find(node, depth=0):
    if node is None or depth > 12:
        return None
    if node.get_name() == view_name and node.get_role() == Atspi.Role.TEXT:
        return node
    for i in range(node.get_child_count()):
        hit = find(node.get_child_at_index(i), depth + 1)
        if hit is not None:
            return hit
    return None

view = None
for _ in range(200):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == app_name:
            view = find(app)
    if view is not None:
        break
    time.sleep(0.05)
if view is None:
    sys.exit('no text object named ' + view_name)
screen = Atspi.CoordType.SCREEN
boxes = []
for o in offsets:
    r = Atspi.Text.get_character_extents(view, o, screen)
    boxes.append([r.x, r.y, r.width, r.height])
under = [Atspi.Text.get_offset_at_point(view, x, y, screen) for x, y in points]
print(json.dumps({'boxes': boxes, 'under': under}))
)PY";

// Starts a program found on PATH and returns its pid, or -1 on failure. A stdoutFd of 0 or more
// becomes the child's standard output; the caller still owns that descriptor and has to close its
// own copy.
pid_t spawn(const std::vector<std::string> &args, int stdoutFd = -1)
{
    // The pointers refer to the strings in args, which live until the call returns. The list has
    // to end with a null pointer.
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Each in a process group of its own, so that what it starts ends with it.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 stands for the child's own pid, so pid and group number are the same and kill(-pid)
    // reaches the whole group.
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = -1;
    // posix_spawnp returns an error number instead of setting errno, and after a failure the pid
    // has no defined value, hence the reset.
    if (posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return pid;
}

// An X server and a session bus with the accessibility bus switched on, as
// a desktop with a screen reader has them; set up before the application.
class Session {
public:
    ~Session()
    {
        for (pid_t pid : {m_bus, m_xvfb}) {
            // A process that was never started has pid -1. Without this test kill(-pid) would
            // signal process 1, and waitpid(-1) would wait for whichever child ends next.
            if (pid > 0) {
                kill(-pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
    }

    // Returns nothing on success, otherwise the reason for the failure. After an early return the
    // destructor still stops what was started, because the pids are stored as soon as they are
    // known.
    std::optional<std::string> start()
    {
        if (!m_runtime.isValid())
            return "no runtime folder";
        int fds[2];
        if (pipe(fds) != 0)
            return "no pipe";
        // With -displayfd 1 the server picks a free display number itself and writes it with a
        // line break to descriptor 1, here the pipe. Parallel runs so do not compete for a fixed
        // number.
        m_xvfb = spawn({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, fds[1]);
        // The parent must give up its write end, otherwise the read below would block for good if
        // Xvfb ended without writing a number.
        close(fds[1]);
        std::string number;
        char c = 0;
        // Reading "99" and a line break gives number = "99" and later DISPLAY ":99". End of file
        // or an error ends the loop too, with number empty if nothing came.
        while (m_xvfb > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (m_xvfb <= 0 || number.empty())
            return "Xvfb did not start";
        const std::string runtime = m_runtime.path().toStdString();
        const std::string address = "unix:path=" + runtime + "/bus";
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        // An inherited address would lead to the accessibility bus of another session.
        unsetenv("AT_SPI_BUS_ADDRESS");
        // With --nofork the daemon stays the process that was spawned, so m_bus is the right pid
        // to signal and wait for.
        m_bus = spawn({"dbus-daemon", "--session", "--nofork", "--address=" + address});
        if (m_bus <= 0)
            return "dbus-daemon did not start";
        // Qt only watches for the accessibility bus; it must be up first.
        const std::string getAddress = "dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "
                                       "org.a11y.Bus.GetAddress >/dev/null 2>&1";
        // dbus-send fails as long as the daemon is not listening or the accessibility service does
        // not answer. Up to 100 tries with pauses of 50 ms give about five seconds, plus the time
        // the commands take.
        bool up = false;
        for (int i = 0; i < 100 && !up; ++i) {
            up = std::system(getAddress.c_str()) == 0;
            if (!up)
                usleep(50000);
        }
        if (!up)
            return "no accessibility bus";
        std::system("dbus-send --session --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set "
                    "string:org.a11y.Status string:IsEnabled variant:boolean:true");
        // Replaces a platform chosen in the environment, such as offscreen: the screen coordinates
        // under test need a real X window.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
        return std::nullopt;
    }

private:
    // Holds the bus socket. The destructor body runs before members are destroyed, so the daemon
    // has ended when the folder is removed.
    QTemporaryDir m_runtime;
    pid_t m_xvfb = -1;
    pid_t m_bus = -1;
};

// A run of rows of the viewport with ink on them.
struct Ink {
    // Both rows belong to the band; left is the smallest x with ink on any of its rows.
    int top, bottom, left;
};

// Returns the bands from top to bottom, in pixels of the image. If rows 3 to 11 have ink and the
// leftmost is at x = 6, the band is {3, 11, 6}.
std::vector<Ink> inkBands(const QImage &image, QRgb back)
{
    std::vector<Ink> bands;
    bool inside = false;
    for (int y = 0; y < image.height(); ++y) {
        int left = -1;
        for (int x = 0; x < image.width() && left < 0; ++x) {
            // The comparison includes the alpha byte. QColor::rgb() gives an opaque value, so the
            // image has to be opaque as well.
            if (image.pixel(x, y) != back)
                left = x;
        }
        if (left >= 0 && !inside)
            bands.push_back({y, y, left});
        else if (left >= 0) {
            bands.back().bottom = y;
            bands.back().left = qMin(bands.back().left, left);
        }
        // A row without ink closes the band. Text lines that touch would merge into one band,
        // which the empty lines around the inked ones prevent.
        inside = left >= 0;
    }
    return bands;
}

} // namespace

class TestAccessibleText final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void linesWhereDrawn_data();
    void linesWhereDrawn();

private:
    QJsonObject ask(const QList<int> &offsets, const QList<QPoint> &points);

    // Owns the view, which is its child; m_view is just a pointer to it.
    std::unique_ptr<QWidget> m_window;
    platform::RichTextView *m_view = nullptr;
};

void TestAccessibleText::initTestCase()
{
    m_window = std::make_unique<QWidget>();
    m_window->setWindowTitle(QString::fromLatin1(appName));
    m_view = new platform::RichTextView(m_window.get());
    m_view->setAccessibleName(QString::fromLatin1(viewName));
    m_view->setGeometry(10, 10, 420, 300);
    // A visible text cursor would count as ink and could add a band or shift the left edge of one.
    m_view->setCursorWidth(0);
    QStringList lines(300, QString());
    for (int line : {0, 3, 7, 152, 157, 163})
        lines[line] = QStringLiteral("MMMM");
    m_view->setText(lines.join(u'\n'));
    m_window->setGeometry(100, 120, 460, 340);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Ink positions are mapped to the screen through the window's position, so the measuring must
    // wait until the window has arrived there.
    QTRY_COMPARE(m_window->windowHandle()->position(), QPoint(100, 120));
}

QJsonObject TestAccessibleText::ask(const QList<int> &offsets, const QList<QPoint> &points)
{
    // Both lists travel as compact JSON in the command line, the points as pairs such as
    // [[120,140]]. With -c Python puts "-c" in sys.argv[0], so the names are arguments 1 and 2 and
    // the lists 3 and 4.
    QJsonArray o, p;
    for (int offset : offsets)
        o.append(offset);
    for (const QPoint &point : points)
        p.append(QJsonArray{point.x(), point.y()});
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(client), QString::fromLatin1(appName),
                  QString::fromLatin1(viewName), QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)),
                  QString::fromUtf8(QJsonDocument(p).toJson(QJsonDocument::Compact))});
    // The program answers the client from its event loop, so it must keep running.
    if (!python.waitForStarted(10000))
        return {};
    QDeadlineTimer deadline(60000);
    // qWait() runs the event loop in slices of 20 ms while the client works. Its own search for
    // the view can take some ten seconds, well inside the limit of 60.
    while (python.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(20);
    const QByteArray out = python.readAllStandardOutput();
    if (python.exitCode() != 0)
        qWarning() << python.readAllStandardError();
    // Empty or unreadable output becomes an empty object; the caller then fails on the array
    // sizes.
    return QJsonDocument::fromJson(out).object();
}

void TestAccessibleText::linesWhereDrawn_data()
{
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<QList<int>>("inked");
    QTest::newRow("top") << 0 << QList<int>{0, 3, 7};
    QTest::newRow("scrolled") << 150 << QList<int>{152, 157, 163};
}

void TestAccessibleText::linesWhereDrawn()
{
    QFETCH(int, firstLine);
    QFETCH(QList<int>, inked);
    m_view->verticalScrollBar()->setValue(firstLine);
    // A value beyond the scroll bar's range would be clamped, and the expected lines would not be
    // the ones in view.
    QCOMPARE(m_view->verticalScrollBar()->value(), firstLine);

    QWidget *viewport = m_view->viewport();
    const QImage image = viewport->grab().toImage();
    const std::vector<Ink> bands = inkBands(image, m_view->palette().color(QPalette::Base).rgb());
    // Bands come from top to bottom and inked is in ascending order, so equal counts are what
    // allows bands[i] to be paired with inked[i].
    QCOMPARE(int(bands.size()), inked.size());

    QList<int> offsets;
    QList<QPoint> points;
    for (qsizetype i = 0; i < inked.size(); ++i) {
        offsets << m_view->document()->findBlockByNumber(inked[i]).position();
        const Ink &ink = bands[size_t(i)];
        // A little right of the leftmost ink and halfway down the band, so that the point lies
        // inside the line's text and not on its edge.
        points << viewport->mapToGlobal(QPoint(ink.left + 2, (ink.top + ink.bottom) / 2));
    }
    const QJsonObject answer = ask(offsets, points);
    const QJsonArray boxes = answer[QLatin1String("boxes")].toArray();
    const QJsonArray under = answer[QLatin1String("under")].toArray();
    QCOMPARE(boxes.size(), inked.size());
    QCOMPARE(under.size(), inked.size());
    for (qsizetype i = 0; i < inked.size(); ++i) {
        const QJsonArray b = boxes[i].toArray();
        const QRect box(b[0].toInt(), b[1].toInt(), b[2].toInt(), b[3].toInt());
        const Ink &ink = bands[size_t(i)];
        const QPoint inkTop = viewport->mapToGlobal(QPoint(ink.left, ink.top));
        const QPoint inkBottom = viewport->mapToGlobal(QPoint(ink.left, ink.bottom));
        const QByteArray where = QByteArray("line ") + QByteArray::number(inked[i]) + ": box "
            + QByteArray::number(box.x()) + "," + QByteArray::number(box.y()) + " " + QByteArray::number(box.width())
            + "x" + QByteArray::number(box.height()) + ", ink from " + QByteArray::number(inkTop.x()) + ","
            + QByteArray::number(inkTop.y()) + " to y " + QByteArray::number(inkBottom.y());
        // The box may be larger than the ink, but it must reach from the first to the last inked
        // row. A box off by one line would miss at least one of the two points.
        QVERIFY2(box.contains(inkTop) && box.contains(inkBottom), where.constData());
        const int offset = under[i].toInt();
        QVERIFY2(offset >= offsets[i] && offset < offsets[i] + 4,
                 (where + ", offset under it " + QByteArray::number(offset)).constData());
    }
}

int main(int argc, char **argv)
{
    // Written out instead of QTEST_MAIN because the environment must be ready before QApplication
    // reads it. The order of the locals matters at the end too: the test's widgets go first, then
    // the application with its X connection, and the servers last.
    Session session;
    if (const auto failure = session.start()) {
        std::fprintf(stderr, "FAIL: no accessibility session: %s\n", failure->c_str());
        return 1;
    }
    QApplication app(argc, argv);
    app.setApplicationName(QString::fromLatin1(appName));
    TestAccessibleText test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibletext.moc"
