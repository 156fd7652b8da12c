// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/AutoStart.h"
#include "gui/app/Tray.h"
#include "gui/app/wexli.h"
#include "core/common/AppState.h"
#include "core/common/Module1.h"
#include "support/WindowSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QProcess>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <map>
#include <optional>

using namespace testsupport;

namespace {

// A fresh home with a program file in a folder with a blank in its name;
// icons land in the home's data folder.
class Home {
public:
    // Builds on data, which is declared first and so exists before this body runs. XDG_DATA_HOME
    // has to point into the home before any program starts, or icons would go to the real user's
    // data folder.
    explicit Home(const QString &programName = QStringLiteral("wexli"))
    {
        // An unset variable and one set to an empty value are kept apart: nullopt means unset, so
        // the destructor can put back exactly what was there.
        m_oldDataHome =
            qEnvironmentVariableIsSet("XDG_DATA_HOME") ? std::optional(qgetenv("XDG_DATA_HOME")) : std::nullopt;
        qputenv("XDG_DATA_HOME", (data.home() + QStringLiteral("/.local/share")).toUtf8());
        setProgram(programName);
    }
    ~Home()
    {
        // The program file is held by Module1, not by this object, so it would outlast the home
        // and name a deleted path in the next test.
        Module1::setProgramFile({});
        m_oldDataHome ? qputenv("XDG_DATA_HOME", *m_oldDataHome) : qunsetenv("XDG_DATA_HOME");
    }
    // Can be called again on a living home: the new file joins the old one in the same folder, and
    // program and Module1 move to the new name together. renamedProgramTakesTheNewName relies on
    // this.
    void setProgram(const QString &fileName)
    {
        QDir().mkpath(programFolder());
        program = programFolder() + u'/' + fileName;
        writeFile(program, "#!/bin/sh\n");
        Module1::setProgramFile(program);
    }
    QString programFolder() const { return data.home() + QStringLiteral("/Moje programy"); }
    // The base is the program's file name without its last suffix, so a program called notatki.bin
    // has its entry at notatki.desktop.
    QString autostartEntry(const QString &base = QStringLiteral("wexli")) const
    {
        return data.home() + QStringLiteral("/.config/autostart/") + base + QStringLiteral(".desktop");
    }
    QString desktop() const { return data.home() + QStringLiteral("/Desktop"); }
    // Every file under the home folder, relative to it.
    QStringList files() const { return filesUnder(data.home()); }

    DataFolder data;
    QString program;

private:
    std::optional<QByteArray> m_oldDataHome;
};

// Reads a desktop entry into key and value pairs. A key that is missing makes the callers'
// keys.at() throw, so a test cannot pass over it unnoticed.
std::map<QString, QString> keysOf(const QString &entry)
{
    std::map<QString, QString> keys;
    for (const QString &line : QString::fromUtf8(readFile(entry)).split(u'\n', Qt::SkipEmptyParts)) {
        // Splits at the first equals sign, so a value may hold further ones. The group header has
        // none (-1) and is skipped, as is a line that starts with one (0).
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            keys[line.left(eq)] = line.mid(eq + 1);
    }
    return keys;
}

// Runs the entry through desktop-file-validate and returns what it complained about; an empty
// string means that it found nothing.
QString validate(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("desktop-file-validate"), {path});
    // False also when the tool could not be started at all, so a machine without it fails the test
    // with this text instead of skipping the check.
    if (!p.waitForFinished(30000))
        return QStringLiteral("desktop-file-validate did not run (scripts/setup.sh installs it)");
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
    // Output counts as a complaint even with exit code 0, so mere warnings and hints fail the test
    // too.
    return p.exitCode() == 0 && out.isEmpty() ? QString() : out;
}

// The entry launches the program file from its folder with the program's
// icon; the autostart entry says that it starts at logon.
void verifyEntryFor(const QString &entry, const QString &program, bool atLogon)
{
    // A failed check in here returns from this helper alone; the calling test records the failure
    // and goes on with its next line.
    const QFileInfo info(program);
    const auto keys = keysOf(entry);
    QCOMPARE(keys.at(QStringLiteral("Type")), QStringLiteral("Application"));
    // For the program file notatki.bin the name is notatki: completeBaseName() drops only the last
    // suffix.
    QCOMPARE(keys.at(QStringLiteral("Name")), info.completeBaseName());
    // The quotes are needed because the folder, Moje programy, has a blank in it; unquoted, the
    // path would be read as two arguments. The logon argument stands outside the quotes.
    QCOMPARE(keys.at(QStringLiteral("Exec")),
             u'"' + program + u'"' + (atLogon ? QStringLiteral(" --autostart") : QString()));
    QVERIFY(!keys.at(QStringLiteral("Comment")).isEmpty());
    QCOMPARE(keys.at(QStringLiteral("Categories")), QStringLiteral("Office;Calendar;"));
    QCOMPARE(keys.at(QStringLiteral("Path")), info.absolutePath());
    QFile resource(QStringLiteral(":/wexli-48.png"));
    QVERIFY(resource.open(QIODevice::ReadOnly));
    // The Icon key holds a file path here, and that file must match the program's built-in icon
    // byte for byte.
    QCOMPARE(readFile(keys.at(QStringLiteral("Icon"))), resource.readAll());
    const QString complaints = validate(entry);
    QVERIFY2(complaints.isEmpty(), qPrintable(complaints));
}

void click(QAbstractButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// The AutoStart panel and the main window's controls, by their names.
QFrame *panel(const wexli *w)
{
    return control<QFrame>(w, QStringLiteral("AutoA"));
}

QAbstractButton *button(const wexli *w, const QString &name)
{
    return control<QAbstractButton>(w, name);
}

QWidget *noteText(const wexli *w)
{
    return control<QWidget>(w, QStringLiteral("teksty"));
}

void showFromTheTray(const wexli *w)
{
    // Triggers the action directly, so no tray menu has to be open on the screen.
    control<QAction>(w, QStringLiteral("mnuRestore"))->trigger();
}

// Whether the program still runs in the tray: its watch on the tray stops
// only when it ends.
bool stillRunning(const wexli *w)
{
    return control<QTimer>(w, QStringLiteral("trayWatch"))->isActive();
}

// The Auto button toggles the panel, so it is clicked only when the panel is hidden; a click on an
// open panel would close it.
void openPanel(wexli *w)
{
    if (panel(w)->isHidden())
        click(button(w, QStringLiteral("Auto")));
    QVERIFY(panel(w)->isVisible());
}

// Brings the check box to the wanted state and no further: nothing is written until okA is
// clicked. A box already in that state is not clicked, as a click would flip it.
void tick(wexli *w, bool on)
{
    openPanel(w);
    QAbstractButton *box = button(w, QStringLiteral("CheckA"));
    if (box->isChecked() != on)
        click(box);
    QCOMPARE(box->isChecked(), on);
}

// An entry the program did not write, but whose Exec names a program that exists, so OK with the
// tick leaves it alone. Its bytes differ from the program's own entry, which makes any rewriting
// visible.
const QByteArray foreignEntry = "[Desktop Entry]\nType=Application\nName=kept\nExec=/usr/bin/true\n";

} // namespace

// Each data row runs between its own init() and cleanup(), so the process-wide settings a row
// changes do not reach the next one.
class TestAutoStart final : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Says that a tray is there whatever the desktop running the tests offers; without it the
        // results would depend on the machine. A test may set its own probe afterwards, as
        // hiddenOnlyAtLogon does.
        app::setTrayProbe([] { return true; });
    }
    void cleanup()
    {
        // These three live outside the test object. Qt Test calls cleanup() after a failed row as
        // well, so a row that stops early leaves nothing behind.
        app::setTrayProbe({});
        Module1::setStartedAtLogon(false);
        Module1::setInstalledFolder({});
    }

    // The four combinations of an entry before and a tick given. The entry afterwards follows the
    // tick alone; what was there before decides whether the file is touched.
    void okAppliesTheTick_data()
    {
        QTest::addColumn<bool>("entryBefore");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("entryAfter");
        QTest::newRow("tick, no entry: written") << false << true << true;
        QTest::newRow("tick, entry there: left alone") << true << true << true;
        QTest::newRow("no tick, no entry: nothing") << false << false << false;
        QTest::newRow("no tick, entry there: deleted") << true << false << false;
    }
    void okAppliesTheTick()
    {
        QFETCH(bool, entryBefore);
        QFETCH(bool, ticked);
        QFETCH(bool, entryAfter);
        Home home;
        if (entryBefore) {
            QVERIFY(QDir().mkpath(QFileInfo(home.autostartEntry()).absolutePath()));
            writeFile(home.autostartEntry(), foreignEntry);
        }
        MessageBoxRecorder boxes;
        // Makes the start count as one at logon, so whether the window shows depends on the entry
        // alone.
        Module1::setStartedAtLogon(true);
        // Declared before the window so that it is destroyed after it; the window works on this
        // state until it goes.
        common::AppState state;
        auto w = startProgram(state);
        QVERIFY(w);
        QCOMPARE(w->isVisible(), !entryBefore); // with the entry it starts in the tray
        showFromTheTray(w.get());
        // The clicks and the focus check below need a window that is really on the screen, not one
        // merely asked to show.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Taken after the start, so that files the start itself writes are not blamed on OK.
        const QStringList filesBefore = home.files();
        QCOMPARE(button(w.get(), QStringLiteral("CheckA"))->isChecked(), entryBefore);
        // The start takes both the check box and the state from the entry file: 1 when it is
        // there, 0 when not.
        QCOMPARE(state.autoStart, qint16(entryBefore ? 1 : 0));

        tick(w.get(), ticked);
        click(button(w.get(), QStringLiteral("okA")));
        QCOMPARE(QFile::exists(home.autostartEntry()), entryAfter);
        QCOMPARE(state.autoStart, qint16(entryAfter ? 1 : 0));
        // With an entry before and after, the bytes must be the old ones; with a new one, the
        // content must be the program's own.
        if (entryBefore && entryAfter)
            QCOMPARE(readFile(home.autostartEntry()), foreignEntry);
        else if (entryAfter)
            verifyEntryFor(home.autostartEntry(), home.program, true);
        if (!entryBefore && !entryAfter)
            QCOMPARE(home.files(), filesBefore);
        QVERIFY(panel(w.get())->isVisible()); // the panel stays open
        QCOMPARE(w->focusWidget(), noteText(w.get()));
        QCOMPARE(boxes.texts, QStringList());
    }

    void panelOpensAndCloses()
    {
        Home home;
        common::AppState state;
        auto w = startProgram(state);
        QVERIFY(w);
        QVERIFY(panel(w.get())->isHidden());
        click(button(w.get(), QStringLiteral("Auto")));
        QVERIFY(panel(w.get())->isVisible());
        click(button(w.get(), QStringLiteral("Auto")));
        QVERIFY(panel(w.get())->isHidden());
        // Left without OK on purpose: closing the panel with zamA has to drop this tick, which the
        // checks at the end confirm.
        tick(w.get(), true);
        QVERIFY(QDir().mkpath(home.desktop()));
        click(button(w.get(), QStringLiteral("Skrot")));
        QVERIFY(panel(w.get())->isVisible());
        click(button(w.get(), QStringLiteral("zamA")));
        QVERIFY(panel(w.get())->isHidden());
        QCOMPARE(w->focusWidget(), noteText(w.get()));
        // A tick without OK wrote nothing, and the close still ends the program.
        QVERIFY(!QFile::exists(home.autostartEntry()));
        QCOMPARE(state.autoStart, qint16(0));
        // close() returns true when the window accepts it. With AutoStart off that ends the
        // program, so the watch on the tray stops as well.
        QVERIFY(w->close());
        QVERIFY(!stillRunning(w.get()));
    }

    // Unlike the autostart entry, which OK may leave as it is, the launcher is written afresh at
    // each click.
    void shortcutTwiceLeavesOneRewrittenLauncher()
    {
        Home home;
        QVERIFY(QDir().mkpath(home.desktop()));
        common::AppState state;
        auto w = startProgram(state);
        QVERIFY(w);
        openPanel(w.get());
        click(button(w.get(), QStringLiteral("Skrot")));
        const QString launcher = home.desktop() + QStringLiteral("/wexli.desktop");
        verifyEntryFor(launcher, home.program, false);
        QVERIFY(QFile::permissions(launcher) & QFile::ExeOwner);
        const QByteArray first = readFile(launcher);
        // Spoils the launcher so that the second click has something to repair; comparing two
        // untouched files would not show a rewrite.
        writeFile(launcher, "changed by hand\n");
        click(button(w.get(), QStringLiteral("Skrot")));
        QCOMPARE(readFile(launcher), first);
        // One entry in the listing, hidden files included, shows that the second click made
        // neither a numbered copy nor a leftover temporary file.
        QCOMPARE(QDir(home.desktop()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("wexli.desktop")});
        // The shortcut and AutoStart are separate: making the launcher switches nothing on and
        // writes no autostart entry.
        QCOMPARE(state.autoStart, qint16(0));
        QVERIFY(!QFile::exists(home.autostartEntry()));
    }

    void renamedProgramTakesTheNewName()
    {
        Home home;
        QVERIFY(QDir().mkpath(home.desktop()));
        {
            // The first window lives in a block of its own, so it is gone before the program file
            // gets its new name.
            auto w = startProgram();
            QVERIFY(w);
            tick(w.get(), true);
            click(button(w.get(), QStringLiteral("okA")));
            QVERIFY(QFile::exists(home.autostartEntry()));
        }
        // Stands for the user renaming the program: from here the entry looked for is
        // notatki.desktop, while wexli.desktop still lies in the autostart folder.
        home.setProgram(QStringLiteral("notatki.bin"));
        common::AppState state;
        auto w = startProgram(state);
        QVERIFY(w);
        // The entry of the old name is not recognised any more.
        QCOMPARE(state.autoStart, qint16(0));
        QVERIFY(!button(w.get(), QStringLiteral("CheckA"))->isChecked());
        QVERIFY(w->isVisible());
        QCOMPARE(w->findChild<QSystemTrayIcon *>()->toolTip(), QStringLiteral("notatki"));
        tick(w.get(), true);
        click(button(w.get(), QStringLiteral("okA")));
        click(button(w.get(), QStringLiteral("Skrot")));
        verifyEntryFor(home.autostartEntry(QStringLiteral("notatki")), home.program, true);
        verifyEntryFor(home.desktop() + QStringLiteral("/notatki.desktop"), home.program, false);
        // Switching on under the new name adds a second entry; the one of the old name is neither
        // removed nor renamed.
        QVERIFY(QFile::exists(home.autostartEntry()));
        QCOMPARE(state.autoStart, qint16(1));
    }

    // Whatever stands in the way of OK, nothing is said and nothing changes.
    // (The desktop shortcut says why it failed: tst_desktopshortcut.)
    void failuresAreSilent_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<bool>("shortcut"); // Skrot, else okA
        QTest::newRow("OK: no home folder known") << "no home" << false;
        QTest::newRow("OK: a file where the autostart folder goes") << "autostart file" << false;
        QTest::newRow("OK: an entry that cannot be deleted") << "entry folder" << false;
    }
    void failuresAreSilent()
    {
        QFETCH(QString, obstacle);
        QFETCH(bool, shortcut);
        Home home;
        const QString config = home.data.home() + QStringLiteral("/.config");
        // A folder under the entry's name passes for an entry at start-up, so AutoStart begins as
        // on in this row and as off in the others.
        const bool entryThere = obstacle == QLatin1String("entry folder");
        if (obstacle == QLatin1String("autostart file")) {
            QVERIFY(QDir().mkpath(config));
            // A plain file under this name keeps the autostart folder from being made, so the
            // entry has nowhere to go.
            writeFile(config + QStringLiteral("/autostart"), "not a folder");
        } else if (entryThere) {
            QVERIFY(QDir().mkpath(home.autostartEntry() + QStringLiteral("/inside")));
            // The file inside keeps the folder from being removed even by a call that deletes
            // empty folders.
            writeFile(home.autostartEntry() + QStringLiteral("/inside/x"), "x");
        } else if (obstacle == QLatin1String("launcher folder")) {
            QVERIFY(QDir().mkpath(home.desktop() + QStringLiteral("/wexli.desktop")));
        }
        MessageBoxRecorder boxes;
        common::AppState state;
        auto w = startProgram(state);
        QVERIFY(w);
        showFromTheTray(w.get());
        QCOMPARE(state.autoStart, qint16(entryThere ? 1 : 0));
        const QStringList before = home.files();
        const bool desktopBefore = QFileInfo::exists(home.desktop());
        if (obstacle == QLatin1String("no home")) {
            // Emptied after the start, so the program comes up normally and loses its home just
            // before OK. An empty variable counts as unset for the XDG folders.
            qputenv("HOME", QByteArray());
            qputenv("XDG_CONFIG_HOME", QByteArray());
            qputenv("XDG_DATA_HOME", QByteArray());
        }

        if (shortcut) {
            openPanel(w.get());
            click(button(w.get(), QStringLiteral("Skrot")));
        } else {
            // Asks for the opposite of the present state, so OK has real work to fail at: writing
            // an entry where none is, deleting the one that is there.
            tick(w.get(), !entryThere);
            click(button(w.get(), QStringLiteral("okA")));
        }
        // The state follows what is on the disk, not the tick: after a failed write it stays 0,
        // after a failed deletion 1.
        QCOMPARE(state.autoStart, qint16(entryThere ? 1 : 0));
        QCOMPARE(home.files(), before);
        QCOMPARE(QFileInfo::exists(home.desktop()), desktopBefore);
        QCOMPARE(boxes.texts, QStringList());
    }

    // What decides is the AutoStart setting at the time of the close: an OK given during the run
    // overrides what the start found.
    void autoStartDecidesCloseOrHide_data()
    {
        QTest::addColumn<bool>("entryAtStart");
        QTest::addColumn<int>("okWithTick"); // -1 no OK pressed, else the tick given
        QTest::addColumn<bool>("closeHides");
        QTest::newRow("off: close ends") << false << -1 << false;
        QTest::newRow("on: close hides") << true << -1 << true;
        QTest::newRow("switched on: close hides") << false << 1 << true;
        QTest::newRow("switched off: close ends") << true << 0 << false;
    }
    void autoStartDecidesCloseOrHide()
    {
        QFETCH(bool, entryAtStart);
        QFETCH(int, okWithTick);
        QFETCH(bool, closeHides);
        Home home;
        if (entryAtStart) {
            QVERIFY(QDir().mkpath(QFileInfo(home.autostartEntry()).absolutePath()));
            writeFile(home.autostartEntry(), foreignEntry);
        }
        Module1::setStartedAtLogon(true);
        auto w = startProgram();
        QVERIFY(w);
        QCOMPARE(w->isVisible(), !entryAtStart);
        showFromTheTray(w.get());
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        if (okWithTick >= 0) {
            tick(w.get(), okWithTick == 1);
            click(button(w.get(), QStringLiteral("okA")));
        }
        // Gives the program something new to save: the settings it writes when it ends differ from
        // those on the disk because the window has moved.
        w->move(w->pos() + QPoint(40, 30));
        // Lets the move reach the window before the settings file is read and the window closed.
        QTest::qWait(10);
        const QByteArray settings = readFile(home.data.file(QStringLiteral("wexli.dat")));

        // close() returns false when the window refuses it, which is how hiding in the tray looks
        // from here. The window is out of sight either way, so the next checks tell the two apart.
        QCOMPARE(w->close(), !closeHides);
        QVERIFY(!w->isVisible());
        QCOMPARE(stillRunning(w.get()), closeHides);
        QCOMPARE(w->findChild<QSystemTrayIcon *>()->isVisible(), closeHides);
        // A program that ends writes its settings, so the file changes; one that hides leaves it
        // as it was. For the row with AutoStart off, closeHides is false and the bytes must
        // differ.
        QCOMPARE(readFile(home.data.file(QStringLiteral("wexli.dat"))) == settings, closeHides);
    }

    // Only the start at logon stays in the tray; a start by the user shows the window.
    void hiddenOnlyAtLogon_data()
    {
        QTest::addColumn<bool>("entry");
        QTest::addColumn<bool>("atLogon");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("shown");
        QTest::newRow("AutoStart on, at logon: in the tray") << true << true << true << false;
        QTest::newRow("AutoStart on, started by the user: shown") << true << false << true << true;
        QTest::newRow("AutoStart off, logon argument: shown") << false << true << true << true;
        // With no tray there would be nothing to bring a hidden window back with, so it shows even
        // at logon.
        QTest::newRow("AutoStart on, at logon, no tray: shown") << true << true << false << true;
    }
    void hiddenOnlyAtLogon()
    {
        QFETCH(bool, entry);
        QFETCH(bool, atLogon);
        QFETCH(bool, tray);
        QFETCH(bool, shown);
        Home home;
        if (entry) {
            QVERIFY(QDir().mkpath(QFileInfo(home.autostartEntry()).absolutePath()));
            writeFile(home.autostartEntry(), foreignEntry);
        }
        // Replaces the probe from init() and has to come before the start, which asks it whether a
        // tray is there.
        app::setTrayProbe([tray] { return tray; });
        Module1::setStartedAtLogon(atLogon);
        auto w = startProgram();
        QVERIFY(w);
        QCOMPARE(w->isVisible(), shown);
        // The check box shows the entry, not the way the program was started, so it is ticked even
        // when the window is shown.
        QCOMPARE(button(w.get(), QStringLiteral("CheckA"))->isChecked(), entry);
        // AutoStart still decides what a close does.
        if (shown && tray) {
            // With an entry the close is refused and the program goes on in the tray; without one
            // it ends.
            QCOMPARE(w->close(), !entry);
            QCOMPARE(stillRunning(w.get()), entry);
        }
    }

    // OK with the tick writes again an entry that cannot start this program
    // at logon; any other entry there is left as it is.
    void reapplyingRewritesStaleEntries_data()
    {
        // The Exec value of the entry found; %1 stands for the path of the home's program file,
        // which is known only once the row runs.
        QTest::addColumn<QString>("exec");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("this program, without the logon argument") << "\"%1\"" << true;
        QTest::newRow("a program that is gone") << "/nonexistent/folder/wexli --autostart" << true;
        QTest::newRow("a name not on PATH") << "no-such-program-anywhere" << true;
        QTest::newRow("broken quoting") << "\"/usr/bin/true" << true;
        // Left alone although it starts something else and has no logon argument: the program it
        // names exists, so it may be the user's own choice.
        QTest::newRow("another program that is there") << "/usr/bin/true" << false;
        QTest::newRow("this program with the argument") << "\"%1\" --autostart" << false;
    }
    void reapplyingRewritesStaleEntries()
    {
        QFETCH(QString, exec);
        QFETCH(bool, rewritten);
        Home home;
        // The file written by Home is given the execute bit, so an entry that names it names a
        // program that can be run.
        QFile::setPermissions(home.program, QFile::permissions(home.program) | QFile::ExeOwner);
        const QByteArray old =
            "[Desktop Entry]\nType=Application\nName=old\nExec=" + exec.arg(home.program).toUtf8() + '\n';
        QVERIFY(QDir().mkpath(QFileInfo(home.autostartEntry()).absolutePath()));
        writeFile(home.autostartEntry(), old);
        common::AppState state;
        auto w = startProgram(state);
        QVERIFY(w);
        // Even an entry that could not start anything counts as AutoStart on; it is put right by
        // OK, not by the start.
        QVERIFY(button(w.get(), QStringLiteral("CheckA"))->isChecked());
        // The box is ticked already, so this only opens the panel; OK has to look at the entry
        // even though the tick did not change.
        tick(w.get(), true);
        click(button(w.get(), QStringLiteral("okA")));
        QCOMPARE(state.autoStart, qint16(1));
        if (rewritten)
            verifyEntryFor(home.autostartEntry(), home.program, true);
        else
            QCOMPARE(readFile(home.autostartEntry()), old);
    }

    // Run from the install prefix, both entries name the program and its icon
    // as the menu entry does, so that they outlive any folder.
    void installedProgramIsNamed()
    {
        Home home;
        // Names the program's own folder as the installed one, which turns the entries from full
        // paths to bare names.
        Module1::setInstalledFolder(home.programFolder());
        QVERIFY(QDir().mkpath(home.desktop()));
        auto w = startProgram();
        QVERIFY(w);
        tick(w.get(), true);
        click(button(w.get(), QStringLiteral("okA")));
        click(button(w.get(), QStringLiteral("Skrot")));
        for (const QString &entry : {home.autostartEntry(), home.desktop() + QStringLiteral("/wexli.desktop")}) {
            const auto keys = keysOf(entry);
            const bool atLogon = entry == home.autostartEntry();
            // A bare command is looked up on PATH, so it needs neither a folder nor quotes; the
            // same goes for the icon, which is named as in an icon theme.
            QCOMPARE(keys.at(QStringLiteral("Exec")),
                     atLogon ? QStringLiteral("wexli --autostart") : QStringLiteral("wexli"));
            QCOMPARE(keys.at(QStringLiteral("Icon")), QStringLiteral("io.github.wexli.Wexli"));
            QVERIFY(!keys.count(QStringLiteral("Path")));
            const QString complaints = validate(entry);
            QVERIFY2(complaints.isEmpty(), qPrintable(complaints));
        }
        // The installed icon serves; none is copied into the home.
        QVERIFY(!QFileInfo::exists(home.data.home() + QStringLiteral("/.local/share/icons")));
    }
};

// Supplies main() with a QApplication, which the widgets and the tray icon need, and runs the
// private slots as tests.
QTEST_MAIN(TestAutoStart)
#include "tst_autostart.moc"
