// SPDX-License-Identifier: GPL-3.0-or-later
// The reminders beyond the day's pop-up: the catch-up of the days the
// program did not run, the desktop notifications, the "every year" marks.
#include "gui/app/wexli.h"

#include "gui/alerts/info1.h"
#include "gui/calendar/Form1.h"
#include "core/common/Captions.h"
#include "core/common/DateText.h"
#include "core/common/SettingsFile.h"
#include "gui/platform/DesktopNotifier.h"
#include "gui/platform/MessageBox.h"
#include "gui/platform/Screens.h"
#include "gui/platform/Twips.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace {
// The icon the package installs under the program's desktop name.
const QString iconName = QStringLiteral("io.github.wexli.Wexli");
} // namespace

QString wexli::yearlyMarksPath() const
{
    return QFileInfo(m_state.remindersFilePath).dir().filePath(calendar::YearlyMarks::fileName);
}

void wexli::loadYearlyMarks(bool polish)
{
    const QString path = yearlyMarksPath();
    const QString message = calendar::YearlyMarks::loadMessage(m_yearlyMarks.load(path), path, polish);
    if (!message.isEmpty())
        platform::MessageBox::show(nullptr, message);
}

void wexli::startNotifications()
{
    // Over the session bus; without one, every notification is refused at
    // once and the pop-ups show alone.
    m_reminderNote = new platform::DesktopNotifier(QStringLiteral("wexli"), iconName, this);
    m_reminderNote->setObjectName(QStringLiteral("reminderNotifier"));
    connect(m_reminderNote, &platform::DesktopNotifier::activated, this, &wexli::reminderNoteChosen);
    m_catchUpNote = new platform::DesktopNotifier(QStringLiteral("wexli"), iconName, this);
    m_catchUpNote->setObjectName(QStringLiteral("catchUpNotifier"));
    connect(m_catchUpNote, &platform::DesktopNotifier::activated, this, &wexli::catchUpNoteChosen);
}

QPoint wexli::popupPlace(const QPoint &wanted, const QSize &size, const QWidget *other, bool besideWanted) const
{
    QList<QRect> taken;
    // The catch-up stays off the day's pop-up's own place, open or not.
    if (besideWanted)
        taken << QRect(wanted, size);
    if (other && other->isVisible())
        taken << other->frameGeometry();
    if (m_form1 && m_form1->isVisible())
        taken << m_form1->frameGeometry();
    const QScreen *screen = QGuiApplication::screenAt(wanted);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return wanted;
    const QRect room = screen->availableGeometry();
    const QPoint onScreen = platform::onNearestScreen(wanted, size);
    return platform::clearOf(onScreen, size, taken, room);
}

void wexli::catchUp(const QDate &lastDay, const QDate &today)
{
    const QList<calendar::MissedReminder> missed =
        calendar::missedReminders(m_state.ReminderTable, m_yearlyMarks, lastDay, today);
    if (missed.isEmpty())
        return;
    // A list still open takes the new days below the ones it shows.
    if (!m_catchUp || m_catchUp->isUnloaded())
        m_missedListed.clear();
    m_missedListed += missed;
    showCatchUp(calendar::catchUpText(m_missedListed, m_state.polish()));
    if (m_catchUpNote)
        m_catchUpNote->notify(common::caption(m_state.polish(), "Zaległe przypomnienia", "Missed reminders"),
                              m_catchUpText, common::caption(m_state.polish(), "Pokaż", "Show"));
}

void wexli::showCatchUp(const QString &text)
{
    if (m_catchUp && m_catchUp->isUnloaded()) {
        delete m_catchUp;
        m_catchUp = nullptr;
    }
    if (!m_catchUp) {
        // The pop-up's own window, a second one: the day's reminder keeps
        // its own and both can be read at once.
        m_catchUp = new info1(m_state);
        m_catchUp->setObjectName(QStringLiteral("catchUp"));
        m_catchUp->setKeepsPlace(false);
        connect(m_catchUp, &QObject::destroyed, this, [this] { m_catchUp = nullptr; });
        if (m_captionsWritten)
            popupTexts(m_catchUp);
    }
    m_catchUpText = text;
    const Module1::Settings &s = m_state.settings;
    const QPoint home(platform::Twips::toPixelsX(s.popupLeft), platform::Twips::toPixelsY(s.popupTop));
    info1 *day = popup(false);
    const QPoint place = m_catchUp->isVisible()
        ? m_catchUp->pos()
        : popupPlace(home, m_catchUp->frameGeometry().size(), day && !day->isUnloaded() ? day : nullptr, true);
    m_catchUp->showReminder(text, place, s.popupOnTop);
}

void wexli::reminderNoteChosen()
{
    if (!m_reminderText.isNull()) {
        showDayPopup(m_reminderText);
        if (info1 *p = popup(false))
            p->raise();
    }
    showCalendar();
    m_form1->raise();
    m_form1->activateWindow();
}

void wexli::catchUpNoteChosen()
{
    if (!m_catchUpText.isEmpty()) {
        showCatchUp(m_catchUpText);
        m_catchUp->raise();
    }
    showCalendar();
    m_form1->raise();
    m_form1->activateWindow();
}

void wexli::onDayChanged(const QDate &lastDay, const QDate &today)
{
    // The next start catches up from the last day this run handled, not
    // from the day it started: what popped up meanwhile stays shown once.
    Module1::Settings stored = m_state.settings;
    stored.lastRunDate = common::SettingsFile::fitDate(common::shortDate(today));
    m_settingsFile.write(common::SettingsField::LastRunDate, stored);
    catchUp(lastDay, today);
}
