// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/AutoStart.h"
#include "gui/app/Tray.h"
#include "gui/app/wexli.h"
#include "core/common/Module1.h"
#include "gui/platform/DesktopShell.h"
#include "gui/platform/Twips.h"
#include "support/WindowSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QtEndian>

using namespace testsupport;

namespace {

// The answer of the tray probe that init installs. The probe reads it at each call, so a case can
// make the tray vanish or return while the program runs.
bool trayThere = true;

// Starts the program in a fresh home; with autoStart its autostart entry is
// there and started it at logon.
std::unique_ptr<wexli> start(const DataFolder &data, bool autoStart)
{
    // Has to be set before startProgram, because the start decides from it whether the window is
    // shown or goes to the tray.
    Module1::setStartedAtLogon(autoStart);
    if (autoStart) {
        const QString folder = data.home() + QStringLiteral("/.config/autostart");
        QDir().mkpath(folder);
        // A minimal autostart entry, so the folder agrees with a program that was started at
        // logon.
        writeFile(folder + QStringLiteral("/wexli.desktop"), "[Desktop Entry]\nType=Application\nName=w\nExec=w\n");
    }
    auto w = startProgram();
    // A window that began in the tray cannot become active, so there is no wait for it. A missed
    // activation is only a warning, and the case itself decides whether it matters.
    if (w && w->isVisible() && !QTest::qWaitForWindowActive(w.get()))
        qWarning("main window not active");
    return w;
}

// Returns null unless the window has exactly one icon, so a second icon made by mistake fails a
// case just as a missing one does.
QSystemTrayIcon *trayOf(wexli *w)
{
    const auto icons = w->findChildren<QSystemTrayIcon *>();
    return icons.size() == 1 ? icons.first() : nullptr;
}

// Emits the signal Qt sends for a plain click, as a test cannot click into the desktop's tray. The
// connected code in this thread has run when the call returns. The window must have its one icon.
void leftClick(wexli *w)
{
    emit trayOf(w)->activated(QSystemTrayIcon::Trigger);
}

QByteArray settingsOf(const DataFolder &data)
{
    return readFile(data.file(QStringLiteral("wexli.dat")));
}

// Positions count from 1 here as well: 1 is the window's left edge, in bytes 0 to 3.
qint32 le32At(const QByteArray &b, int position)
{
    return qFromLittleEndian<qint32>(b.constData() + position - 1);
}

qint16 le16At(const QByteArray &b, int position)
{
    return qFromLittleEndian<qint16>(b.constData() + position - 1);
}

QMenu *trayMenu(const wexli *w)
{
    return control<QMenu>(w, QStringLiteral("menu"));
}

// Chooses an entry of the tray menu.
void choose(const wexli *w, const QString &entry)
{
    control<QAction>(trayMenu(w), entry)->trigger();
}

bool hasMinimizeButton(const wexli *w)
{
    return w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
}

} // namespace

// Follows the main window between the screen and the tray. The cases start it shown or hidden, act
// on it through the icon's signal, the tray menu or close, and then check its visibility, its
// window flags and the settings file. Whether a tray exists is answered by trayThere, so the cases
// do not depend on the desktop they run on.
class TestTray final : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        trayThere = true;
        // Installed before the window is made, so that its first look for a tray already gets this
        // answer.
        app::setTrayProbe([] { return trayThere; });
        Module1::setProgramFile(QStringLiteral("/opt/wexli/wexli"));
    }
    // Runs after a failed case too, so the probe, the program file and the logon mark do not leak
    // into the next one.
    void cleanup()
    {
        app::setTrayProbe({});
        Module1::setProgramFile({});
        Module1::setStartedAtLogon(false);
    }

    void iconTipAndMenu()
    {
        DataFolder data;
        // Replaces the path set by init. The tip expected below is the bare file name, without
        // folder or ".exe".
        Module1::setProgramFile(QStringLiteral("/opt/Notatnik/notatnik.exe"));
        auto w = start(data, false);
        QVERIFY(w);
        QSystemTrayIcon *tray = trayOf(w.get());
        QVERIFY(tray);
        QVERIFY(tray->isVisible());
        QCOMPARE(tray->toolTip(), QStringLiteral("notatnik"));
        for (int size : {16, 22}) {
            const QImage picture = tray->icon().pixmap(size, size).toImage();
            QCOMPARE(picture.size(), QSize(size, size));
            QVERIFY(picture.pixelColor(size / 2, size / 2).alpha() == 255); // drawn for that size, not empty
        }
        QCOMPARE(tray->contextMenu(), trayMenu(w.get()));
        QStringList entries;
        // Gives one line for each entry, its text and then its object name; a separator shows as
        // "-". A single comparison thus covers order, wording and the names that choose looks up.
        for (const QAction *a : trayMenu(w.get())->actions())
            entries << (a->isSeparator() ? QStringLiteral("-") : a->text()) + u' ' + a->objectName();
        QCOMPARE(entries,
                 (QStringList{QStringLiteral("Pokaż mnuRestore"), QStringLiteral("- mnulin1"),
                              QStringLiteral("Ukryj mnuUkryj"), QString::fromUtf8("Kosz… mnuKosz"),
                              QStringLiteral("- mnuLin2"), QStringLiteral("Eksportuj notatki… mnuEksport"),
                              QStringLiteral("Przywróć dzień… mnuPrzywroc"), QStringLiteral("Zakończ mnuExit")}));
        // With a tray present, closing takes the window there, so it has no button for minimising
        // and no taskbar entry.
        QVERIFY(!hasMinimizeButton(w.get()));
        QVERIFY(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!platform::DesktopShell::hasTaskbarEntry(w.get()));
    }

    void leftClickToggles_data()
    {
        QTest::addColumn<bool>("autoStart");
        QTest::newRow("started shown") << false;
        QTest::newRow("started in the tray") << true;
    }
    void leftClickToggles()
    {
        QFETCH(bool, autoStart);
        DataFolder data;
        auto w = start(data, autoStart);
        QVERIFY(w);
        QCOMPARE(w->isVisible(), !autoStart);
        // The other kinds of click must leave the window as it is; the plain click alone toggles
        // it.
        for (auto reason : {QSystemTrayIcon::Context, QSystemTrayIcon::DoubleClick, QSystemTrayIcon::MiddleClick}) {
            emit trayOf(w.get())->activated(reason);
            QCOMPARE(w->isVisible(), !autoStart);
        }
        // Two clicks lead back to the beginning: a window started shown is hidden by the first and
        // shown by the second, one started in the tray the other way round.
        leftClick(w.get());
        QCOMPARE(w->isVisible(), autoStart);
        leftClick(w.get());
        QCOMPARE(w->isVisible(), !autoStart);
        if (w->isVisible())
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QVERIFY(trayOf(w.get())->isVisible());
    }

    void menuShowAndHide_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("shownAfter");
        QTest::newRow("shown, Show") << true << "mnuRestore" << true;
        QTest::newRow("shown, Hide") << true << "mnuUkryj" << false;
        QTest::newRow("hidden, Show") << false << "mnuRestore" << true;
        QTest::newRow("hidden, Hide") << false << "mnuUkryj" << false;
    }
    void menuShowAndHide()
    {
        QFETCH(bool, shown);
        QFETCH(QString, entry);
        QFETCH(bool, shownAfter);
        DataFolder data;
        // A start at logon leaves the window in the tray, so the hidden rows are made by asking
        // for one.
        auto w = start(data, !shown);
        QVERIFY(w);
        QCOMPARE(w->isVisible(), shown);
        // Taken before the menu entry is chosen: showing and hiding must not write the settings.
        const QByteArray settings = settingsOf(data);
        choose(w.get(), entry);
        QCOMPARE(w->isVisible(), shownAfter);
        QVERIFY(!w->isMinimized());
        QVERIFY(trayOf(w.get()) && trayOf(w.get())->isVisible()); // still one icon
        QCOMPARE(settingsOf(data), settings);
    }

    void exitWritesSettingsAndRemovesTheIcon_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("window shown") << true;
        QTest::newRow("window hidden") << false;
    }
    void exitWritesSettingsAndRemovesTheIcon()
    {
        QFETCH(bool, shown);
        DataFolder data;
        auto w = start(data, true);
        QVERIFY(w);
        choose(w.get(), QStringLiteral("mnuRestore"));
        // The check box can be clicked reliably only once the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCheckBox *language = control<QCheckBox>(w.get(), QStringLiteral("jezyk"));
        // Takes the mark away, which changes the language from 1 to 0 in the running program.
        QTest::mouseClick(language, Qt::LeftButton);
        QVERIFY(!language->isChecked());
        w->move(w->pos() + QPoint(30, 20));
        QTest::qWait(10);
        if (!shown)
            choose(w.get(), QStringLiteral("mnuUkryj"));
        QCOMPARE(w->isVisible(), shown);
        // The file still holds the old language: the change waits in memory until the exit writes
        // it as 0 below.
        QCOMPARE(le16At(settingsOf(data), 90), qint16(1));

        choose(w.get(), QStringLiteral("mnuExit"));
        const QByteArray settings = settingsOf(data);
        QCOMPARE(settings.size(), 91);
        QCOMPARE(le16At(settings, 90), qint16(0));
        // The place comes from the window even when it is hidden, so the move made before hiding
        // is saved in both rows.
        QCOMPARE(le32At(settings, 1), platform::Twips::fromPixelsX(w->pos().x()));
        QVERIFY(!trayOf(w.get())->isVisible());
        QVERIFY(!w->isVisible());
        // The timer that watches for the tray has to stop as well, or it would go on acting on a
        // program that has ended.
        QVERIFY(!w->findChild<QTimer *>(QStringLiteral("trayWatch"))->isActive());
    }

    // Where no tray can take the window, it is minimised instead, keeps
    // its taskbar entry, and a close of the minimised window ends the program.
    void withoutTrayTheWindowStaysReachable()
    {
        // Set after init and before the start, so the program finds no tray from the beginning and
        // shows its window in spite of the logon start.
        trayThere = false;
        DataFolder data;
        auto w = start(data, true);
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(hasMinimizeButton(w.get()));
        QVERIFY(platform::DesktopShell::hasTaskbarEntry(w.get()));
        // Moves the window away from its saved place, so that the settings written at the end must
        // differ from those read here.
        w->move(w->pos() + QPoint(30, 20));
        QTest::qWait(10);
        const QByteArray settings = settingsOf(data);

        // The first close is refused and minimises the window instead, without writing the
        // settings.
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QVERIFY(w->isMinimized());
        choose(w.get(), QStringLiteral("mnuRestore"));
        QVERIFY(!w->isMinimized());
        choose(w.get(), QStringLiteral("mnuUkryj"));
        QVERIFY(w->isVisible());
        QVERIFY(w->isMinimized());
        QCOMPARE(settingsOf(data), settings);

        // Now the window is already minimised, so the same call ends the program and saves.
        QVERIFY(w->close());
        QVERIFY(!w->isVisible());
        QVERIFY(!trayOf(w.get())->isVisible());
        QVERIFY(settingsOf(data) != settings);
    }

    void trayComingAndGoing()
    {
        DataFolder data;
        auto w = start(data, true);
        QVERIFY(w);
        QVERIFY(!w->isVisible());

        trayThere = false; // the tray host ends with the window in it
        // The program notices the change by itself after a while, so the check is repeated until
        // it holds or its time runs out.
        QTRY_VERIFY(w->isVisible());
        QVERIFY(w->isMinimized());
        QVERIFY(hasMinimizeButton(w.get()));
        QVERIFY(platform::DesktopShell::hasTaskbarEntry(w.get()));

        trayThere = true; // a tray host appears: the minimised window goes into it
        QTRY_VERIFY(!w->isVisible());
        QVERIFY(!hasMinimizeButton(w.get()));
        QVERIFY(!platform::DesktopShell::hasTaskbarEntry(w.get()));
        // The window went into the tray minimised; the click has to bring it back at its normal
        // size, not as a taskbar entry.
        leftClick(w.get());
        QVERIFY(w->isVisible());
        QVERIFY(!w->isMinimized());

        trayThere = false; // a shown window stays as it is, now with a way to minimise it
        QTRY_VERIFY(hasMinimizeButton(w.get()));
        QVERIFY(w->isVisible());
        QVERIFY(!w->isMinimized());
        // Without a tray, closing a shown window minimises it again, as in
        // withoutTrayTheWindowStaysReachable, although this program started with one.
        QVERIFY(!w->close());
        QVERIFY(w->isMinimized());
    }
};

QTEST_MAIN(TestTray)
#include "tst_tray.moc"
