// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/Tray.h"
#include "gui/app/TrayExport.h"
#include "gui/app/TrayRestore.h"
#include "gui/app/AutoStart.h"
#include "gui/app/wexli.h"

#include "gui/platform/DesktopShell.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include <utility>

namespace {

std::function<bool()> &trayProbe()
{
    static std::function<bool()> probe;
    return probe;
}

// No minimize button: the tray is the way back to a hidden window. It
// comes back where there is no tray to hide into.
constexpr Qt::WindowFlags windowFlagsInTray = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

// A tray host may come or go while the program runs.
constexpr int trayWatchInterval = 1000;

// Hands the events of one object to a function of its owner before they
// are delivered. It falls silent once the owner's destruction has begun.
class EventHook final : public QObject {
public:
    EventHook(QObject *owner, QObject *target, std::function<void(QObject *, QEvent *)> f)
        : QObject(owner), m_ownerType(owner->metaObject()), m_f(std::move(f))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (parent()->metaObject() == m_ownerType)
            m_f(watched, event);
        return false;
    }

private:
    const QMetaObject *m_ownerType;
    std::function<void(QObject *, QEvent *)> m_f;
};

} // namespace

QIcon app::programIcon()
{
    QIcon icon;
    for (int size : {16, 22, 32, 48})
        icon.addFile(QStringLiteral(":/wexli-%1.png").arg(size), QSize(size, size));
    return icon;
}

void app::setTrayProbe(std::function<bool()> probe)
{
    trayProbe() = std::move(probe);
}

bool wexli::trayAvailable() const
{
    const auto &probe = trayProbe();
    return probe ? probe() : QSystemTrayIcon::isSystemTrayAvailable();
}

void wexli::ensureShell()
{
    if (m_shellReady)
        return;
    m_shellReady = true;

    // The icon main() gave the program, when it did: each icon made anew
    // costs a start the files' lookup again.
    setWindowIcon(QApplication::windowIcon().isNull() ? app::programIcon() : QApplication::windowIcon());
    const QSize toggle = jezyk->size();
    jezyk->setStyleSheet(QStringLiteral("QCheckBox { spacing: 0px; }"
                                        "QCheckBox::indicator { width: %1px; height: %2px; }"
                                        "QCheckBox::indicator:checked { image: url(:/jezyk-pl.png); }"
                                        "QCheckBox::indicator:unchecked { image: url(:/jezyk-en.png); }"
                                        "QCheckBox::indicator:checked:focus { image: url(:/jezyk-pl-focus.png); }"
                                        "QCheckBox::indicator:unchecked:focus { image: url(:/jezyk-en-focus.png); }")
                             .arg(toggle.width())
                             .arg(toggle.height()));
    arrangeTabOrder();
    setAccessibleNames(jezyk->isChecked());
    // A screen reader's Toggle changes the value without a click; every
    // change of value is the toggle's click, as when start-up sets it.
    connect(jezyk, &QCheckBox::toggled, this, &wexli::jezyk_Click);

    m_tray = new QSystemTrayIcon(windowIcon(), this);
    m_tray->setObjectName(QStringLiteral("tray"));
    m_tray->setToolTip(Module1::programBaseName());
    // The tray opens the menu on a right click by itself.
    m_tray->setContextMenu(menu);
    app::addExportEntry(this, menu, mnuExit);
    app::addRestoreEntry(this, menu, mnuExit);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Trigger)
            return;
        if (isVisible() && !isMinimized())
            minimize_to_tray();
        else
            showFromTray();
    });

    new EventHook(this, this, [this](QObject *watched, QEvent *event) {
        if (watched == this)
            onShellEvent(event);
    });

    m_trayWatch = new QTimer(this);
    m_trayWatch->setObjectName(QStringLiteral("trayWatch"));
    m_trayWatch->setInterval(trayWatchInterval);
    connect(m_trayWatch, &QTimer::timeout, this, &wexli::checkTray);
    applyTrayMode(trayAvailable());
    m_trayWatch->start();
}

void wexli::applyTrayMode(bool tray)
{
    m_trayMode = tray;
    platform::DesktopShell::setTaskbarEntry(this, !tray);
    const Qt::WindowFlags flags = tray ? windowFlagsInTray : windowFlagsInTray | Qt::WindowMinimizeButtonHint;
    if (windowFlags() == flags)
        return;
    const bool shown = !isHidden();
    const bool minimized = isMinimized();
    // New flags take a fresh native window, which starts hidden.
    setWindowFlags(flags);
    if (!shown || (minimized && tray))
        return;
    if (minimized)
        showMinimized();
    else
        show();
}

void wexli::checkTray()
{
    if (m_ending)
        return;
    const bool tray = trayAvailable();
    if (tray == m_trayMode)
        return;
    const bool hiddenInTray = m_trayMode && isHidden();
    applyTrayMode(tray);
    // The tray went away with the window in it: bring it back where it can be found.
    if (hiddenInTray)
        showMinimized();
}

void wexli::onShellEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Close:
        // Without a tray a close only minimises; closing the minimised
        // window from the taskbar ends the program.
        if (!m_ending && !m_trayMode && isMinimized())
            exitRequested = true;
        break;
    case QEvent::Move:
        // The window manager's frame becomes known once the window is mapped.
        if (frameGeometry().size() != m_laidOutFrame)
            Form_Resize();
        break;
    default: break;
    }
}

void wexli::minimize_to_tray()
{
    ensureShell();
    checkTray();
    if (m_trayMode)
        hide();
    else if (isVisible())
        showMinimized();
    m_tray->show();
}

void wexli::removeTrayIcon()
{
    if (m_tray)
        m_tray->hide();
    if (m_trayWatch)
        m_trayWatch->stop();
}

void wexli::showFromTray()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void wexli::mnuRestore_Click()
{
    if (!isVisible() || isMinimized())
        showFromTray();
}

void wexli::mnuUkryj_Click()
{
    minimize_to_tray();
}

void wexli::mnuExit_Click()
{
    removeTrayIcon();
    exitRequested = true;
    // Kept running (unsaved typing the user did not let go): the icon is
    // the way back.
    if (!close() && m_tray) {
        m_tray->show();
        m_trayWatch->start();
    }
}
